// Runs that replay input or take pictures count time in frames: a timer fires in the frame of its
// time and the same run always shows the same pictures.
#include "log_order.h"
#include "png_image.h"
#include "support/process.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace quorin {
namespace {

namespace fs = std::filesystem;
using testing::Image;
using testing::read_png;

TEST(FrameClock, ATwoSecondTimerFiresInFrame120AndTheSameRunShowsTheSamePictures) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  const fs::path game = fs::path(E2E_GAMES_DIR) / "clock";
  std::vector<Image> pictures;
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(::testing::Message() << "run " << run);
    testing::TempDir dir;
    // Frame 122 catches the inventory's cross-fade under way, 150 after it.
    const std::vector<std::string> argv = {testing::quorin_run_path(),
                                           "--game",
                                           game.string(),
                                           "--windowed",
                                           "640x480",
                                           "--input",
                                           "119:move:10,10;120:move:10,10",
                                           "--snap",
                                           (dir / "fading.png").string(),
                                           "122",
                                           "--shot",
                                           (dir / "open.png").string(),
                                           "150"};
    const testing::ProcessResult r = testing::run_process(argv, testing::game_run_options(dir.path()));
    ASSERT_EQ(r.exit_code, 0) << r.err;
    // Timers run before the frame's input.
    testing::expect_in_order(r.err, {"test input @119", "timer -> open_inventory", "test input @120"});
    for (const char* name : {"fading.png", "open.png"}) {
      pictures.push_back(read_png(dir / name));
      ASSERT_EQ(pictures.back().width, 640u) << name;
    }
  }
  EXPECT_NE(pictures[0].rgba, pictures[1].rgba) << "the cross-fade was over by frame 122";
  EXPECT_EQ(pictures[0].rgba, pictures[2].rgba) << "frame 122";
  EXPECT_EQ(pictures[1].rgba, pictures[3].rgba) << "frame 150";
}

}  // namespace
}  // namespace quorin
