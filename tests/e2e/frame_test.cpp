// The real program's composed frames, read back from its screenshots.
#include "support/process.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <png.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace quorin {
namespace {

namespace fs = std::filesystem;

struct Image {
  uint32_t width = 0, height = 0;
  std::vector<uint8_t> rgba;

  std::array<uint8_t, 3> at(uint32_t x, uint32_t y) const {
    const size_t i = (size_t{y} * width + x) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2]};
  }
};

Image read_png(const fs::path& file) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  Image out;
  if (!png_image_begin_read_from_file(&image, file.c_str())) return out;
  image.format = PNG_FORMAT_RGBA;
  out.rgba.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) return {};
  out.width = image.width;
  out.height = image.height;
  return out;
}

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
