// The real program on small game folders written by each test.
#include "support/process.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>

namespace quorin {
namespace {

using testing::ProcessOptions;
using testing::ProcessResult;
using testing::TempDir;

// Starts the built program as a child process on a game folder the test has just written, and
// judges it by its exit code, its output and the settings file it leaves. run() puts together the
// command line and options() the environment, both on the test's own temporary folder. That folder
// lasts for the whole test, so a second run sees what the first one left, and loops over cases
// clear it themselves. The tests follow a run from a failed startup through the engine script and
// the game script to a quit or a signal.
class ProcessTest : public ::testing::Test {
 protected:
  // A skip in SetUp keeps the test body from running. It also covers the startup test, which takes
  // the display away itself.
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  }

  ProcessOptions options(bool display = true) const {
    ProcessOptions o = testing::game_run_options(dir_.path(), "info");
    if (!display) {
      // Only X11, so that SDL cannot fall back to its offscreen driver.
      o.env["SDL_VIDEODRIVER"] = "x11";
      // Both display variables are taken from the child, so the X11 driver chosen above has
      // nothing to connect to.
      o.env["DISPLAY"] = std::nullopt;
      o.env["WAYLAND_DISPLAY"] = std::nullopt;
    }
    return o;
  }

  // The extra arguments go after the fixed ones. The game folder is windowed and the same in each
  // call, so runs differ only by extra, display and the files on disk.
  ProcessResult run(std::vector<std::string> extra = {}, bool display = true) const {
    std::vector<std::string> argv = {testing::quorin_run_path(), "--game", (dir_ / "game").string(), "--windowed",
                                     "1024x768"};
    argv.insert(argv.end(), extra.begin(), extra.end());
    return testing::run_process(argv, options(display));
  }

  // The player's settings, which the program writes. It is not the game/quorin.cfg that some tests
  // write to name the game script.
  std::filesystem::path cfg() const { return dir_ / "data" / "quorin-run" / "quorin.cfg"; }

  // Moves on by one character after a match, so overlapping matches count: 'aa' in 'aaa' is found
  // at 0 and at 1, which gives 2.
  static size_t count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
  }

  TempDir dir_;
};

// One 'Loading script' line shows that the quit kept a second script from being loaded; without a
// quit the engine script would run again when no game script is named.
TEST_F(ProcessTest, TerminateEndsTheRunAndWritesTheSettings) {
  dir_.write("game/quorin.qr", "qrSet(1016, 60)\nqrTerminate()\n");
  const auto r = run();
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(count(r.err, "Loading script '"), 1u) << r.err;
  ASSERT_TRUE(std::filesystem::exists(cfg())) << r.err;
  const std::string text = testing::read_text(cfg());
  // The file has 41 lines, each closed by a newline. A setting added to it or taken from it
  // changes this number.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 41);
  EXPECT_NE(text.find("CAM_SPEED 60\n"), std::string::npos);
}

TEST_F(ProcessTest, OptAndShotRunsLeaveTheSettingsAlone) {
  dir_.write("game/quorin.qr", "qrTerminate()\n");
  auto r = run({"--opt", "VIEW", "CLASSIC", "--opt", "NOPE", "1"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(count(r.err, "WARN  quorin::engine] --opt: unknown port option NOPE\n"), 1u) << r.err;
  // Looser than the check before it: VIEW, or any other option reported as unknown, would raise
  // the count above one.
  EXPECT_EQ(count(r.err, "unknown port option"), 1u);
  EXPECT_FALSE(std::filesystem::exists(cfg()));

  // Runs in the same folder as before. The missing file checked just above is what makes the check
  // after this run meaningful.
  r = run({"--shot", (dir_ / "s.png").string(), "5"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_FALSE(std::filesystem::exists(cfg()));
}

TEST_F(ProcessTest, StartupFailureIsFatal) {
  dir_.write("game/quorin.qr", "qrTerminate()\n");
  const auto r = run({}, false);
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.err.find("startup failed: window was not created\n"), std::string::npos) << r.err;
  // Startup fails before a script is touched, so the exit code 1 belongs to the window alone.
  // Script errors end with 0.
  EXPECT_EQ(r.err.find("Loading script"), std::string::npos);
}

TEST_F(ProcessTest, ScriptFailuresAreLoggedAndTheRunEndsNormally) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;
    std::string expected;  // the error line's message, after "ERROR quorin_run] "
  };
  const std::string game = (dir_ / "game").string();
  // other.txt is there only so that the game folder exists. Where the path appears twice, the
  // first is the program's and the second is Lua's own position. The syntax error is matched only
  // up to '1:', which leaves the parser's wording open. The last file holds just the first bytes
  // of a compiled Lua chunk's signature, enough to be taken for one and too short to be converted.
  const std::vector<Case> cases = {
      {"no engine script", {{"game/other.txt", ""}}, "Script file not found: " + game + "/quorin.qr"},
      {"a raising script",
       {{"game/quorin.lua", "error('boom')\n"}},
       game + "/quorin.lua: " + game + "/quorin.lua:1: boom"},
      {"a syntax error", {{"game/quorin.qr", "x = = 1\n"}}, game + "/quorin.qr: " + game + "/quorin.qr:1:"},
      {"a missing game script",
       {{"game/quorin.qr", "-- fine\n"}, {"game/quorin.cfg", "SCRIPT nothere\n"}},
       "Script file not found: " + game + "/nothere.qr"},
      {"a game script the chunk converter refuses",
       {{"game/quorin.qr", "-- fine\n"}, {"game/quorin.cfg", "SCRIPT game\n"}, {"game/game.qr", "\x1bLu"}},
       game + "/game.qr: not a Lua 5.1 chunk\n"},
  };
  for (const Case& c : cases) {
    // A script or quorin.cfg left from the case before could be picked up in place of the files of
    // this one.
    std::filesystem::remove_all(dir_ / "game");
    for (const auto& [name, text] : c.files) dir_.write(name, text);
    const auto r = run();
    EXPECT_EQ(r.exit_code, 0) << c.name << "\n" << r.err;
    EXPECT_NE(r.err.find("ERROR quorin_run] " + c.expected), std::string::npos) << c.name << "\n" << r.err;
  }
}

TEST_F(ProcessTest, EngineScriptThenTheGameScriptUnlessAQuitCameFirst) {
  // The game folder's quorin.cfg names the game script; its .qr wins over its .lua.
  dir_.write("game/quorin.qr", "print('engine ' .. tostring(__quorin_run))\n");
  dir_.write("game/quorin.cfg", "SCRIPT game\n");
  dir_.write("game/game.qr", "print('game qr')\n");
  // Present beside game.qr only to lose: its text must not appear in the output of either run.
  dir_.write("game/game.lua", "print('game lua')\n");
  auto r = run();
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, "engine true\ngame qr\n");

  // --script replaces it, and a quit in the engine script ends the sequence quietly.
  r = run({"--script", (dir_ / "game" / "game.lua").string()});
  EXPECT_EQ(r.out, "engine true\ngame qr\n");  // the extension is replaced: .qr first
  // The error stands after the quit, so it must leave no trace. The single ERROR line expected
  // below is the one about the missing 'black'.
  dir_.write("game/quorin.qr", "print('engine') qrTerminate() error('after the quit')\n");
  r = run({"--opt", "VIEW", "FULL"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, "engine\n");
  // Without qrInit there is no black zoom to show; that is the only error.
  EXPECT_EQ(count(r.err, "ERROR"), 1u) << r.err;
  EXPECT_NE(r.err.find("ERROR quorin::engine] Switch: RetrieveID: ID not found for 'black' (type 2002)"),
            std::string::npos)
      << r.err;
}

TEST_F(ProcessTest, WithoutAGameScriptTheEngineScriptRunsTwice) {
  // No quorin.cfg here, so no game script is named and the engine script's own name is used for
  // the second step as well.
  dir_.write("game/quorin.qr", "print('engine')\n");
  auto r = run();
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, "engine\nengine\n");

  // A game-folder settings file that cannot be read says why the game's script was not found.
  const auto fifo = dir_ / "game" / "quorin.cfg";
  // Opening a FIFO for reading normally blocks until a writer comes, and none does here. The
  // program has to see that it is not a regular file instead of waiting on it.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  r = run();
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, "engine\nengine\n");
  EXPECT_NE(r.err.find("WARN  quorin::engine] read " + fifo.string() + ": not a regular file"), std::string::npos)
      << r.err;
}

// kill_self takes the process id from the first field of /proc/self/stat, and os.execute returns
// only after kill has run, so the signal is sent before the endless loop begins. The setting of 60
// made in the prelude must reach the file wherever the signal lands.
TEST_F(ProcessTest, ASigtermEndsTheRunWithTheSettingsWrittenEvenFromAScriptThatNeverReturns) {
  // The script signals itself, so the quit arrives while it is where the case puts it.
  const std::string prelude =
      "function kill_self()\n"
      "  local stat = io.open('/proc/self/stat') local pid = stat:read('*n') stat:close()\n"
      "  os.execute('kill -TERM ' .. pid)\n"
      "end\n"
      "qrSet(1016, 60)\n";
  // stuck marks the cases where the script loops forever and the quit has to break into it. The
  // main loop case returns by itself.
  const struct {
    const char* where;
    std::string script;
    std::vector<std::string> args;
    bool stuck;
  } cases[] = {
      {"main loop, with a key pressed first", "qrRun()\n", {"--exec", "__post('key', 112) kill_self()"}, false},
      {"timer callback",
       "qrTimerCreateGlobal(1, 1, 'spin') function spin() kill_self() while true do end end qrRun()\n",
       {},
       true},
      {"main chunk", "kill_self() while true do end\n", {}, true},
      {"--exec", "qrRun()\n", {"--exec", "kill_self() while true do end"}, true},
  };
  for (const auto& c : cases) {
    std::filesystem::remove_all(dir_ / "game");
    // Without this, the file from the case before would satisfy the checks even if this run wrote
    // nothing.
    std::filesystem::remove(cfg());
    dir_.write("game/quorin.qr", prelude + c.script);
    ProcessOptions o = options();
    std::vector<std::string> argv = {testing::quorin_run_path(), "--game", (dir_ / "game").string(), "--windowed",
                                     "1024x768"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    const ProcessResult r = testing::run_process(argv, o);
    EXPECT_FALSE(r.timed_out) << c.where;
    EXPECT_EQ(r.exit_code, 0) << c.where << "\n" << r.err;
    // Checked both ways: the message must appear when a script had to be interrupted and must be
    // absent when the main loop ended normally.
    EXPECT_EQ(r.err.find("the game is closing") != std::string::npos, c.stuck) << c.where << "\n" << r.err;
    // A missing file becomes empty text, so the check below fails with the name of the case and
    // the child's output.
    const std::string text = std::filesystem::exists(cfg()) ? testing::read_text(cfg()) : "";
    EXPECT_NE(text.find("CAM_SPEED 60\n"), std::string::npos) << c.where << "\n" << r.err;
    if (!c.stuck) {
      EXPECT_NE(text.find("HINTS 1\n"), std::string::npos) << c.where << "\n" << text;
    }
  }
}

}  // namespace
}  // namespace quorin
