// The inventory screen, the journal and the pointer routing between them, in a real engine.
#include "audio/channel_ops.h"
#include "base/file_io.h"
#include "engine/engine_fixture.h"
#include "engine/loop/pointer_routing.h"
#include "engine/screens/choice_lists.h"
#include "engine/screens/inventory.h"
#include "engine/screens/journal.h"
#include "engine/sound/sound_handlers.h"
#include "engine/state/wait_pointer.h"
#include "vorbis_writer/vorbis_writer.h"

#include <string>

namespace quorin {
namespace {

// The centre of inventory cell n (1-based), in window pixels of the 1024 x 768 window.
CursorPos cell(uint32_t n) {
  return {64.0f + 96.0f * static_cast<float>((n - 1) % 10), 96.0f + 96.0f * static_cast<float>((n - 1) / 10)};
}

// Room "hall" with node "door"; items "flask", "box" (reacts to the flask with a marker function),
// "stone" (no reactions) and "journal"; the flask and the box are carried.
class Screens : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    if (!engine_) return;
    engine().archive.unmount();
    write_tone("page.ogg");
    run(R"(
      qrCreate(2000, "hall") qrBegin(2000) qrCreate(2001, "door") qrBegin(2001) qrEnd(2001) qrEnd(2000)
      qrCreate(2002, "shelf")
      qrCreate(2004, "map")
      qrCreate(2005, "flask") qrInventorySet("", "Flask", "Not with the flask.", "")
      qrCreate(2005, "box") qrInventoryReaction("flask", 31, "soak", "")
      qrCreate(2005, "stone")
      qrCreate(2005, "journal")
      qrBind(2005, "flask") qrInventoryAdd()
      qrBind(2005, "box") qrInventoryAdd()
      qrSwitch(2000, "hall")
      soaked = ""
      function soak() soaked = "yes" end
    )");
    engine().fade_state.fade_active = false;
  }

  void write_tone(const std::string& name) {
    const auto bytes = vorbis_writer::vorbis_tone({.rate = 22050, .seconds = 2.0, .amplitude = 0.2});
    const std::string_view view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    ASSERT_TRUE(write_file_atomically(dir_ / name, view).ok());
  }

  void at(CursorPos pos) { engine().cursor_pos = pos; }
  void left_click(CursorPos pos) {
    at(pos);
    route_mouse(engine(), PointerEvent::LeftRelease);
  }
  void right_click() { route_mouse(engine(), PointerEvent::RightRelease); }
  void hover(CursorPos pos) {
    at(pos);
    route_mouse(engine(), PointerEvent::Move);
  }
  bool fx_playing(const std::string& name) {
    for (uint32_t ch = 14; ch <= 17; ++ch) {
      const audio::ChannelSnapshot s = audio::channel_snapshot(engine_mixer(engine()), ch);
      if (s.name == name && s.playing) return true;
    }
    return false;
  }
  void free_channels() {
    for (uint32_t ch = 14; ch <= 17; ++ch) free_channel(engine(), ch);
  }
  uint64_t held() { return world().held_item; }
  std::vector<std::string> feedback(const testing::LogCapture& log) {
    std::vector<std::string> out;
    for (const std::string& line : engine_lines(log, "DEBUG")) {
      if (line.starts_with("feedback: ")) out.push_back(line.substr(10));
    }
    return out;
  }
};

constexpr uint64_t FLASK = 1, BOX = 2;

TEST_F(Screens, RightClickOpensTheInventoryOnlyWhenItHoldsAnItem) {
  right_click();
  EXPECT_EQ(world().view_state, VIEW_INVENTORY);
  EXPECT_EQ(world().prev_view_state, VIEW_NODE);
  EXPECT_TRUE(engine().fade_state.fade_active);

  right_click();
  EXPECT_EQ(world().view_state, VIEW_NODE);
  EXPECT_EQ(world().prev_view_state, VIEW_INVENTORY);

  // A dummy-only list, or one whose first real entry is 0, counts as empty.
  for (const std::vector<uint64_t>& empty : {std::vector<uint64_t>{0}, std::vector<uint64_t>{0, 0, BOX}}) {
    world().inventory = empty;
    right_click();
    EXPECT_EQ(world().view_state, VIEW_NODE);
  }

  engine().engine_flags.input_locked = true;
  world().inventory = {0, FLASK};
  right_click();
  EXPECT_EQ(world().view_state, VIEW_NODE);
}

TEST_F(Screens, InventoryOpensFromAZoomAndReturnsToIt) {
  run("qrSwitch(2002, 'shelf')");
  right_click();
  EXPECT_EQ(world().view_state, VIEW_INVENTORY);
  right_click();
  EXPECT_EQ(world().view_state, VIEW_ZOOM);
}

TEST_F(Screens, TakingAnItemPuttingItBackAndHovering) {
  right_click();
  hover(cell(1));
  EXPECT_EQ(engine().cursor_code, CURSOR_OVER_ITEM);
  EXPECT_EQ(world().bound(TYPE_ITEM), FLASK);
  EXPECT_EQ(engine().cursor_state, render::CURSOR_STATE_PLAIN);

  left_click(cell(1));
  EXPECT_EQ(held(), FLASK);
  EXPECT_EQ(engine().cursor_code, CURSOR_ITEM_BASE + FLASK);
  EXPECT_EQ(engine().cursor_state, render::CURSOR_STATE_HOLDING);

  hover(cell(2));
  EXPECT_EQ(engine().cursor_state, render::CURSOR_STATE_TARGET);
  hover(cell(5));  // an empty cell only changes the pointer's state
  EXPECT_EQ(engine().cursor_state, render::CURSOR_STATE_HOLDING);
  EXPECT_EQ(held(), FLASK);

  left_click(cell(1));  // its own cell
  EXPECT_EQ(held(), 0u);
  EXPECT_EQ(engine().cursor_code, CURSOR_DEFAULT);
  EXPECT_EQ(engine().cursor_state, render::CURSOR_STATE_PUT_BACK);

  // An empty cell and the gap between cells put the item back too.
  for (const CursorPos miss : {cell(5), CursorPos{97, 96}}) {
    left_click(cell(1));
    ASSERT_EQ(held(), FLASK);
    left_click(miss);
    EXPECT_EQ(held(), 0u);
    EXPECT_EQ(engine().cursor_state, render::CURSOR_STATE_PUT_BACK);
  }

  // The item stays in hand when the inventory is left, and the screen shows the hand empty again.
  left_click(cell(1));
  right_click();
  EXPECT_EQ(world().view_state, VIEW_NODE);
  EXPECT_EQ(held(), FLASK);
}

TEST_F(Screens, AnItemUsedOnAnotherRunsThatItemsReactionOrTheRefusal) {
  right_click();
  left_click(cell(1));
  left_click(cell(2));  // the box reacts to the flask
  EXPECT_EQ(bytes("soaked"), "yes");
  EXPECT_EQ(held(), 0u);

  // Only the target's reactions count: with the box's half of the pair gone, the flask on the box
  // is refused with the flask's text, while the box on the flask still works.
  world().items[BOX].reactions.clear();
  run("soaked = ''");
  testing::LogCapture log("debug");
  left_click(cell(1));
  left_click(cell(2));
  EXPECT_EQ(feedback(log), std::vector<std::string>{"Not with the flask."});
  EXPECT_EQ(bytes("soaked"), "");
  EXPECT_EQ(held(), 0u);
  left_click(cell(2));
  left_click(cell(1));
  EXPECT_EQ(bytes("soaked"), "yes");
  EXPECT_EQ(world().inventory, (std::vector<uint64_t>{0, FLASK, BOX}));
}

TEST_F(Screens, TheJournalItemOpensTheJournalAndClosesToWhereTheInventoryWasOpened) {
  run("qrBind(2005, 'journal') qrInventoryAdd()");
  right_click();
  left_click(cell(3));
  EXPECT_EQ(world().view_state, VIEW_JOURNAL);
  EXPECT_EQ(world().prev_view_state, VIEW_NODE);
  EXPECT_EQ(held(), 0u);

  hover({512, 604});
  EXPECT_EQ(engine().cursor_code, CURSOR_JOURNAL_PAGE);
  hover({512, 605});
  EXPECT_EQ(engine().cursor_code, CURSOR_JOURNAL_CLOSE);
  left_click({512, 700});
  EXPECT_EQ(world().view_state, VIEW_NODE);
}

TEST_F(Screens, TheJournalClosesToTheViewItCovers) {
  // After a zoom and back out, the previous view names the zoom; the journal must not go there.
  run("qrSwitch(2002, 'shelf') qrSwitch(33, '') qrJournalShow()");
  ASSERT_EQ(world().view_state, VIEW_JOURNAL);
  right_click();
  EXPECT_EQ(world().view_state, VIEW_NODE);

  run("qrSwitch(2004, 'map') qrJournalShow() qrJournalShow()");
  close_journal(engine());
  EXPECT_EQ(world().view_state, VIEW_OVERLAY);
}

// A list of one choice: its row is at y 736.
TEST_F(Screens, AListWaitsForTheInventoryAndItsPickKeepsTheItemInHand) {
  run("qrCreate(2007, 'ask') qrChoiceAdd('a', 'fa') function fa() answered = 'yes' end");
  right_click();
  left_click(cell(FLASK));
  run("qrChoiceGo('ask')");
  show_pending_choice(engine());
  EXPECT_EQ(world().view_state, VIEW_INVENTORY) << "the list waits, the inventory keeps its clicks";

  right_click();  // out with the flask in hand
  ASSERT_EQ(world().view_state, VIEW_NODE);
  show_pending_choice(engine());
  ASSERT_EQ(world().view_state, VIEW_PROMPT);
  left_click({512, 736});
  EXPECT_EQ(bytes("answered"), "yes");
  EXPECT_EQ(world().view_state, VIEW_NODE);
  EXPECT_EQ(held(), FLASK);
  EXPECT_EQ(engine().cursor_code, hand_pointer(FLASK));
}

// A list that a combination's function asks for is shown at once over the view under the inventory;
// an empty list changes nothing, so the inventory stays.
TEST_F(Screens, ACombinationsListLeadsAndAnEmptyOneLeavesTheInventoryOpen) {
  run("qrCreate(2007, 'ask') qrChoiceAdd('a', 'fa') qrCreate(2007, 'none') function fa() end "
      "function soak() qrChoiceGo(which) end");
  for (const auto& [list, shown] : {std::pair{"none", VIEW_INVENTORY}, std::pair{"ask", VIEW_PROMPT}}) {
    SCOPED_TRACE(list);
    run(std::string("which = '") + list + "'");
    right_click();
    ASSERT_EQ(world().view_state, VIEW_INVENTORY);
    left_click(cell(FLASK));
    left_click(cell(BOX));
    EXPECT_EQ(world().view_state, shown);
    if (shown == VIEW_INVENTORY) right_click();
    if (shown == VIEW_PROMPT) left_click({512, 736});
    EXPECT_EQ(world().view_state, VIEW_NODE);
  }
}

TEST_F(Screens, JournalPagesTurnWithTheirSoundAndStopAtTheEnds) {
  run("qrJournalSet('', '', '', 'page.ogg', '') for i = 1, 100 do qrJournalAdd(i, 'line ' .. i) end");
  ASSERT_GE(engine().journal_state.lines.size(), 152u);
  ASSERT_LT(engine().journal_state.lines.size(), 228u);  // three pages: 0, 76 and 152
  run("qrJournalShow()");
  JournalState& journal = engine().journal_state;

  left_click({800, 300});
  EXPECT_EQ(journal.first_line, 76u);
  EXPECT_TRUE(fx_playing("page.ogg"));
  free_channels();
  left_click({800, 300});
  left_click({800, 300});  // past the last page: stays on it, silent
  EXPECT_EQ(journal.first_line, 152u);
  free_channels();
  left_click({800, 300});
  EXPECT_EQ(journal.first_line, 152u);
  EXPECT_FALSE(fx_playing("page.ogg"));

  left_click({511, 604});
  EXPECT_EQ(journal.first_line, 76u);
  EXPECT_TRUE(fx_playing("page.ogg"));
  left_click({200, 300});
  free_channels();
  left_click({200, 300});  // before the first page: stays, silent
  EXPECT_EQ(journal.first_line, 0u);
  EXPECT_FALSE(fx_playing("page.ogg"));
}

TEST(JournalPageTurn, StepsAWholePageWithinTheLines) {
  struct Case {
    uint32_t first;
    size_t lines;
    bool forward;
    PageTurn expected;
  };
  const Case cases[] = {
      {0, 76, true, {76, true}},                                  // a full page leaves one empty page after it
      {76, 76, true, {76, false}}, {76, 100, true, {76, false}},  // 152 is past the lines: the last page
      {76, 100, false, {0, true}}, {0, 100, false, {0, false}},
      {0, 0, true, {0, false}},    {300, 100, true, {76, false}},  // a restored page past the end goes to the last one
  };
  for (const Case& c : cases) {
    const PageTurn turn = journal_page_turn(c.first, c.lines, c.forward);
    EXPECT_EQ(turn.first_line, c.expected.first_line) << c.first << " " << c.lines << " " << c.forward;
    EXPECT_EQ(turn.sound, c.expected.sound) << c.first << " " << c.lines << " " << c.forward;
  }
}

TEST_F(Screens, InventorySetStoresTheTextsAndLoadsTheIconIntoTheItemsSlot) {
  run("qrBind(2005, 'stone') qrInventorySet('black.jpg', 'Stone', 'Too heavy.', 'thud.ogg')");
  const Item& stone = world().items[3];
  EXPECT_EQ(stone.icon, "black.jpg");
  EXPECT_EQ(stone.title, "Stone");
  EXPECT_EQ(stone.refusal, "Too heavy.");
  EXPECT_EQ(stone.refusal_audio, "thud.ogg");
  EXPECT_TRUE(engine().renderer.frame.slots[gfx::SLOT_ITEM_BASE + 3].filled);

  testing::LogCapture log;
  world().binds[type_index(TYPE_ITEM)] = 0;
  run("qrInventorySet('black.jpg', 'x', 'y', 'z')");
  EXPECT_EQ(engine_lines(log, "ERROR"), std::vector<std::string>{"qrInventorySet: type 2005 not bound"});

  // Ids past the picture slots keep their texts but get no picture.
  run("for i = 1, 64 do qrCreate(2005, 'pebble' .. i) end qrInventorySet('black.jpg', 'Pebble', '', '')");
  EXPECT_EQ(world().items.back().title, "Pebble");
  EXPECT_EQ(engine_lines(log, "ERROR").back(), "qrInventorySet: item 68 has no picture slot");
}

}  // namespace
}  // namespace quorin
