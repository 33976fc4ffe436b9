// Cutscenes played by the real program in a fixture room whose timer takes a screenshot two whole
// seconds in: what shows during a film and after it, and what a film that cannot play leaves. Every
// run stops the timer before qrTerminate, whose second of black could count a tick of its own.
#include "png_image.h"
#include "support/process.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace quorin {
namespace {

namespace fs = std::filesystem;

constexpr std::array<int, 3> FILM_GREEN = {40, 200, 60};

bool near(const std::array<uint8_t, 3>& shown, const std::array<int, 3>& want) {
  for (size_t c = 0; c < 3; ++c) {
    if (std::abs(shown[c] - want[c]) > 12) return false;
  }
  return true;
}

class Cutscene : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  }

  testing::ProcessResult run(const std::string& exec, std::vector<std::string> extra = {}) const {
    std::vector<std::string> argv = {testing::quorin_run_path(),
                                     "--game",
                                     (fs::path(E2E_GAMES_DIR) / "film").string(),
                                     "--windowed",
                                     "1024x768",
                                     "--exec",
                                     exec + " stop_timer() qrTerminate()"};
    argv.insert(argv.end(), extra.begin(), extra.end());
    return testing::run_process(argv, testing::game_run_options(dir_.path()));
  }

  testing::TempDir dir_;
};

TEST_F(Cutscene, FilmsShowFullScreenUntilTheyEnd) {
  for (const char* film : {"green.ogv", "junk.ogv"}) {
    fs::remove(dir_ / "during.png");
    // The second screenshot comes once the cross-fade from the film's last frame has run out.
    const testing::ProcessResult r = run(std::string("qrCutscene('") + film + "') qrSleep(3) __snap('after.png')");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.err.find("WARN  quorin::engine"), std::string::npos) << r.err;
    const testing::Image during = testing::read_png(dir_ / "during.png");
    ASSERT_EQ(during.width, 1024u) << film << "\n" << r.err;
    // The 64 x 48 film, stretched by the cutscene factors from the scene's top left corner.
    EXPECT_TRUE(near(during.at(50, 100), FILM_GREEN)) << film;
    EXPECT_TRUE(near(during.at(98, 148), FILM_GREEN)) << film;
    EXPECT_FALSE(near(during.at(512, 384), FILM_GREEN)) << film;
    const testing::Image after = testing::read_png(dir_ / "after.png");
    EXPECT_FALSE(near(after.at(50, 100), FILM_GREEN)) << film;
  }
}

TEST_F(Cutscene, EscapeEndsItBeforeItsFirstTimerTick) {
  const testing::ProcessResult r = run("__post('key', 27) qrCutscene('green.ogv') __snap('after.png')");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_FALSE(fs::exists(dir_ / "during.png"));
  EXPECT_FALSE(near(testing::read_png(dir_ / "after.png").at(50, 100), FILM_GREEN));
}

TEST_F(Cutscene, SkipVideosNeverStartsIt) {
  const testing::ProcessResult r = run("qrCutscene('green.ogv')", {"--skip-videos"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.err.find("video "), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(dir_ / "during.png"));
}

TEST_F(Cutscene, FilesThatCannotPlayAreWarnedAbout) {
  const testing::ProcessResult r = run("qrCutscene('gone.ogv') qrCutscene('tone.ogv')");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_NE(r.err.find("WARN  quorin::engine] Load: file gone.ogv not loaded"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("WARN  quorin::engine] tone.ogv: no Theora stream"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace quorin
