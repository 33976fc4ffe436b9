// The real program's main menu: clicks posted at the menu's hit zones, the screens it shows, and
// what a quit from it leaves behind.
#include "png_image.h"
#include "support/process.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace quorin {
namespace {

namespace fs = std::filesystem;

using testing::Image;
using testing::read_png;

constexpr std::array<uint8_t, 3> WHITE = {255, 255, 255};
constexpr std::array<uint8_t, 3> BLACK = {0, 0, 0};
constexpr std::array<uint8_t, 3> GREY = {128, 128, 128};

const std::string NEW_GAME = "__post('click', 512, 534) __post('click', 512, 744) ";
const std::string QUIT = "__post('click', 512, 678) __post('click', 512, 744) ";

class MenuRun : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  }

  testing::ProcessResult run(const std::string& exec) const {
    const std::vector<std::string> argv = {testing::quorin_run_path(),
                                           "--game",
                                           (fs::path(E2E_GAMES_DIR) / "menu").string(),
                                           "--windowed",
                                           "1024x768",
                                           "--exec",
                                           exec};
    return testing::run_process(argv, testing::game_run_options(dir_.path()));
  }

  std::string path(const std::string& name) const { return (dir_ / name).string(); }

  std::string settings() const {
    std::ifstream in(dir_ / "data" / "quorin-run" / "quorin.cfg");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  testing::TempDir dir_;
};

// Pixels in the band whose colour leans to cyan.
size_t cyan_pixels(const Image& image, uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1) {
  size_t n = 0;
  for (uint32_t y = y0; y < y1; ++y) {
    for (uint32_t x = x0; x < x1; ++x) {
      const auto p = image.at(x, y);
      if (p[1] > p[0] + 40 && p[2] > p[0] + 40) ++n;
    }
  }
  return n;
}

TEST_F(MenuRun, NewGameEntersTheFirstRoom) {
  const testing::ProcessResult r = run("then_quit = true " + NEW_GAME);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_NE(r.out.find("start: lamp 1, left nil"), std::string::npos) << r.out;
  const size_t started = r.err.find("lua: startgame()");
  ASSERT_NE(started, std::string::npos) << r.err;
  EXPECT_LT(r.err.find("Entering main loop..."), started);
  EXPECT_NE(r.err.find("Switching to ROOM 'hall'", started), std::string::npos) << r.err;
}

TEST_F(MenuRun, QuitAsksThenEndsAfterTheQuitFunction) {
  const testing::ProcessResult r = run(QUIT);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_NE(r.out.find("farewell"), std::string::npos) << r.out;
  EXPECT_EQ(r.err.find("ERROR"), std::string::npos) << r.err;
}

TEST_F(MenuRun, ChoiceListRunsTheShownEntryEvenWhenEmptiedMeanwhile) {
  const testing::ProcessResult b = run("then_choose = 698 " + NEW_GAME);
  ASSERT_EQ(b.exit_code, 0) << b.err;
  EXPECT_NE(b.out.find("picked b"), std::string::npos) << b.out;

  const testing::ProcessResult a = run("then_choose = 680 then_empty = true " + NEW_GAME);
  ASSERT_EQ(a.exit_code, 0) << a.err;
  EXPECT_NE(a.out.find("picked a"), std::string::npos) << a.out;
}

TEST_F(MenuRun, OptionsChangedOnThePagesAreWrittenAtQuit) {
  // Options, slideshow mode, port options, VIEW forwards; back twice, quit, yes.
  const testing::ProcessResult r =
      run("__post('click', 512, 570) __post('click', 512, 570) __post('click', 512, 618) __post('click', 512, 522) "
          "__post('click', 512, 680) __post('click', 512, 680) " +
          QUIT);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const std::string cfg = settings();
  EXPECT_NE(cfg.find("QUICKMODE 1"), std::string::npos) << cfg;
  EXPECT_NE(cfg.find("VIEW CLASSIC"), std::string::npos) << cfg;
}

TEST_F(MenuRun, MainPageWithoutAGameOrSaves) {
  // The first snap ends the cross-fade that brought the menu in.
  const testing::ProcessResult r =
      run("__snap('" + path("settle.png") + "') __snap('" + path("menu.png") + "') " + QUIT);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const Image menu = read_png(path("menu.png"));
  ASSERT_EQ(menu.width, 1024u) << r.err;
  // The missing panel: a white 128 x 128 square centred on (512, 220).
  EXPECT_EQ(menu.at(512, 220), WHITE);
  EXPECT_EQ(menu.at(446, 220), BLACK);
  // Buttons from (456, 424 + 36 i), 112 x 120 each: continue hidden, load and save greyed.
  EXPECT_EQ(menu.at(512, 440), BLACK);
  EXPECT_EQ(menu.at(512, 470), WHITE);
  EXPECT_EQ(menu.at(460, 550), GREY);
  EXPECT_EQ(menu.at(460, 590), GREY);
  EXPECT_EQ(menu.at(460, 650), WHITE);
  EXPECT_EQ(menu.at(454, 650), BLACK);
  EXPECT_EQ(menu.at(570, 650), BLACK);
}

TEST_F(MenuRun, OptionsPageHighlightsTheRowUnderThePointer) {
  // Options, then the language row, whose script function takes the picture.
  const testing::ProcessResult r = run("then_snap = '" + path("options.png") +
                                       "' __post('click', 512, 570) __post('move', 512, 602) "
                                       "__post('click', 512, 602)");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const Image page = read_png(path("options.png"));
  ASSERT_EQ(page.width, 1024u) << r.err;
  EXPECT_EQ(page.at(500, 420), WHITE);  // the title, at three quarters size from (464, 380)
  EXPECT_EQ(page.at(512, 700), WHITE);  // the back button from (448, 614)
  EXPECT_EQ(page.at(512, 520), BLACK);  // between the rows' letters
  EXPECT_EQ(cyan_pixels(page, 367, 476, 700, 492), 0u);
  EXPECT_GT(cyan_pixels(page, 367, 588, 700, 604), 0u);
}

TEST_F(MenuRun, ChoiceListIsDrawnAboveItsAnswerRows) {
  const testing::ProcessResult r = run("then_choose = 698 then_snap = '" + path("prompt.png") + "' " + NEW_GAME);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const Image prompt = read_png(path("prompt.png"));
  ASSERT_EQ(prompt.width, 1024u) << r.err;
  // Five lines from the bottom, base 760: the empty line at 744..760, "d" at 728..744.
  EXPECT_GT(cyan_pixels(prompt, 0, 728, 1024, 744), 0u);
  EXPECT_EQ(cyan_pixels(prompt, 0, 745, 1024, 768), 0u);
}

}  // namespace
}  // namespace quorin
