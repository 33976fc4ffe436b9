// Scripts that never end, run by the real program: the game still closes on SIGTERM.
#include "support/process.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace quorin {
namespace {

namespace fs = std::filesystem;
using testing::ProcessResult;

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

}  // namespace
}  // namespace quorin
