// The real program's main menu: clicks posted at the menu's hit zones, the screens it shows, and
// what a quit from it leaves behind.
#include "png_image.h"
#include "support/process.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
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

using testing::cyan_pixels;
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

  std::string settings() const { return text_of("quorin.cfg"); }

  std::string text_of(const std::string& file) const {
    std::ifstream in(dir_ / "data" / "quorin-run" / file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  testing::TempDir dir_;
};

size_t occurrences(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST_F(MenuRun, NewGameEntersTheFirstRoom) {
  const testing::ProcessResult r = run("then_quit = true " + NEW_GAME);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_NE(r.out.find("start 1: lamp 1, left nil"), std::string::npos) << r.out;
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

// A list that a timer asks for while the menu is up waits: the menu's quit and its prompt answer.
// A hang here ends in the run's time-out.
TEST_F(MenuRun, ChoiceListFromATimerWaitsBehindTheMenu) {
  const testing::ProcessResult r = run("then_menu_choice = true " + NEW_GAME);
  ASSERT_FALSE(r.timed_out) << r.err;
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_NE(r.out.find("farewell"), std::string::npos) << r.out;
  EXPECT_NE(r.err.find("qrChoiceGo: 'talk' waits until the menu closes"), std::string::npos) << r.err;
}

// A list that replaces the one on screen returns, once picked, to the game under both.
TEST_F(MenuRun, ChoiceListFromATimerReplacesTheShownOne) {
  const testing::ProcessResult r = run("then_second_choice = 720 " + NEW_GAME);
  ASSERT_FALSE(r.timed_out) << r.err;
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_NE(r.out.find("picked x\nback in the game"), std::string::npos) << r.out;
}

// Clicks on the lower half of a drawn line answer that line: "no" at 750, "b" at 710.
TEST_F(MenuRun, AnswersAreHitWhereTheyAreDrawn) {
  // Quit, "no"; then options, slideshow mode, back; quit, yes.
  const testing::ProcessResult no =
      run("__post('click', 512, 678) __post('click', 512, 750) "
          "__post('click', 512, 570) __post('click', 512, 570) "
          "__post('click', 512, 680) " +
          QUIT);
  ASSERT_EQ(no.exit_code, 0) << no.err;
  EXPECT_NE(settings().find("QUICKMODE 1"), std::string::npos) << settings();

  const testing::ProcessResult b = run("then_choose = 710 " + NEW_GAME);
  ASSERT_EQ(b.exit_code, 0) << b.err;
  EXPECT_NE(b.out.find("picked b"), std::string::npos) << b.out;
}

// The second click of a double click that opened a page does not act on that page; one on a page
// that stays does.
TEST_F(MenuRun, DoubleClicksActOnlyOnThePageTheyStartedOn) {
  // Options by a double click (slideshow mode stays off), back by a double click (no quit prompt
  // on the main page), options, slideshow mode by a double click (on, then off), slideshow once
  // more, back twice, quit.
  const testing::ProcessResult r =
      run("__post('dclick', 512, 570) __post('dclick', 512, 680) "
          "__post('click', 512, 570) __post('dclick', 512, 570) "
          "__post('click', 512, 570) __post('click', 512, 680) " +
          QUIT);
  ASSERT_FALSE(r.timed_out) << r.err;
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(occurrences(r.err, "feedback: slideshow mode ON"), 2u) << r.err;
  EXPECT_EQ(occurrences(r.err, "feedback: slideshow mode OFF"), 1u) << r.err;
  EXPECT_NE(settings().find("QUICKMODE 1"), std::string::npos) << settings();
}

// F1 on the options page: the hints row shows the new value in the next picture.
TEST_F(MenuRun, OptionRowsShowAKeysChangeAtOnce) {
  const std::string before = path("before.png");
  const std::string after = path("after.png");
  const testing::ProcessResult r =
      run("__post('click', 512, 570) on_next_tick(function() __snap('" + before + "') __snap('" + before +
          "') __post('key', 112) on_next_tick(function() __snap('" + after + "') qrTerminate() end) end)");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  ASSERT_NE(r.err.find("feedback: hints ON"), std::string::npos) << r.err;
  const Image a = read_png(before);
  const Image b = read_png(after);
  ASSERT_EQ(a.width, 1024u) << r.err;
  ASSERT_EQ(b.width, 1024u) << r.err;
  size_t changed = 0;
  for (uint32_t y = 476; y < 492; ++y) {
    for (uint32_t x = 560; x < 720; ++x) changed += a.at(x, y) != b.at(x, y);
  }
  EXPECT_GT(changed, 20u);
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

// Pixels in the band that are exactly the colour.
size_t pixels_of(const Image& image, std::array<uint8_t, 3> colour, uint32_t y0, uint32_t y1) {
  size_t n = 0;
  for (uint32_t y = y0; y < y1; ++y) {
    for (uint32_t x = 370; x < 700; ++x) n += image.at(x, y) == colour;
  }
  return n;
}

// The rightmost column of the band with anything drawn in it, 0 when it is empty.
uint32_t right_end(const Image& image, uint32_t y0, uint32_t y1) {
  uint32_t end = 0;
  for (uint32_t y = y0; y < y1; ++y) {
    for (uint32_t x = 370; x < 700; ++x) {
      if (image.at(x, y) != BLACK) end = std::max(end, x);
    }
  }
  return end;
}

TEST_F(MenuRun, LoadPageListsTheQuickSaveAndThePlayersSlots) {
  // A quick save, then slot 3 through the save page, labelled by the script's "save".
  const testing::ProcessResult saving = run("then_save = true " + NEW_GAME);
  ASSERT_EQ(saving.exit_code, 0) << saving.err;
  ASSERT_TRUE(text_of("quorin.011").starts_with(R"({"label":"quicksave",)"));
  ASSERT_TRUE(text_of("quorin.003").starts_with(R"({"label":"by the lamp",)")) << saving.err;

  // Fades end on the next frame, so slow frames cannot leave a fade over the page.
  const testing::ProcessResult r = run("qrSet(1018, 1000000) then_load_page = '" + path("load.png") + "' " + NEW_GAME);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const Image page = read_png(path("load.png"));
  ASSERT_EQ(page.width, 1024u) << r.err;
  // The font's ink is 0.8 grey: rows with a save show it as drawn, empty rows at 0.6 of it.
  constexpr std::array<uint8_t, 3> INK = {204, 204, 204};
  constexpr std::array<uint8_t, 3> EMPTY_GREY = {122, 122, 122};
  // Rows of 16 from y 476, row 0 being the quick row: white with a save, grey without.
  struct Row {
    uint32_t r;
    bool saved;
  };
  for (const Row row : {Row{0, true}, Row{1, false}, Row{2, false}, Row{3, true}, Row{4, false}}) {
    const uint32_t top = 476 + 16 * row.r;
    SCOPED_TRACE(row.r);
    EXPECT_EQ(pixels_of(page, INK, top, top + 16) > 0, row.saved);
    EXPECT_EQ(pixels_of(page, EMPTY_GREY, top, top + 16) > 0, !row.saved);
  }
  // "3. by the lamp" runs on past "2. empty".
  EXPECT_GT(right_end(page, 524, 540), right_end(page, 508, 524) + 40);
}

TEST_F(MenuRun, EveryNewGameOfARunStartsFromTheFirstOnesSnapshot) {
  const testing::ProcessResult r = run("then_new_again = true " + NEW_GAME);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_NE(r.out.find("start 1: lamp 1, left nil"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("start 2: lamp 1, left nil"), std::string::npos) << r.out;
  EXPECT_TRUE(text_of("quorin.000").starts_with(R"({"label":"new",)")) << text_of("quorin.000");
}

}  // namespace
}  // namespace quorin
