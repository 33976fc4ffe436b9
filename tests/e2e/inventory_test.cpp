// The sample game's inventory and journal, played with scripted and posted clicks.
#include "png_image.h"
#include "support/process.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

namespace quorin {
namespace {

namespace fs = std::filesystem;
using testing::cyan_pixels;
using testing::distance;
using testing::Image;
using testing::mean;

// Fades end on the next frame whatever the frame rate.
const std::string NO_FADE = "qrSet(1018, 1000000) ";
// From the yard to the tower's desk, facing the blue lamp, by frame 8.
const std::string TO_DESK = "2:click:512,532;4:look:1.5707964,0;5:click:512,384;7:look:3.1415927,0;";

class SampleInventory : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  }

  testing::ProcessResult run(const std::string& exec, const std::string& input, int shot_frame,
                             const std::vector<std::pair<std::string, int>>& snaps = {},
                             const std::string& window = "1024x768") const {
    std::vector<std::string> argv = {
        testing::quorin_run_path(), "--game", SAMPLE_GAME_DIR, "--windowed", window, "--exec", NO_FADE + exec};
    if (!input.empty()) argv.insert(argv.end(), {"--input", input});
    for (const auto& [name, frame] : snaps) argv.insert(argv.end(), {"--snap", path(name), std::to_string(frame)});
    argv.insert(argv.end(), {"--shot", path("shot"), std::to_string(shot_frame)});
    testing::ProcessOptions options = testing::game_run_options(dir_.path());
    options.env["WICKMERE_NO_MENU"] = "1";  // the runs start in the yard
    return testing::run_process(argv, options);
  }

  std::string path(const std::string& name) const { return (dir_ / (name + ".png")).string(); }

  testing::TempDir dir_;
};

size_t dark_pixels(const Image& image, uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1) {
  size_t n = 0;
  for (uint32_t y = y0; y < y1; ++y) {
    for (uint32_t x = x0; x < x1; ++x) {
      const auto p = image.at(x, y);
      if (p[0] + p[1] + p[2] < 150) ++n;
    }
  }
  return n;
}

size_t count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST_F(SampleInventory, RightClickOpensTheInventoryOnlyWhenSomethingIsCarried) {
  const std::string input = "2:rclick:512,532;4:click:512,532";
  const testing::ProcessResult empty = run("", input, 6);
  ASSERT_EQ(empty.exit_code, 0) << empty.err;
  EXPECT_NE(empty.err.find("Clicked on tower_door"), std::string::npos) << empty.err;

  // The click lands on the inventory screen, in the gap between two rows.
  const testing::ProcessResult carrying = run("take_flask()", input, 6);
  ASSERT_EQ(carrying.exit_code, 0) << carrying.err;
  EXPECT_EQ(carrying.err.find("Clicked on"), std::string::npos) << carrying.err;
  EXPECT_EQ(carrying.err.find("not built yet"), std::string::npos) << carrying.err;
}

TEST_F(SampleInventory, ItemsAreTakenUsedOnTheLampAndTheJournalIsRead) {
  const std::string input = TO_DESK +
                            "9:rclick:512,384;"
                            "13:click:256,96;14:move:700,600;"     // the tinderbox in hand
                            "16:rclick:700,600;18:click:795,456;"  // refused by the lamp
                            "20:rclick:512,384;23:click:160,96;24:rclick:160,96;26:click:795,456;"  // the oil fills it
                            "28:rclick:512,384;31:click:64,96";                                     // the journal item
  const testing::ProcessResult r = run("take_flask() take_tinderbox()", input, 40, {{"open", 12}, {"held", 15}});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.err.find("ERROR"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("feedback: Nothing there needs a spark."), std::string::npos) << r.err;
  EXPECT_EQ(count(r.err, "lua: fill_lamp()"), 1u) << r.err;
  EXPECT_LT(r.err.find("feedback: Nothing there needs a spark."), r.err.find("lua: fill_lamp()")) << r.err;
  EXPECT_EQ(r.err.find("lua: touch_lamp()"), std::string::npos) << r.err;  // an item click is no plain click

  const Image open = testing::read_png(path("open"));
  const Image held = testing::read_png(path("held"));
  const Image journal = testing::read_png(path("shot"));
  ASSERT_EQ(open.width, 1024u);
  ASSERT_EQ(held.width, 1024u);
  ASSERT_EQ(journal.width, 1024u);

  // Icons fill their 64-unit cells from (32 + 96c, 66): the journal's pale pages in cell 1.
  EXPECT_GT(mean(open, 44, 80, 84, 116)[0], 180);
  // The tinderbox leaves cell 3 empty while in hand and follows the pointer instead.
  EXPECT_GT(distance(mean(open, 236, 86, 276, 110), mean(held, 236, 86, 276, 110)), 35);
  EXPECT_LT(distance(mean(open, 44, 80, 84, 116), mean(held, 44, 80, 84, 116)), 8);
  EXPECT_GT(distance(mean(open, 680, 580, 720, 620), mean(held, 680, 580, 720, 620)), 35);

  // The journal: black text from (32, 100) on the page, none left of the column.
  EXPECT_GT(dark_pixels(journal, 32, 100, 400, 116), 40u);
  EXPECT_EQ(dark_pixels(journal, 16, 100, 31, 150), 0u);
  EXPECT_GT(mean(journal, 600, 640, 800, 700)[0], 180);
}

TEST_F(SampleInventory, PostedClicksOpenTheInventoryAndTheJournal) {
  const testing::ProcessResult r = run("take_flask() __post('rclick', 512, 384) __post('click', 64, 96)", "", 30);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const Image journal = testing::read_png(path("shot"));
  ASSERT_EQ(journal.width, 1024u);
  EXPECT_GT(dark_pixels(journal, 32, 100, 400, 116), 40u);
  EXPECT_GT(mean(journal, 600, 640, 800, 700)[0], 180);
}

// The journal draws in its own font; closing it brings back the game's, which this game never set.
TEST_F(SampleInventory, TextAfterTheJournalIsLettersAgain) {
  // The journal from the inventory, closed by its bottom strip; then into the tower, whose entry
  // puts up a choice list: lines that stay drawn, in the game's font, until picked.
  const testing::ProcessResult r =
      run("take_flask() __post('rclick', 512, 384) __post('click', 64, 96) "
          "local enter = enter_tower enter_tower = function() enter() qrChoiceGo('signpost_choice') end",
          "32:click:512,700;34:click:512,532", 60);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  ASSERT_NE(r.err.find("lua: enter_tower()"), std::string::npos) << r.err;
  const Image shot = testing::read_png(path("shot"));
  ASSERT_EQ(shot.width, 1024u);
  // Three lines of letters from (16, 712); blank glyph boxes would fill most of their cells.
  const size_t cyan = cyan_pixels(shot, 0, 712, 400, 760);
  EXPECT_GT(cyan, 200u);
  EXPECT_LT(cyan, 3000u);
}

// The flask stays the pointer under an overlay and a journal that timers bring over the inventory,
// once each has closed: the journal's own pointer does not stay behind. Drawn at half size.
TEST_F(SampleInventory, TheItemInHandIsThePointerAgainOnceAJournalOverAnOverlayCloses) {
  const std::string exec =
      "for _, n in ipairs({'journal', 'oil_flask'}) do qrBind(2005, n) qrInventoryAdd() end "
      "qrCreate(2004, 'note_ov') qrOverlay('ledger.jpg', '', '') "
      "function pop() qrSwitch(2004, 'note_ov') end function pop2() qrJournalShow() end "
      "qrBind(2000, 'wickmere_yard') qrTimerCreate(8, 1, 'pop') qrTimerCreate(9, 2, 'pop2')";
  const std::string input =
      "20:rclick:512,400;40:click:160,96;50:move:600,300;"  // the flask in hand
      "160:click:512,700;170:move:600,300;"                 // the journal closed: the overlay
      "200:rclick:600,300;210:move:600,300";                // the overlay closed: the inventory
  const testing::ProcessResult r = run(exec, input, 225, {{"held", 55}, {"overlay", 185}}, "512x384");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const Image held = testing::read_png(path("held"));
  const Image overlay = testing::read_png(path("overlay"));
  const Image inventory = testing::read_png(path("shot"));
  ASSERT_EQ(held.width, 512u);
  ASSERT_EQ(overlay.width, 512u);
  ASSERT_EQ(inventory.width, 512u);
  // The flask's icon is drawn centred on the pointer, at (300, 150) in this window.
  const auto flask = mean(held, 290, 140, 310, 160);
  EXPECT_LT(distance(flask, mean(overlay, 290, 140, 310, 160)), 8);
  EXPECT_LT(distance(flask, mean(inventory, 290, 140, 310, 160)), 8);
}

// An inventory combination is the player's own action: a switch or a list its function asks for
// leads at once, the inventory left first, while a room timer's waits or goes beneath it. The
// tinderbox (cell 2) is used on the brass key (cell 1); a room timer in either room reports the
// view and the room at every tick, and the last report is where the player ended.
struct Combination {
  std::string name;
  std::string reaction;  // kind and argument of the key's reaction to the tinderbox, or none
  std::string by_timer;  // run by a yard timer while the inventory is open, or nothing
  std::string ends;      // the last report: view and room
  std::string logged;    // a log fragment the run must show, or nothing
  int frames = 200;      // two timer ticks after the combination; a film adds three seconds
};

void PrintTo(const Combination& c, std::ostream* os) { *os << c.name; }

const std::vector<Combination> COMBINATIONS = {
    {"a_switch", "31, 'go_tower'", "", "4000 wickmere_tower", ""},
    {"a_film_then_a_switch", "31, 'film_tower'", "", "4000 wickmere_tower", "quorin::video] video ", 360},
    {"a_choice_list", "31, 'ask'", "", "4007 wickmere_yard", ""},
    {"only_feedback", "31, 'say'", "", "4003 wickmere_yard", "feedback: only words"},
    {"a_room_kind", "2000, 'wickmere_tower'", "", "4003 wickmere_yard", ""},
    {"a_node_kind", "2001, 'yard_gate'", "", "4003 wickmere_yard", ""},
    {"a_zoom_kind", "2002, 'desk_ledger'", "", "4003 wickmere_yard", ""},
    {"a_timer_switch", "", "go_tower()", "4003 wickmere_tower", ""},
    {"a_timer_switch_during_the_combinations_film", "31, 'film'", "go_tower()", "4003 wickmere_tower", "", 360},
    {"a_timer_list", "", "ask()", "4003 wickmere_yard",
     "qrChoiceGo: 'signpost_choice' waits until the inventory closes"},
};

class InventoryCombinations : public ::testing::TestWithParam<Combination> {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  }

  testing::TempDir dir_;
};

TEST_P(InventoryCombinations, WhatTheFunctionAsksForLeadsAndATimersWaits) {
  const Combination& c = GetParam();
  std::string exec = NO_FADE + R"(
for _, n in ipairs({'brass_key', 'tinderbox'}) do qrBind(2005, n) qrInventoryAdd() end
function report()
  local v = __view()
  local room = qrGet(2000)
  qrFeedback('report: ' .. v .. ' ' .. room)
  qrBind(2000, room) qrTimerCreate(9, 1, 'report')
end
for _, room in ipairs({'wickmere_yard', 'wickmere_tower'}) do qrBind(2000, room) qrTimerCreate(9, 1, 'report') end
function go_tower() qrSwitch(2000, 'wickmere_tower') end
function film_tower() qrCutscene('roof_film.ogv') qrSwitch(2000, 'wickmere_tower') end
function film() qrCutscene('roof_film.ogv') end
function ask() qrChoiceGo('signpost_choice') end
function say() qrFeedback('only words') end
)";
  std::string input = "10:rclick:512,384";
  if (!c.reaction.empty()) {
    exec += "qrBind(2005, 'brass_key') qrInventoryReaction('tinderbox', " + c.reaction + ", '') ";
    input += ";20:click:160,96;30:click:64,96";
  }
  if (!c.by_timer.empty()) {
    exec +=
        "function from_timer() " + c.by_timer + " end qrBind(2000, 'wickmere_yard') qrTimerCreate(8, 1, 'from_timer') ";
  }
  const std::vector<std::string> argv = {testing::quorin_run_path(),
                                         "--game",
                                         SAMPLE_GAME_DIR,
                                         "--windowed",
                                         "320x240",
                                         "--exec",
                                         exec,
                                         "--input",
                                         input,
                                         "--shot",
                                         (dir_ / "shot.png").string(),
                                         std::to_string(c.frames)};
  testing::ProcessOptions options = testing::game_run_options(dir_.path());
  options.env["WICKMERE_NO_MENU"] = "1";
  const testing::ProcessResult r = testing::run_process(argv, options);
  ASSERT_FALSE(r.timed_out) << r.err;
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.err.find("ERROR"), std::string::npos) << r.err;
  const size_t last = r.err.rfind("feedback: report: ");
  ASSERT_NE(last, std::string::npos) << r.err;
  const std::string report = r.err.substr(last + 18, r.err.find('\n', last) - last - 18);
  EXPECT_EQ(report, c.ends) << r.err;
  if (!c.logged.empty()) EXPECT_NE(r.err.find(c.logged), std::string::npos) << r.err;
}

INSTANTIATE_TEST_SUITE_P(Sample, InventoryCombinations, ::testing::ValuesIn(COMBINATIONS),
                         [](const ::testing::TestParamInfo<Combination>& info) { return info.param.name; });

}  // namespace
}  // namespace quorin
