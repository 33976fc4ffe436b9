// The sample game's staged moments, played by the real program: the roof's film with its subtitles
// and the turn after it, and the keeper's spoken lines with the questions that follow.
#include "log_order.h"
#include "support/process.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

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
  // guess how long the film or the voices last.
  testing::ProcessResult run(const std::string& input, const std::string& function, bool skip_videos) const {
    std::vector<std::string> argv = {testing::quorin_run_path(),
                                     "--game",
                                     SAMPLE_GAME_DIR,
                                     "--windowed",
                                     "1024x768",
                                     "--input",
                                     input,
                                     "--exec",
                                     "local f = " + function + " " + function + " = function() f() qrTerminate() end"};
    if (skip_videos) argv.push_back("--skip-videos");
    testing::ProcessOptions options = testing::game_run_options(dir_.path());
    options.env["WICKMERE_NO_MENU"] = "1";  // the runs start in the yard
    return testing::run_process(argv, options);
  }

  testing::TempDir dir_;
};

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
