// The real program's composed frames, read back from its screenshots.
#include "png_image.h"
#include "support/process.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace quorin {
namespace {

namespace fs = std::filesystem;

using testing::Image;
using testing::read_png;

constexpr std::array<uint8_t, 3> WHITE = {255, 255, 255};
constexpr std::array<uint8_t, 3> BLACK = {0, 0, 0};

TEST(ComposedFrame, EmptyNodeFacesShowWhiteUnderThePointer) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  testing::TempDir dir;
  const fs::path game = fs::path(E2E_GAMES_DIR) / "frame";
  const std::string shot = (dir / "shot.png").string();
  std::vector<std::string> argv = {
      testing::quorin_run_path(), "--game", game.string(), "--windowed", "1024x768", "--shot", shot, "3"};
  const testing::ProcessResult r = testing::run_process(argv, testing::game_run_options(dir.path(), "info"));
  ASSERT_EQ(r.exit_code, 0) << r.err;

  // Before the main loop: the pointer still at the window's corner, inside the black top band.
  const Image snap = read_png(dir / "snap.png");
  ASSERT_EQ(snap.width, 1024u) << r.err;
  EXPECT_EQ(snap.at(512, 384), WHITE);
  EXPECT_EQ(snap.at(512, 100), WHITE);
  EXPECT_EQ(snap.at(512, 20), BLACK);
  EXPECT_EQ(snap.at(512, 750), BLACK);

  // The moved pointer: a 64-unit black square from 24 units above and left of the pointer.
  const Image frame = read_png(shot);
  ASSERT_EQ(frame.width, 1024u) << r.err;
  EXPECT_EQ(frame.at(490, 362), BLACK);
  EXPECT_EQ(frame.at(550, 422), BLACK);
  EXPECT_EQ(frame.at(486, 384), WHITE);
  EXPECT_EQ(frame.at(554, 384), WHITE);
  EXPECT_EQ(frame.at(512, 426), WHITE);
}

}  // namespace
}  // namespace quorin
