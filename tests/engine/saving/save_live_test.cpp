// Saving and loading a live engine: what a load gives back, what a refused file leaves alone, the
// quick save and load with their feedback, the new-game snapshot and item icons.
#include "audio/channel_ops.h"
#include "base/file_io.h"
#include "engine/engine_fixture.h"
#include "engine/saving/game_saves.h"
#include "engine/saving/quick_saves.h"
#include "engine/screens/main_menu.h"
#include "save/save_writer.h"
#include "support/bounded_wait.h"
#include "vorbis_writer/vorbis_writer.h"

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace quorin {
namespace {

using namespace std::chrono_literals;

// Two rooms, an item and a looping track, standing in the hall's second node with the music on.
constexpr const char* WORLD = R"(
  qrCreate(2000, 'hall') qrBegin(2000)
    qrCreate(2001, 'hall_door') qrBegin(2001) qrEnd(2001)
    qrCreate(2001, 'hall_stair') qrBegin(2001) qrEnd(2001)
  qrEnd(2000)
  qrCreate(2000, 'cellar') qrBegin(2000) qrCreate(2001, 'cellar_floor') qrBegin(2001) qrEnd(2001) qrEnd(2000)
  qrCreate(2005, 'coin') qrInventorySet('', 'Coin', 'No.', '')
  qrCreate(2008, 'music') qrTrackSet('music.ogg', 1)
  qrSwitch(2000, 'hall') qrSwitch(2001, 'hall_stair')
  qrTrackPlay('music')
  gold = 5 lamp = 1
)";

// Holds every write back until the test lets it go, so that saves can be caught in flight.
class HeldWrites {
 public:
  SaveWorker::WriteFn writer() {
    return [this](const std::filesystem::path& path, std::string_view text) {
      {
        std::unique_lock lock(mutex_);
        ++started_;
        changed_.notify_all();
        changed_.wait(lock, [this] { return !held_; });
      }
      return write_save_text(path, text);
    };
  }
  void hold() {
    std::lock_guard lock(mutex_);
    held_ = true;
  }
  void release() {
    std::lock_guard lock(mutex_);
    held_ = false;
    changed_.notify_all();
  }
  // Bounded, so that a write that never starts fails the test instead of hanging it.
  bool wait_started(int count) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, testing::HANG_BOUND, [&] { return started_ >= count; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool held_ = true;
  int started_ = 0;
};

class SaveTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    if (!engine_) return;
    use_fake_clock();
    engine().archive.unmount();
    const auto tone = vorbis_writer::vorbis_tone({.rate = 22050, .seconds = 5.0, .amplitude = 0.2});
    ASSERT_TRUE(write_file_atomically(dir_ / "music.ogg", {reinterpret_cast<const char*>(tone.data()), tone.size()}));
    run(WORLD);
    world().view_state = VIEW_NODE;
  }

  std::filesystem::path slot_path(uint32_t slot) { return save_file_path(engine().settings_folder, slot); }

  // A save written through to the disk.
  void save(uint32_t slot, std::string_view label) {
    ASSERT_TRUE(save_game(engine(), slot, label));
    ASSERT_TRUE(settle_saves(engine()));
  }

  std::string slot_text(uint32_t slot) {
    auto bytes = read_file(slot_path(slot));
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
  }

  void write_slot(uint32_t slot, const std::string& text) {
    std::filesystem::create_directories(engine().settings_folder);
    ASSERT_TRUE(write_file_atomically(slot_path(slot), text).ok());
  }

  audio::ChannelSnapshot channel(uint32_t ch) { return audio::channel_snapshot(engine_mixer(engine()), ch); }

  // Where the player stands, the script's state and what plays: what a refused load must not touch.
  std::string game_summary() {
    const World& w = world();
    const audio::ChannelSnapshot music = channel(1);
    return std::to_string(w.current_room) + "/" + std::to_string(w.rooms[w.current_room].cur_node) + " gold " +
           std::to_string(number("gold")) + " lamp " + std::to_string(number("lamp")) + " " + music.name +
           (music.playing ? " playing" : " stopped");
  }

  // The latest feedback line.
  std::string feedback() {
    const MessageHistory& history = engine().message_history;
    return history.empty() ? std::string() : history.back();
  }
};

TEST_F(SaveTest, ALoadGivesBackTheSavedGameAndSavesAgainUnchanged) {
  engine().camera.yaw = 1.25f;
  save(1, "hall");
  const std::string saved = slot_text(1);

  run("qrSwitch(2000, 'cellar') gold = 9 lamp = nil extra = 3 qrBind(2005, 'coin') qrInventoryAdd() "
      "qrJournalAdd(4, 'A note.') qrTrackStop()");
  engine().camera.yaw = 0.5f;
  FakeClock::now += 60s;
  engine().autosave_room = 2;

  ASSERT_TRUE(load_game(engine(), 1));
  EXPECT_EQ(world().current_room, 1u);
  EXPECT_EQ(world().rooms[1].cur_node, 2u);
  EXPECT_EQ(number("gold"), 5.0);
  EXPECT_EQ(number("lamp"), 1.0);
  run("assert(extra == nil)");
  EXPECT_EQ(world().inventory, std::vector<uint64_t>{0});
  EXPECT_TRUE(engine().journal_state.lines.empty());
  EXPECT_FLOAT_EQ(engine().camera.yaw, 1.25f);
  EXPECT_EQ(channel(1).name, "music.ogg");
  EXPECT_TRUE(channel(1).playing);
  // The autosave waits from the load on.
  EXPECT_EQ(engine().autosave_room, 0u);
  EXPECT_EQ(engine().autosave_time, FakeClock::now);

  run("__result = nil");  // left by the checks above
  save(2, "hall");
  EXPECT_EQ(slot_text(2), saved);
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

TEST_F(SaveTest, ARefusedSaveLeavesTheRunningGameAsItWas) {
  save(1, "good");
  const std::string good = slot_text(1);
  run("qrSwitch(2000, 'cellar') gold = 9");
  const std::string before = game_summary();
  std::string channel_flood;
  for (int i = 0; i < 60000; ++i)
    channel_flood += R"({"ch":2,"file":"music.ogg","loaded":true,"playing":true,"gain":1.0,"fade_in":0,)"
                     R"("fade_out":0,"looped":true},)";
  const std::string overflowing_timer =
      R"("global_timers":[{"id":1,"interval":-5,"elapsed":2147483647,"enabled":true,"func":"tick"}])";

  struct Case {
    const char* name;
    std::string text;
    const char* reason;  // part of the logged reason
  };
  const std::vector<Case> cases = {
      {"truncated", good.substr(0, good.size() - 3), "line 1 column"},
      {"wrong type", replaced(good, R"("cur_room":1)", R"("cur_room":"1")"), "line 1 column"},
      {"duplicate key", replaced(good, R"("yaw":)", R"("yaw":1.0,"yaw":)"), "line 1 column"},
      {"room past the world", replaced(good, R"("cur_room":1)", R"("cur_room":9)"), "9"},
      {"item past the world", replaced(good, R"("inventory":[0])", R"("inventory":[0,7])"), "7"},
      {"non-finite number", replaced(good, R"("yaw":)", R"("yaw":1e999,"x":)"), ""},
      {"parent folder", replaced(good, R"("file":"music.ogg")", R"("file":"../music.ogg")"), "../music.ogg"},
      {"absolute name", replaced(good, R"("file":"music.ogg")", R"("file":"/dev/zero")"), "/dev/zero"},
      {"20 MB", good + std::string(20u << 20, ' '), "larger than 16 MiB"},
      {"channel flood", replaced(good, R"("channels":[)", "\"channels\":[" + channel_flood), "60017 channel entries"},
      {"channel twice", replaced(good, R"({"ch":2,)", R"({"ch":1,)"), "channel 1 is given twice"},
      {"timer past the count", replaced(good, R"("global_timers":[])", overflowing_timer), "elapsed 2147483647"},
      {"terminal codes", replaced(good, R"("font":"")", R"("font":"/\u001b[2J\u001b]0;pwned\u0007")"),
       "font \"/\\x1b[2J\\x1b]0;pwned\\x07\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write_slot(5, c.text);
    testing::LogCapture log;
    EXPECT_FALSE(load_game(engine(), 5));
    const auto errors = engine_lines(log, "ERROR");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].starts_with("Could not load game: ")) << errors[0];
    EXPECT_NE(errors[0].find(c.reason), std::string::npos) << errors[0];
    const auto warnings = engine_lines(log, "WARN");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(warnings[0].starts_with("save " + slot_path(5).string() + " refused: ")) << warnings[0];
    EXPECT_NE(warnings[0].find(c.reason), std::string::npos) << warnings[0];
    for (const std::string& line : log.lines()) EXPECT_EQ(line.find('\x1b'), std::string::npos) << line;
    EXPECT_EQ(game_summary(), before);
    run("assert(type(qrSwitch) == 'function' and type(string.format) == 'function')");
    EXPECT_FALSE(std::filesystem::exists(slot_path(NEW_GAME_SLOT)));
  }
}

// Saves from another game or edited by hand: their globals never replace the game's code or
// libraries, a script's guard on _G cannot stop a load half way, and infinities come back.
TEST_F(SaveTest, SavedGlobalsNeverBreakTheScripts) {
  run("far = math.huge low = -math.huge");
  save(1, "good");
  const std::string good = slot_text(1);
  EXPECT_NE(good.find(R"(["far",1e999])"), std::string::npos) << good;
  EXPECT_NE(good.find(R"(["low",-1e999])"), std::string::npos) << good;

  struct Case {
    const char* name;
    std::string text;
    const char* setup;    // run before the load
    const char* after;    // holds after it
    const char* skipped;  // the warning's end, or "" when nothing is skipped
  };
  const std::vector<Case> cases = {
      {"a qr function", replaced(good, R"(["far",)", R"(["qrSwitch",1.0],["far",)"), "", "true",
       "qrSwitch skipped: this game holds a function under that name"},
      {"a library", replaced(good, R"(["far",)", R"(["string",1.0],["far",)"), "", "true",
       "string skipped: this game holds a table under that name"},
      {"a guard on _G", replaced(good, R"(["far",)", R"(["fresh",4.0],["far",)"),
       "setmetatable(_G, {__newindex = function(t, k) error('no new globals: ' .. k) end})", "fresh == 4", ""},
      {"text becomes a number", replaced(good, R"(["far",)", R"(["note",2.0],["far",)"), "note = 'text'", "note == 2",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    run("qrSwitch(2000, 'cellar') gold = 9 far = 0 low = 0");
    run(c.setup);
    write_slot(5, c.text);
    testing::LogCapture log;
    ASSERT_TRUE(load_game(engine(), 5));
    run("setmetatable(_G, nil)");
    EXPECT_EQ(world().current_room, 1u);
    EXPECT_EQ(number("gold"), 5.0);
    run("assert(far == math.huge and low == -math.huge)");
    run("assert(type(qrSwitch) == 'function' and type(string.format) == 'function')");
    run(("assert(" + std::string(c.after) + ")").c_str());
    const auto warnings = engine_lines(log, "WARN");
    if (*c.skipped) {
      ASSERT_EQ(warnings.size(), 1u);
      EXPECT_EQ(warnings[0], std::string("saved global ") + c.skipped);
    } else {
      EXPECT_TRUE(warnings.empty()) << warnings[0];
    }
  }

  // The next save carries no damage, and loading a good save afterwards leaves the game whole.
  save(2, "after");
  EXPECT_EQ(slot_text(2).find(R"(["qrSwitch",)"), std::string::npos);
  EXPECT_EQ(slot_text(2).find(R"(["string",)"), std::string::npos);
  ASSERT_TRUE(load_game(engine(), 1));
  run("assert(type(qrSwitch) == 'function' and type(string.format) == 'function')");
}

TEST_F(SaveTest, QuickSaveWritesTheQuickSlotAndSaysHowItWent) {
  world().view_state = VIEW_MENU;
  EXPECT_FALSE(quick_save(engine()));
  world().view_state = VIEW_NODE;
  engine().menu_state.prompt_open = true;
  EXPECT_FALSE(quick_save(engine()));
  EXPECT_FALSE(std::filesystem::exists(slot_path(QUICKSAVE_SLOT)));
  EXPECT_EQ(feedback(), "");

  engine().menu_state.prompt_open = false;
  testing::LogCapture log;
  EXPECT_TRUE(quick_save(engine()));
  EXPECT_EQ(feedback(), "");  // only once the file is written
  EXPECT_TRUE(settle_saves(engine()));
  EXPECT_TRUE(slot_text(QUICKSAVE_SLOT).starts_with(R"({"label":"quicksave","globals":[)"));
  EXPECT_EQ(feedback(), "Game saved");
  ASSERT_EQ(engine_lines(log, "INFO").size(), 1u);
  EXPECT_TRUE(engine_lines(log, "INFO")[0].starts_with("Game saved to ")) << engine_lines(log, "INFO")[0];
  EXPECT_TRUE(engine_lines(log, "INFO")[0].ends_with("quorin.011"));

  // A settings "folder" that is a file: nothing can be written under it.
  const std::filesystem::path blocked = dir_ / "blocked";
  ASSERT_TRUE(write_file_atomically(blocked, "x").ok());
  engine().settings_folder = blocked;
  log.clear();
  EXPECT_TRUE(quick_save(engine()));
  EXPECT_FALSE(settle_saves(engine()));
  EXPECT_EQ(feedback(), "Could not save the game");
  ASSERT_EQ(engine_lines(log, "ERROR").size(), 1u);
  EXPECT_TRUE(engine_lines(log, "ERROR")[0].starts_with("Could not save game: "));
}

// A script may show pictures by names that leave the game folder, or hold more than a load reads; a
// load refuses such a save, so it is refused before it is written, and the slot keeps the last save
// that loads.
TEST_F(SaveTest, ASaveNoLoadWouldAcceptIsNeverReportedSaved) {
  save(1, "good");
  const std::string good = slot_text(1);
  struct Case {
    const char* script;  // sets the name
    const char* undo;    // puts a name a load accepts back
    const char* named;   // in the logged error
  };
  const Case cases[] = {
      {"qrBind(2001, 'hall_stair') qrTexture(1, '../game/n_1.tga')", "qrTexture(1, 'n_1.tga')", "../game/n_1.tga"},
      {"qrBind(2001, 'hall_stair') qrTexture(4, '/tmp/n_4.jpg')", "qrTexture(4, 'n_4.jpg')", "/tmp/n_4.jpg"},
      {"qrFont('../fonts/big.tga')", "qrFont('big.tga')", "../fonts/big.tga"},
      {"qrBind(2005, 'coin') qrInventorySet('sub/../../coin.tga', 'Coin', '', '')",
       "qrInventorySet('coin.tga', 'Coin', '', '')", "sub/../../coin.tga"},
      // Past the size a load reads: a global with a name of 17 MiB.
      {"_G[string.rep('n', 17 * 2^20)] = 1", "_G[string.rep('n', 17 * 2^20)] = nil", "larger than 16 MiB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    run(c.script);
    testing::LogCapture log;
    EXPECT_TRUE(save_game(engine(), 1, "bad", true));
    EXPECT_FALSE(settle_saves(engine()));
    EXPECT_EQ(feedback(), "Could not save the game");
    const auto errors = engine_lines(log, "ERROR");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].starts_with("Could not save game: ")) << errors[0];
    EXPECT_NE(errors[0].find(c.named), std::string::npos) << errors[0];
    EXPECT_EQ(slot_text(1), good);

    run(c.undo);
    save(2, "mended");
    EXPECT_TRUE(load_game(engine(), 2));
  }
}

// The frame never waits for the disk, and nothing that reads the slots misses a save in flight.
TEST_F(SaveTest, SavesInFlightAreWaitedForBeforeAnythingReadsTheSlots) {
  HeldWrites held;
  engine().save_worker = std::make_unique<SaveWorker>(held.writer());
  run("gold = 6");
  EXPECT_TRUE(quick_save(engine()));
  run("gold = 7");
  EXPECT_TRUE(quick_save(engine()));  // the same slot: waits its turn behind the first
  ASSERT_TRUE(held.wait_started(1));
  EXPECT_TRUE(engine().save_worker->busy());
  report_finished_saves(engine());
  EXPECT_EQ(feedback(), "");  // nothing is said before the disk has it
  EXPECT_FALSE(std::filesystem::exists(slot_path(QUICKSAVE_SLOT)));

  // The quick load takes the second save, which it has to wait for.
  run("gold = 0");
  testing::LogCapture said("debug");
  std::thread let_go([&] { held.release(); });
  EXPECT_TRUE(quick_load(engine()));
  let_go.join();
  EXPECT_EQ(number("gold"), 7.0);
  std::vector<std::string> feedback_lines;
  for (const std::string& line : engine_lines(said, "DEBUG"))
    if (line.starts_with("feedback: ")) feedback_lines.push_back(line);
  EXPECT_EQ(feedback_lines,
            (std::vector<std::string>{"feedback: Game saved", "feedback: Game saved", "feedback: Game loaded"}));

  // The load page lists a save still being written.
  held.hold();
  EXPECT_TRUE(save_game(engine(), 4, "in flight", true));
  ASSERT_TRUE(held.wait_started(3));
  std::thread let_go_again([&] { held.release(); });
  show_menu(engine());
  let_go_again.join();
  EXPECT_EQ(engine().menu_state.slot_lines[4], "4. in flight");

  // Quitting: the engine's teardown waits for the write in flight.
  held.hold();
  run("gold = 8");
  EXPECT_TRUE(save_game(engine(), 5, ""));
  ASSERT_TRUE(held.wait_started(4));
  std::thread let_go_at_quit([&] { held.release(); });
  const std::filesystem::path folder = engine().settings_folder;
  testing::LogCapture log;
  engine_.reset();
  let_go_at_quit.join();
  auto bytes = read_file(save_file_path(folder, 5));
  ASSERT_TRUE(bytes.ok());
  EXPECT_NE(std::string(bytes->begin(), bytes->end()).find(R"(["gold",8.0])"), std::string::npos);
  EXPECT_TRUE(log.contains_fragment("INFO quorin::engine Game saved to ")) << log.lines().size();
}

TEST_F(SaveTest, QuickLoadTakesTheNewerReadableQuickSlot) {
  EXPECT_FALSE(quick_load(engine()));  // no quick slot at all: nothing happens, nothing is said
  EXPECT_EQ(feedback(), "");

  save(QUICKSAVE_SLOT, "quicksave");
  run("gold = 7");
  save(AUTOSAVE_SLOT, "");
  const auto older = std::filesystem::last_write_time(slot_path(QUICKSAVE_SLOT));

  struct Case {
    const char* name;
    bool autosave_newer;
    bool autosave_readable;
    double gold;
  };
  for (const Case& c : {Case{"autosave newer", true, true, 7.0}, Case{"quick save newer", false, true, 5.0},
                        Case{"newer autosave unreadable", true, false, 5.0}}) {
    SCOPED_TRACE(c.name);
    if (!c.autosave_readable) write_slot(AUTOSAVE_SLOT, "{");
    std::filesystem::last_write_time(slot_path(AUTOSAVE_SLOT), c.autosave_newer ? older + 1s : older - 1s);
    run("gold = 0");
    engine().menu_state.game_running = false;
    world().held_item = 1;
    engine().cursor_code = CURSOR_ITEM_BASE + 1;
    EXPECT_TRUE(quick_load(engine()));
    EXPECT_EQ(number("gold"), c.gold);
    EXPECT_EQ(feedback(), "Game loaded");
    EXPECT_TRUE(engine().menu_state.game_running);
    EXPECT_EQ(world().held_item, 0u);
    EXPECT_EQ(engine().cursor_code, CURSOR_DEFAULT);
  }
}

TEST_F(SaveTest, ARefusedQuickLoadStopsNothing) {
  write_slot(QUICKSAVE_SLOT, R"({"label":"quicksave","globals":[)");
  const std::string before = game_summary();
  bool transition_ran = false;
  EXPECT_FALSE(quick_load(engine(), [&] { transition_ran = true; }));
  EXPECT_FALSE(transition_ran);
  EXPECT_EQ(feedback(), "Could not load the game");
  EXPECT_FALSE(engine().menu_state.game_running);
  EXPECT_EQ(game_summary(), before);
}

TEST_F(SaveTest, TheFirstLoadOfARunKeepsTheGameBeforeItForANewGame) {
  run("gold = 1");
  save(3, "");
  run("gold = 2");
  write_slot(4, "not a save");
  EXPECT_FALSE(load_game(engine(), 4));
  EXPECT_FALSE(std::filesystem::exists(slot_path(NEW_GAME_SLOT)));  // a refused load is no load

  ASSERT_TRUE(load_game(engine(), 3));
  EXPECT_TRUE(settle_saves(engine()));
  const std::string snapshot = slot_text(NEW_GAME_SLOT);
  EXPECT_TRUE(snapshot.starts_with(R"({"label":"new","globals":[)"));
  EXPECT_NE(snapshot.find(R"(["gold",2.0])"), std::string::npos) << snapshot;
  EXPECT_FALSE(engine().new_game_snapshot_pending);

  ASSERT_TRUE(load_game(engine(), 3));
  EXPECT_EQ(slot_text(NEW_GAME_SLOT), snapshot);
}

TEST_F(SaveTest, ASnapshotThatFailedIsNeverTakenFromALaterGame) {
  engine().save_worker =
      std::make_unique<SaveWorker>([](const std::filesystem::path& path, std::string_view text) -> Status {
        if (path.filename() == "quorin.000") return Error("disk full");
        return write_save_text(path, text);
      });
  save(3, "");
  ASSERT_TRUE(load_game(engine(), 3));
  EXPECT_FALSE(settle_saves(engine()));
  EXPECT_TRUE(engine().new_game_snapshot_pending);
  EXPECT_TRUE(engine().new_game_snapshot_lost);

  // The game is a loaded one now: a snapshot of it would start later new games from it.
  engine().save_worker = std::make_unique<SaveWorker>();
  ASSERT_TRUE(load_game(engine(), 3));
  EXPECT_TRUE(settle_saves(engine()));
  EXPECT_TRUE(engine().new_game_snapshot_pending);
  EXPECT_FALSE(std::filesystem::exists(slot_path(NEW_GAME_SLOT)));
}

TEST_F(SaveTest, InventorySetKeepsTheItemsTextsAndLoadsItsIcon) {
  std::filesystem::copy_file(ENGINE_DATA_DIR "/gradient.tga", dir_ / "coin.tga");
  run("qrBind(2005, 'coin') qrInventorySet('coin.tga', 'Gold coin', 'Not here.', 'no.ogg')");
  const Item& coin = world().items[1];
  EXPECT_EQ(coin.icon, "coin.tga");
  EXPECT_EQ(coin.title, "Gold coin");
  EXPECT_EQ(coin.refusal, "Not here.");
  EXPECT_EQ(coin.refusal_audio, "no.ogg");
  EXPECT_TRUE(engine().renderer.frame.slots[65].filled);

  // Item 64 would need slot 128, past the table.
  run("for i = 2, 64 do qrCreate(2005, 'item' .. i) end");
  testing::LogCapture log;
  run("qrInventorySet('coin.tga', 'Last', '', '')");
  EXPECT_EQ(world().items[64].title, "Last");
  ASSERT_EQ(engine_lines(log, "ERROR").size(), 1u);
  EXPECT_NE(engine_lines(log, "ERROR")[0].find("item 64 has no picture slot"), std::string::npos);

  log.clear();
  world().binds[type_index(TYPE_ITEM)] = 0;
  run("qrInventorySet('coin.tga', 'x', '', '')");
  ASSERT_EQ(engine_lines(log, "ERROR").size(), 1u);
  EXPECT_TRUE(engine_lines(log, "ERROR")[0].starts_with("qrInventorySet: ")) << engine_lines(log, "ERROR")[0];
}

}  // namespace
}  // namespace quorin
