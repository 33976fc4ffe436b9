// The sample game's staged moments, played by the real program: the roof's film with its subtitles
// and the turn after it, the keeper's spoken lines with the questions that follow, and the menu
// around them.
#include "log_order.h"
#include "support/process.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

namespace quorin {
namespace {

// Into the tower, face the stair (face 4) and climb to the roof.
constexpr const char* TO_THE_ROOF = "2:click:512,532;4:look:4.712389,0;5:click:512,384";
// Into the tower, turn round to the speaking tube (face 2).
constexpr const char* TO_THE_TUBE = "2:click:512,532;4:look:0,0;5:click:512,384";

class SampleSequences : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  }

  // The run ends once `function` has run (the game quits from inside it), so no frame count has to
  // guess how long the film or the voices last. The run's clock follows its frames, so the film and
  // the voices take a fixed number of them: a small window keeps them cheap (only the log is read),
  // and the hang bound leaves room for a loaded machine drawing them slowly.
  testing::ProcessResult run(const std::string& input, const std::string& function, bool skip_videos,
                             const std::string& before = "") const {
    std::vector<std::string> argv = {
        testing::quorin_run_path(),
        "--game",
        SAMPLE_GAME_DIR,
        "--windowed",
        "640x480",
        "--input",
        input,
        "--exec",
        before + " local f = " + function + " " + function + " = function() f() qrTerminate() end"};
    if (skip_videos) argv.push_back("--skip-videos");
    testing::ProcessOptions options = testing::game_run_options(dir_.path());
    options.env["WICKMERE_NO_MENU"] = "1";  // the runs start in the yard
    options.timeout = std::chrono::minutes(2);
    return testing::run_process(argv, options);
  }

  // From the main menu, with the posted events of `exec`.
  testing::ProcessResult run_menu(const std::string& exec) const {
    const std::vector<std::string> argv = {testing::quorin_run_path(),
                                           "--game",
                                           SAMPLE_GAME_DIR,
                                           "--windowed",
                                           "1024x768",
                                           "--skip-videos",
                                           "--exec",
                                           exec};
    return testing::run_process(argv, testing::game_run_options(dir_.path()));
  }

  testing::TempDir dir_;
};

size_t occurrences(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

const std::string QUIT = "__post('click', 512, 678) __post('click', 512, 736) ";

TEST_F(SampleSequences, TheRoofFilmPlaysWithItsSubtitlesThenTheCameraTurns) {
  const testing::ProcessResult r = run(TO_THE_ROOF, "enter_roof", false);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  testing::expect_in_order(
      r.err, {"lua: enter_roof()", "video 640x352 @ 25.00 fps", "feedback: Rain, and the lamp in the keeper's window.",
              "feedback: Someone is still awake up here.",
              "feedback: Rain sweeps across the roof. Far below, the yard lies dry."});
  EXPECT_EQ(r.err.find("WARN  quorin::engine"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("ERROR"), std::string::npos) << r.err;
}

TEST_F(SampleSequences, SkipVideosGoesStraightOn) {
  const testing::ProcessResult r = run(TO_THE_ROOF, "enter_roof", true);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  testing::expect_in_order(r.err, {"lua: enter_roof()", "feedback: Rain sweeps across the roof."});
  EXPECT_EQ(r.err.find("video 640x352"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("feedback: Rain, and the lamp"), std::string::npos) << r.err;
}

// A timer starts a second film while the roof's plays: both end and the roof's entry goes on. A
// hang ends in the run's time-out.
TEST_F(SampleSequences, AFilmStartedDuringTheRoofFilmEndsBoth) {
  const std::string second =
      "function second_film() qrCutscene('roof_film.ogv') end "
      "local g = enter_roof "
      "enter_roof = function() qrBegin(2000) qrTimerCreate(9, 1, 'second_film') qrEnd(2000) g() end";
  const testing::ProcessResult r = run(TO_THE_ROOF, "enter_roof", false, second);
  ASSERT_FALSE(r.timed_out) << r.err;
  ASSERT_EQ(r.exit_code, 0) << r.err;
  testing::expect_in_order(r.err, {"lua: enter_roof()", "timer -> second_film", "quorin::video] video ",
                                   "feedback: Rain sweeps across the roof. Far below, the yard lies dry."});
}

// The menu keeps answering while a list asked for over it waits: quit, yes.
TEST_F(SampleSequences, AChoiceListAskedForOverTheMenuWaits) {
  const testing::ProcessResult r = run_menu("qrChoiceGo('signpost_choice') " + QUIT);
  ASSERT_FALSE(r.timed_out) << r.err;
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_NE(r.err.find("qrChoiceGo: 'signpost_choice' waits until the menu closes"), std::string::npos) << r.err;
}

// The second new game of a run starts in the yard as the first did, never on the roof that the
// script defined last.
TEST_F(SampleSequences, ASecondNewGameStartsLikeTheFirst) {
  const std::string new_game = "__post('click', 512, 534) __post('click', 512, 736) ";
  const testing::ProcessResult r =
      run_menu(new_game + "__post('key', 27) " + new_game + "__post('click', 512, 736) __post('key', 27) " + QUIT);
  ASSERT_FALSE(r.timed_out) << r.err;
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(occurrences(r.err, "lua: start_game()"), 2u) << r.err;
  EXPECT_EQ(occurrences(r.err, "Switching to ROOM 'wickmere_yard'"), 2u) << r.err;
  EXPECT_EQ(r.err.find("Switching to ROOM 'wickmere_roof'"), std::string::npos) << r.err;
}

TEST_F(SampleSequences, TheKeeperSpeaksThenAsksWithoutTheHintLine) {
  const testing::ProcessResult r = run(TO_THE_TUBE, "speak_with_keeper", false);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  testing::expect_in_order(r.err, {"Clicked on speaking_tube", "lua: speak_with_keeper()",
                                   "feedback: Keeper: Who is down there? Speak up, the tube is old.",
                                   "feedback: Keeper: Come up to the roof, if you must. Mind the rain."});
  EXPECT_EQ(r.err.find("it burns without oil"), std::string::npos) << r.err;  // a hint line, hints off
  EXPECT_EQ(r.err.find("ERROR"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace quorin
