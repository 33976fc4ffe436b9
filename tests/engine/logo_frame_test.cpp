// qrInit on a live engine with a real window and GPU: the interface pictures in their slots and the
// logo frame as drawn. Skips without a display.
#include "base/file_io.h"
#include "engine/api/test_hooks.h"
#include "engine_fixture.h"
#include "imgload/decode_image.h"

#include <cmath>
#include <filesystem>
#include <utility>

namespace quorin {
namespace {

class LogoFrameTest : public EngineTest {
 protected:
  void SetUp() override {
    start({}, Display::Gl);
    if (!engine_) return;
    use_fake_clock();
    ASSERT_TRUE(install_run_globals(L, engine_).ok());
  }
};

TEST_F(LogoFrameTest, InitLoadsTheInterfacePicturesAndShowsTheLogoOnce) {
  std::filesystem::copy_file(ENGINE_DATA_DIR "/quorin.res", dir_ / "quorin.res");
  for (const char* sky : {"clouds1.tga", "clouds2.tga", "gradient.tga"}) {
    std::filesystem::copy_file(std::filesystem::path(ENGINE_DATA_DIR) / sky, dir_ / sky);
  }
  run("qrDisable(1013) qrInit()");
  EXPECT_FALSE(engine().engine_flags.quit_requested);
  EXPECT_EQ(engine().archive.mounted(), nullptr);  // the game archive is off: loose files from now on

  const auto& slots = engine().renderer.frame.slots;
  const std::pair<uint32_t, std::pair<uint32_t, uint32_t>> expected[] = {
      {29, {1024, 640}}, {24, {512, 512}}, {25, {512, 512}}, {19, {64, 64}},   {20, {64, 64}},   {21, {64, 64}},
      {22, {64, 64}},    {23, {64, 64}},   {57, {64, 64}},   {37, {256, 256}}, {30, {512, 512}}, {31, {512, 512}},
  };
  for (const auto& [slot, size] : expected) {
    EXPECT_TRUE(slots[slot].filled) << slot;
    EXPECT_EQ(std::make_pair(slots[slot].width, slots[slot].height), size) << slot;
  }
  EXPECT_TRUE(slots[62].filled);

  // The logo frame: the picture 1:1 in the scene area of the 1024 x 768 window, black above it.
  const auto logo_bytes = read_file(ENGINE_DATA_DIR "/qr_logo.tga");
  ASSERT_TRUE(logo_bytes.ok());
  const auto logo = decode_image(AssetKind::Tga, *logo_bytes);
  ASSERT_TRUE(logo);
  const gfx::ReadbackImage frame = gfx::read_back_frame(engine().renderer);
  ASSERT_EQ(frame.width, 1024u);
  int differing = 0;
  for (uint32_t y = 0; y < 640; y += 37) {
    for (uint32_t x = 0; x < 1024; x += 41) {
      for (uint32_t c = 0; c < 3; ++c) {
        const int shown = frame.bytes[((y + 64) * 1024 + x) * 4 + c];
        const int drawn = logo->rgba[(y * 1024 + x) * 4 + c];
        if (std::abs(shown - drawn) > 2) ++differing;
      }
    }
  }
  EXPECT_EQ(differing, 0);
  EXPECT_EQ(frame.bytes[(10 * 1024 + 500) * 4], 0);

  // The fade zoom exists with its picture's name only.
  EXPECT_EQ(world().zooms.back().name, "black");
  EXPECT_EQ(world().zooms.back().texture, "black.jpg");

  testing::LogCapture log;
  const size_t zooms = world().zooms.size();
  run("qrInit()");
  EXPECT_TRUE(log.lines().empty());
  EXPECT_EQ(world().zooms.size(), zooms);
}

}  // namespace
}  // namespace quorin
