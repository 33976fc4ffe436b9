// Scripts that never end or grow without end, run by the real program: the game still closes on
// SIGTERM, and a script's memory stays within its cap while the game goes on. Names holding control
// bytes leave the log text.
#include "base/unicode.h"
#include "script/lua_state.h"
#include "support/process.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>

namespace quorin {
namespace {

namespace fs = std::filesystem;
using testing::ProcessResult;

// The run's own memory beside the scripts': about 130 MB under llvmpipe, a few times that under the
// sanitizers, which also keep freed blocks a while.
constexpr long ENGINE_OWN_KIB = QUORIN_TEST_SANITIZED ? 2048 * 1024 : 400 * 1024;

class HostileScripts : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  }

  // A fresh run of the loose-files game with `lua` as its --exec.
  ProcessResult run(const std::string& lua, testing::ProcessOptions options) {
    fs::remove_all(dir_ / "data");
    return testing::run_process(
        {testing::quorin_run_path(), "--game", E2E_GAMES_DIR "/loose", "--windowed", "1024x768", "--exec", lua},
        options);
  }

  std::string settings() const {
    const fs::path cfg = dir_ / "data" / "quorin-run" / "quorin.cfg";
    return fs::exists(cfg) ? testing::read_text(cfg) : "";
  }

  static bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

  testing::TempDir dir_;
};

// Every step of these loops is slow: counted in instructions alone, the grace after the quit lasted
// minutes. The run's timeout bounds the test.
TEST_F(HostileScripts, SigtermEndsALoopOfSlowStepsAndTheSettingsAreWritten) {
  for (const char* loop :
       {"while true do local s = string.rep('x', 1e6) end", "local s = 'x' while true do s = s .. 'x' end"}) {
    SCOPED_TRACE(loop);
    testing::ProcessOptions options = testing::game_run_options(dir_.path());
    options.signal_after = "spinning";
    const ProcessResult r = run(std::string("qrSet(1016, 60) io.stderr:write('spinning\\n') ") + loop, options);
    ASSERT_FALSE(r.timed_out) << r.err;
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_TRUE(has(r.err, "lua: the game is closing; stopping the script at ")) << r.err;
    EXPECT_TRUE(has(settings(), "\nCAM_SPEED 60\n")) << settings();
  }
}

// Loops that the quit watch's hook must reach wherever they run. Each writes "spinning" once inside
// the loop's own thread, so the signal finds it there.
struct HookedLoop {
  const char* name;
  const char* lua;
};

TEST_F(HostileScripts, SigtermEndsALoopInAnyLuaThreadWithinTheGrace) {
  const HookedLoop loops[] = {
      {"coroutine", "coroutine.resume(coroutine.create(function() spin() end))"},
      {"wrap", "coroutine.wrap(function() spin() end)()"},
      {"nested coroutines", "coroutine.wrap(function() coroutine.resume(coroutine.create(spin)) end)()"},
      {"coroutine that catches the error", "coroutine.wrap(function() while true do pcall(spin) end end)()"},
      {"pcall on the main thread", "while true do pcall(spin) end"},
  };
  for (const HookedLoop& loop : loops) {
    SCOPED_TRACE(loop.name);
    testing::ProcessOptions options = testing::game_run_options(dir_.path());
    options.signal_after = "spinning";
    const ProcessResult r = run(
        std::string("qrSet(1016, 60) function spin() io.stderr:write('spinning\\n') while true do end end ") + loop.lua,
        options);
    ASSERT_FALSE(r.timed_out) << r.err;
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_TRUE(has(r.err, "lua: the game is closing; stopping the script at ")) << r.err;
    EXPECT_FALSE(has(r.err, "cannot be stopped")) << r.err;
    EXPECT_TRUE(has(settings(), "\nCAM_SPEED 60\n")) << settings();
  }
}

// Waits until the quit watch has looked once more, so the settings it keeps for a last resort hold
// what the script set: the watch's arming replaces this call hook with its count hook (no mask
// letters), which runs at the next instruction. A call hook, as the interpreter's count of a count
// hook would race with the arming's.
constexpr char WATCH_LOOKED[] =
    "debug.sethook(function() end, 'c') repeat until select(2, debug.gethook()) == '' local looked = true ";

// What no hook reaches: Lua calls none while a finalizer runs, and a C function calls none.
TEST_F(HostileScripts, SigtermEndsWhatNoHookReachesAndTheKeptSettingsAreWritten) {
  const HookedLoop loops[] = {
      {"finalizer", "local p = newproxy(true) getmetatable(p).__gc = function() spin() end p = nil collectgarbage()"},
      {"endless C call",
       "io.stderr:write('spinning\\n') while true do string.find(string.rep('a', 5000) .. 'b', string.rep('a*', 30) .. "
       "'c') end"},
  };
  for (const HookedLoop& loop : loops) {
    SCOPED_TRACE(loop.name);
    testing::ProcessOptions options = testing::game_run_options(dir_.path());
    options.signal_after = "spinning";
    const ProcessResult r =
        run(std::string("function spin() io.stderr:write('spinning\\n') while true do end end qrSet(1016, 60) ") +
                WATCH_LOOKED + loop.lua,
            options);
    ASSERT_FALSE(r.timed_out) << r.err;
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_TRUE(has(r.err, "ERROR quorin::script] lua: the game is closing, but a script has held it for ")) << r.err;
    EXPECT_TRUE(has(settings(), "\nCAM_SPEED 60\n")) << settings();
  }
}

// A finalizer that never returns when the state closes, after qrTerminate wrote the settings.
TEST_F(HostileScripts, AFinalizerLoopingAtTheCloseEndsTheProcess) {
  const ProcessResult r =
      run("qrSet(1016, 60) keep = newproxy(true) "
          "getmetatable(keep).__gc = function() io.stderr:write('finalizing\\n') while true do end end qrTerminate()",
          testing::game_run_options(dir_.path()));
  ASSERT_FALSE(r.timed_out) << r.err;
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_TRUE(has(r.err, "finalizing")) << r.err;
  EXPECT_TRUE(has(r.err, "ERROR quorin::script] lua: the game is closing, but a script has held it for ")) << r.err;
  EXPECT_TRUE(has(settings(), "\nCAM_SPEED 60\n")) << settings();
}

// A timer set before the bomb saves and quits once the bomb has failed. One program run a test, as
// each writes a gigabyte.
struct Bomb {
  const char* name;
  const char* lua;
};

void PrintTo(const Bomb& bomb, std::ostream* out) { *out << bomb.name; }

class MemoryBomb : public HostileScripts, public ::testing::WithParamInterface<Bomb> {};

TEST_P(MemoryBomb, EndsInLuasErrorAndTheGameGoesOn) {
  testing::ProcessOptions options = testing::game_run_options(dir_.path(), "info");
  options.timeout = testing::HANG_BOUND * 3 / 2;  // a gigabyte written, on a busy machine
  const ProcessResult r =
      run(std::string("function after() __quick_save() qrTerminate() end qrTimerCreateGlobal(1, 1, 'after') ") +
              GetParam().lua,
          options);
  ASSERT_FALSE(r.timed_out) << r.err;
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_TRUE(has(r.err, "ERROR quorin::engine] --exec: not enough memory")) << r.err;
  EXPECT_TRUE(has(r.err, "Game saved to ")) << r.err;
  EXPECT_TRUE(fs::exists(dir_ / "data" / "quorin-run" / "quorin.011"));
  EXPECT_TRUE(has(settings(), "\nCAM_SPEED ")) << settings();
  EXPECT_LT(r.peak_rss_kib, static_cast<long>(LUA_MEMORY_CAP >> 10) + ENGINE_OWN_KIB);
  RecordProperty("peak_rss_kib", std::to_string(r.peak_rss_kib));
}

INSTANTIATE_TEST_SUITE_P(Bombs, MemoryBomb,
                         ::testing::Values(Bomb{"Table", "local t, n = {}, 0 while true do n = n + 1 t[n] = n end"},
                                           Bomb{"String", "local s = 'x' while true do s = s .. s end"}),
                         [](const ::testing::TestParamInfo<Bomb>& info) { return std::string(info.param.name); });

// A timer's function catches its own memory error and lets the data go: the state stays full to its
// cap, and the next timer's function cannot even start. It is a memory error, the garbage is
// collected and the function runs: it saves and quits. Where it never runs, the quit comes from
// outside once its call has failed. The collector is stopped while the state fills, so that no
// step of it frees the data before the next call: how far a cycle has got otherwise depends on
// everything the engine's own scripts have allocated. The array's last growth can fail with
// megabytes still free, as many as the paths and names the engine keeps happen to leave: empty
// tables and then closures, the smallest blocks a script can ask for, fill what is left until not
// even the engine's call can start.
TEST_F(HostileScripts, AMemoryErrorCaughtByTheScriptLosesNoLaterCall) {
  testing::ProcessOptions options = testing::game_run_options(dir_.path(), "info");
  options.timeout = testing::HANG_BOUND * 3 / 2;  // a gigabyte written, on a busy machine
  options.signal_after = "no function 'probe'";
  const ProcessResult r =
      run("function hog() collectgarbage('stop') "
          "local function tables() while true do local t = {} end end "
          "local function closures() while true do local f = function() end end end "
          "BIG = {} pcall(function() while true do BIG[#BIG + 1] = {1, 2, 3, 4, 5, 6, 7, 8} end end) "
          "pcall(tables) pcall(closures) BIG = nil end "
          "function probe() io.stderr:write('probed\\n') __quick_save() qrTerminate() end "
          "qrTimerCreateGlobal(1, 1, 'hog') qrTimerCreateGlobal(2, 2, 'probe')",
          options);
  ASSERT_FALSE(r.timed_out) << r.err;
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_TRUE(has(r.err, "ERROR quorin::script] lua: probe: memory error: not enough memory")) << r.err;
  EXPECT_TRUE(has(r.err, "\nprobed\n")) << r.err;
  EXPECT_TRUE(has(r.err, "Game saved to ")) << r.err;
  EXPECT_LT(r.peak_rss_kib, static_cast<long>(LUA_MEMORY_CAP >> 10) + ENGINE_OWN_KIB);
}

// Where `text` first holds a byte that is no text: a control character other than a line break or
// tab, or a byte that is not well-formed UTF-8.
size_t first_byte_not_text(const std::string& text) {
  for (size_t i = 0; i < text.size();) {
    char32_t cp = 0;
    const size_t n = decode_utf8_at(text, i, cp);
    const bool control = cp < 0x20 || (cp >= 0x7f && cp < 0xa0);
    if (n == 0 || (control && cp != '\n' && cp != '\t')) return i;
    i += n;
  }
  return std::string::npos;
}

// A picture, a sound and a script function whose names hold control bytes: the log names each with
// those bytes escaped and stays text, for grep and for the terminal.
TEST_F(HostileScripts, NamesWithControlBytesLeaveTheLogText) {
  const ProcessResult r = testing::run_process(
      {testing::quorin_run_path(), "--game", E2E_GAMES_DIR "/loose", "--windowed", "320x240", "--shot",
       (dir_ / "shot.png").string(), "90", "--exec",
       "qrFont('font\\0\\27[2J.tga') qrFXPlay('fx\\7\\1.ogg') qrTimerCreateGlobal(1, 1, 'tick\\0\\r')"},
      testing::game_run_options(dir_.path()));
  ASSERT_FALSE(r.timed_out) << r.err;
  EXPECT_EQ(r.exit_code, 0) << r.err;
  for (const char* line : {"LoadTexture: texture font\\x00\\x1b[2J.tga not loaded\n",
                           "Load: file fx\\x07\\x01.ogg not loaded\n", "lua: no function 'tick\\x00\\x0d'\n"}) {
    EXPECT_TRUE(has(r.err, line)) << line << r.err;
  }
  const size_t at = first_byte_not_text(r.err);
  EXPECT_EQ(at, std::string::npos) << r.err.substr(at == std::string::npos ? 0 : at, 80);
}

}  // namespace
}  // namespace quorin
