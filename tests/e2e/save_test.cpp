// Quick saves and quick loads of the sample game, through the run hooks and the F5 and F7 keys.
#include "base/file_io.h"
#include "support/process.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace quorin {
namespace {

class SampleSaves : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  }

  // Runs the sample with the Lua at the main loop's start and quits after a few frames.
  testing::ProcessResult run(const std::string& exec, const std::string& input = "") const {
    std::vector<std::string> argv = {
        testing::quorin_run_path(),   "--game", SAMPLE_GAME_DIR, "--windowed", "1024x768", "--exec", exec, "--shot",
        (dir_ / "shot.png").string(), "3"};
    if (!input.empty()) argv.insert(argv.end(), {"--input", input});
    testing::ProcessOptions options = testing::game_run_options(dir_.path());
    options.env["WICKMERE_NO_MENU"] = "1";  // the menu's fade would count frames before the --exec
    return testing::run_process(argv, options);
  }

  std::filesystem::path slot(const char* name) const { return dir_ / "data" / "quorin-run" / name; }

  std::string text_of(const char* name) const {
    auto bytes = read_file(slot(name));
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
  }

  testing::TempDir dir_;
};

// Up on the roof with the key: every part of the state a save holds differs from the start. The roof's
// film counts as seen, so that its sound is not on the zoom channel, which a load leaves alone.
constexpr const char* PLAYED = "roof_seen = 1 qrSwitch(2000, 'wickmere_roof') take_key() print(__quick_save())";

TEST_F(SampleSaves, AQuickLoadThenQuickSaveWritesTheSameState) {
  const testing::ProcessResult first = run(PLAYED);
  ASSERT_EQ(first.exit_code, 0) << first.err;
  const std::string saved = text_of("quorin.011");
  ASSERT_FALSE(saved.empty()) << first.err;
  EXPECT_TRUE(saved.starts_with(R"({"label":"quicksave","globals":[)")) << saved;
  EXPECT_TRUE(saved.ends_with("}]}")) << saved;
  EXPECT_NE(first.err.find("Game saved to "), std::string::npos) << first.err;
  EXPECT_NE(first.err.find("feedback: Game saved"), std::string::npos) << first.err;
  // The parts that show the play got in: globals, room, inventory, the spot taken, journal, wind.
  for (const char* part : {R"(["key_taken",1.0])", R"(["roof_seen",1.0])", R"("cur_room":3)", R"("inventory":[0,4])",
                           "the ledger's last pages.", R"({"ch":1,"file":"wind.ogg","loaded":true,"playing":true)"}) {
    EXPECT_NE(saved.find(part), std::string::npos) << part << "\n" << saved;
  }

  // A new run starts in the yard; loading brings it all back, and saving again writes it unchanged.
  const testing::ProcessResult second = run("print(__quick_load()) print(__quick_save())");
  ASSERT_EQ(second.exit_code, 0) << second.err;
  EXPECT_NE(second.err.find("feedback: Game loaded"), std::string::npos) << second.err;
  EXPECT_EQ(second.err.find("ERROR"), std::string::npos) << second.err;
  EXPECT_EQ(text_of("quorin.011"), saved);
  // The first load of the run kept the game as it was before it, for a later new game.
  EXPECT_TRUE(text_of("quorin.000").starts_with(R"({"label":"new","globals":[)"));
  EXPECT_EQ(text_of("quorin.000").find(R"(["key_taken",1.0])"), std::string::npos);
}

TEST_F(SampleSaves, ABadQuickSaveIsRefusedAndPlayGoesOn) {
  std::filesystem::create_directories(slot(""));
  ASSERT_TRUE(write_file_atomically(slot("quorin.011"), R"({"label":"quicksave","globals":[["a",1.0])").ok());
  const testing::ProcessResult r = run("print(__quick_load())");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_NE(r.err.find("Could not load game: "), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("feedback: Could not load the game"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("feedback: Game loaded"), std::string::npos) << r.err;
  // Nothing was stopped or taken: no snapshot, the refused file as it was.
  EXPECT_FALSE(std::filesystem::exists(slot("quorin.000")));
  EXPECT_EQ(text_of("quorin.011"), R"({"label":"quicksave","globals":[["a",1.0])");
}

// A second quick save replaces the first exactly when a load would take it back: a NaN global, which
// the save leaves out, does not stop it; a save past the size a load reads is refused, and the first
// one stays in the slot and loads.
TEST_F(SampleSaves, ASecondQuickSaveIsKeptExactlyWhenALoadTakesItBack) {
  const std::pair<const char*, bool> cases[] = {
      {"", true},
      {"ratio = 0/0", true},
      // Many globals, over 20 MB of them together.
      {"for i = 1, 20000 do _G[string.rep('visited_room_', 80) .. i] = i end", false},
  };
  for (const auto& [between, kept] : cases) {
    SCOPED_TRACE(between);
    std::filesystem::remove_all(slot(""));
    const testing::ProcessResult r = run(std::string("local a = __quick_save() second = 1 ") + between +
                                         " local b = __quick_save() local l = __quick_load() print('saves', a, b, l)");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_NE(r.out.find(kept ? "saves\ttrue\ttrue\ttrue" : "saves\ttrue\tfalse\ttrue"), std::string::npos) << r.out;
    EXPECT_EQ(r.err.find("feedback: Could not save the game") == std::string::npos, kept) << r.err;
    EXPECT_EQ(r.err.find("Could not load game: "), std::string::npos) << r.err;
    const std::string saved = text_of("quorin.011");
    EXPECT_EQ(saved.find(R"(["second",1.0])") != std::string::npos, kept) << saved.substr(0, 200);
    EXPECT_EQ(saved.find("ratio"), std::string::npos);
    EXPECT_EQ(saved.find("visited_room_"), std::string::npos);
    if (!kept) EXPECT_NE(r.err.find("Could not save game: "), std::string::npos) << r.err;
    if (!kept) EXPECT_NE(r.err.find("quorin.011: larger than 16 MiB"), std::string::npos);
  }
}

TEST_F(SampleSaves, TheQuickSaveAndQuickLoadKeys) {
  const testing::ProcessResult first = run("roof_seen = 1 qrSwitch(2000, 'wickmere_roof') take_key()", "2:key:F5");
  ASSERT_EQ(first.exit_code, 0) << first.err;
  EXPECT_NE(first.err.find("feedback: Game saved"), std::string::npos) << first.err;
  const std::string saved = text_of("quorin.011");
  EXPECT_NE(saved.find(R"(["key_taken",1.0])"), std::string::npos) << saved;

  // F7 in a new run: the second of black is cut short by the run's end, and the load goes on.
  const testing::ProcessResult second = run("", "2:key:F7");
  ASSERT_EQ(second.exit_code, 0) << second.err;
  EXPECT_NE(second.err.find("feedback: Game loaded"), std::string::npos) << second.err;
  EXPECT_NE(second.err.find("Switching to ROOM 'wickmere_roof'"), std::string::npos) << second.err;
}

}  // namespace
}  // namespace quorin
