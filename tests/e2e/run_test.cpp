// The real program on game folders assembled at build time, under the display that CI provides.
#include "support/process.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace quorin {
namespace {

namespace fs = std::filesystem;
using testing::ProcessResult;

const fs::path GAMES = E2E_GAMES_DIR;

// A frame no run reaches: the shot only keeps the settings file unwritten.
constexpr const char* NEVER = "4000000000";

class EndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  }

  ProcessResult run(const fs::path& game, std::vector<std::string> extra) const {
    std::vector<std::string> argv = {testing::quorin_run_path(), "--game", game.string(), "--windowed", "1024x768"};
    argv.insert(argv.end(), extra.begin(), extra.end());
    return testing::run_process(argv, testing::game_run_options(dir_.path()));
  }

  fs::path path(const std::string& name) const { return dir_ / name; }
  bool settings_written() const { return fs::exists(dir_ / "data" / "quorin-run" / "quorin.cfg"); }

  static bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
  static size_t count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
  }
  static bool is_png(const fs::path& file) {
    const std::string bytes = testing::read_text(file);
    return bytes.size() > 8 && bytes.compare(1, 3, "PNG") == 0;
  }

  testing::TempDir dir_;
};

TEST_F(EndToEnd, PrecompiledScriptsHooksTimersAndQuit) {
  const ProcessResult r = run(GAMES / "hooks", {"--shot", path("never.png").string(), NEVER});
  ASSERT_EQ(r.exit_code, 0) << r.err;

  // The 32-bit chunks ran; __dofile_qr ran the compiled engine script again and refused text.
  EXPECT_EQ(count(r.out, "engine script run 1\n"), 1u) << r.out;
  EXPECT_EQ(count(r.out, "engine script run 2\n"), 1u) << r.out;
  EXPECT_TRUE(has(r.out, "game script, precompiled: true\n")) << r.out;
  EXPECT_TRUE(has(r.out, "text chunk: ")) << r.out;
  EXPECT_FALSE(has(r.out, "this is text, not a chunk")) << r.out;
  EXPECT_TRUE(has(r.out, "missing chunk: false\n")) << r.out;
  EXPECT_TRUE(has(r.out, "bad snap argument: false\n")) << r.out;
  EXPECT_TRUE(has(r.out, "bad post argument: false\n")) << r.out;

  // qrInit works once; both archives mounted, so every picture was found. The built-in black zoom
  // that qrTerminate shows has no mask picture anywhere.
  EXPECT_EQ(count(r.err, "Initializing..."), 1u) << r.err;
  EXPECT_EQ(count(r.err, "LoadTexture"), count(r.err, "LoadTexture: texture black_msk.tga not loaded")) << r.err;

  // __snap wrote the frame; a folder that does not exist is a warning, never an error.
  EXPECT_TRUE(is_png(path("hook.png")));
  EXPECT_TRUE(has(r.err, "WARN  quorin::engine] __snap hook.png/inner.png: ")) << r.err;
  EXPECT_TRUE(has(r.err, "WARN  quorin::engine] __snap 42: ")) << r.err;
  EXPECT_FALSE(has(r.err, "ERROR")) << r.err;

  // Each tick counts the global timers before the room's: on the second tick the global timer
  // fires first and quits; the room timer, re-armed once, still fires in that tick.
  EXPECT_EQ(count(r.err, "timer -> room_tick\n"), 2u) << r.err;
  EXPECT_EQ(count(r.err, "timer -> global_tick\n"), 1u) << r.err;
  EXPECT_TRUE(has(r.out, "global timer after 1 room ticks\n")) << r.out;
  EXPECT_TRUE(has(r.out, "after the main loop\n")) << r.out;
  EXPECT_FALSE(settings_written());
}

TEST_F(EndToEnd, MissingArchives) {
  const ProcessResult r = run(GAMES / "no_archives", {"--exec", "print('exec ran')"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const fs::path game = GAMES / "no_archives";
  EXPECT_TRUE(has(r.err, "WARN  quorin::engine] open " + (game / "quorin.res").string())) << r.err;
  EXPECT_TRUE(has(r.err, "ERROR quorin::engine] open " + (game / "game.res").string())) << r.err;
  // The quit comes from qrInit: the loop's set-up still runs, but no frame is ticked.
  EXPECT_EQ(r.out, "engine script run 1\nquit requested before qrRun\nexec ran\n");
  EXPECT_TRUE(has(r.err, "Entering main loop...")) << r.err;
  EXPECT_FALSE(has(r.err, "test input")) << r.err;
}

TEST_F(EndToEnd, GameArchiveOffReadsLooseFiles) {
  const ProcessResult r = run(GAMES / "loose", {"--shot", path("shot.png").string(), "2"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_FALSE(has(r.err, "ERROR")) << r.err;
  // No quorin.res: the interface pictures are looked for loose, where only the sky lies.
  EXPECT_TRUE(has(r.err, "LoadTexture: texture font_def.tga not loaded")) << r.err;
  EXPECT_FALSE(has(r.err, "LoadTexture: texture clouds1.tga")) << r.err;
  EXPECT_FALSE(has(r.err, "LoadTexture: texture gradient.tga")) << r.err;
}

TEST_F(EndToEnd, CommandLineInputSnapsAndShot) {
  const std::string a = path("a.png").string(), b = path("b.png").string(), shot = path("shot.png").string();
  dir_.write("blocker", "a file where a folder would have to be");
  const std::string bad = path("blocker/snap.png").string();
  const ProcessResult r = run(GAMES / "loose", {"--input", "1:click:512,384;3:key:Space;3:look:1.5,-0.25;0:move:1,1",
                                                "--snap", a, "3", "--snap", bad, "3", "--snap", b, "5", "--shot", shot,
                                                "6", "--exec", "io.stderr:write('exec ran\\n')"});
  ASSERT_EQ(r.exit_code, 0) << r.err;

  const size_t loop = r.err.find("Entering main loop...");
  ASSERT_NE(loop, std::string::npos) << r.err;
  EXPECT_EQ(count(r.err, "exec ran\n"), 1u);
  EXPECT_GT(r.err.find("exec ran\n"), loop) << r.err;

  // Events on their frames, in list order; frame 0 never comes.
  const size_t click = r.err.find("test input @1: Click(512.0, 384.0)\n");
  const size_t key = r.err.find("test input @3: Key(Space)\n");
  const size_t look = r.err.find("test input @3: Look(1.5, -0.25)\n");
  ASSERT_NE(click, std::string::npos) << r.err;
  ASSERT_NE(key, std::string::npos) << r.err;
  ASSERT_NE(look, std::string::npos) << r.err;
  EXPECT_LT(click, key);
  EXPECT_LT(key, look);
  EXPECT_FALSE(has(r.err, "Move(")) << r.err;

  // Input of a frame, then its snaps, then the shot; a failed write is an error and is not
  // reported as written.
  const size_t snap_a = r.err.find("INFO  quorin::engine] screenshot " + a + "\n");
  ASSERT_NE(snap_a, std::string::npos) << r.err;
  EXPECT_GT(snap_a, look);
  EXPECT_TRUE(has(r.err, "ERROR quorin::engine] screenshot " + bad + ": ")) << r.err;
  EXPECT_FALSE(has(r.err, "] screenshot " + bad + "\n")) << r.err;
  EXPECT_TRUE(has(r.err, "INFO  quorin::engine] screenshot " + b + "\n")) << r.err;
  EXPECT_TRUE(has(r.err, "INFO  quorin::engine] screenshot written to " + shot + "\n")) << r.err;
  EXPECT_TRUE(is_png(a));
  EXPECT_TRUE(is_png(b));
  EXPECT_TRUE(is_png(shot));
  EXPECT_FALSE(settings_written());
}

TEST_F(EndToEnd, SampleGameTakesAScreenshot) {
  const std::string shot = path("sample.png").string();
  const ProcessResult r = run(SAMPLE_GAME_DIR, {"--shot", shot, "5"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(count(r.err, "Loading script '"), 2u) << r.err;
  EXPECT_FALSE(has(r.err, "ERROR")) << r.err;
  EXPECT_TRUE(has(r.err, "screenshot written to " + shot + "\n")) << r.err;
  EXPECT_TRUE(is_png(shot));
  EXPECT_FALSE(settings_written());
}

// What a hand edit and a write killed mid-way leave behind: start-up repairs both, and the settings
// written back hold the repaired size.
TEST_F(EndToEnd, StartUpRepairsAnUnusableResolutionAndDropsStaleTemporaries) {
  const fs::path folder = dir_ / "data" / "quorin-run";
  dir_.write("data/quorin-run/quorin.cfg", "DISPLAY WINDOW\nRESOLUTION 100000x100000\nCAM_SPEED 77\n");
  const auto left_over = [&](const std::string& name, const std::string& text) {
    const fs::path path = dir_.write("data/quorin-run/" + name, text);
    fs::last_write_time(path, fs::last_write_time(path) - std::chrono::minutes(6));
  };
  left_over("quorin.cfg.tmp-aB3xY9", "SCRIPT QUORIN\nPATH");
  left_over("quorin.011.tmp-q1w2e3", "{\"half");
  dir_.write("data/quorin-run/notes.txt", "the player's own");
  // What another copy of the program running on this folder is writing this moment.
  dir_.write("data/quorin-run/quorin.001.tmp-Zx9Yw8", "{\"label\":");
  const std::vector<std::string> argv = {testing::quorin_run_path(), "--game", (GAMES / "no_archives").string(),
                                         "--exec", "qrTerminate()"};
  const ProcessResult r = testing::run_process(argv, testing::game_run_options(dir_.path()));
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_TRUE(has(r.err, "WARN  quorin::platform] RESOLUTION 100000x100000 exceeds the largest window side")) << r.err;

  const std::string written = testing::read_text(folder / "quorin.cfg");
  EXPECT_TRUE(has(written, "\nRESOLUTION 0x0\n")) << written;
  EXPECT_TRUE(has(written, "\nDISPLAY WINDOW\n")) << written;
  EXPECT_TRUE(has(written, "\nCAM_SPEED 77\n")) << written;
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(folder)) left.push_back(entry.path().filename());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"notes.txt", "quorin.001.tmp-Zx9Yw8", "quorin.cfg"}));
}

}  // namespace
}  // namespace quorin
