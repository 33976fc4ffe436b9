// Walking through the sample game with scripted clicks on its spots.
#include "log_order.h"
#include "support/process.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace quorin {
namespace {

class SampleNavigation : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  }

  testing::ProcessResult run(const std::string& input, const std::string& shot_frame) const {
    const std::vector<std::string> argv = {
        testing::quorin_run_path(),   "--game",  SAMPLE_GAME_DIR, "--windowed", "1024x768", "--input", input, "--shot",
        (dir_ / "shot.png").string(), shot_frame};
    testing::ProcessOptions options = testing::game_run_options(dir_.path());
    options.env["WICKMERE_NO_MENU"] = "1";  // the walk starts in the yard
    return testing::run_process(argv, options);
  }

  testing::TempDir dir_;
};

TEST_F(SampleNavigation, ClicksWalkThroughRoomsNodesAndTheLedger) {
  // The camera faces face 1 (+z) at yaw pi; a look to yaw pi/2 faces the hall's arch on face 3.
  const std::string input =
      "2:click:512,532;"     // the yard's tower door
      "4:look:1.5707964,0;"  // face the arch
      "5:click:512,384;"     // into the desk node
      "7:look:3.1415927,0;"  // back to face 1
      "8:click:512,547;"     // the ledger
      "10:click:500,650;"    // its lower strip leads out
      "12:click:795,456;"    // the blue lamp
      "14:click:512,20;"     // above the scene band: nothing
      "16:look:0,0;"         // yaw 0 faces face 2 (-z), the arch back to the hall
      "17:click:512,384";    // back into the hall
  const testing::ProcessResult r = run(input, "19");
  ASSERT_EQ(r.exit_code, 0) << r.err;

  testing::expect_in_order(r.err, {
                                      "Switching to ROOM 'wickmere_yard'",
                                      "Switching to NODE 'yard_gate'",
                                      "Clicked on tower_door",
                                      "Switching to ROOM 'wickmere_tower'",
                                      "Switching to NODE 'tower_hall'",
                                      "lua: enter_tower()",
                                      "Clicked on desk_arch",
                                      "Switching to NODE 'tower_desk'",
                                      "Clicked on ledger\n",
                                      "Switching to ZOOM 'desk_ledger'",
                                      "Clicked on ledger_away",
                                      "Zooming out...",
                                      "Clicked on blue_lamp",
                                      "lua: touch_lamp()",
                                      "Clicked on hall_arch",
                                      "Switching to NODE 'tower_hall'",
                                  });
  EXPECT_EQ(r.err.find("ERROR"), std::string::npos) << r.err;
  // The click above the scene band reached no spot.
  EXPECT_EQ(r.err.find("Clicked on", r.err.find("lua: touch_lamp()")), r.err.find("Clicked on hall_arch")) << r.err;
}

}  // namespace
}  // namespace quorin
