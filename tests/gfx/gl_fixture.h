// A hidden 1024 x 768 GL window with a fresh GpuState per test. Skips when there is no display.
#pragma once

#include "gfx/gl_backend.h"
#include "gfx/gpu_state.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace quorin::gfx::testing {

using Rgba = std::array<uint8_t, 4>;

class GlTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;
  void TearDown() override;

  GpuState& state() { return *state_; }
  GlBackend& gl() { return static_cast<GlBackend&>(*state_->backend); }
  FrameBuilder& frame() { return state_->frame; }

  void rect(uint32_t slot, const Color& color, const std::array<float, 4>& r, BlendCode src = BLEND_ONE,
            BlendCode dst = BLEND_ZERO, const std::array<float, 4>& uv = {0, 0, 1, 1}) {
    frame().push_screen_rect(slot, src, dst, color, r, uv);
  }
  // Presents without showing and reads the frame target back.
  ReadbackImage draw_and_read() {
    present_frame(state(), false);
    return read_back_frame(state());
  }
  // The window's back buffer after a blit, top row first.
  std::vector<uint8_t> read_window(float boost, float sharpness);

  SDL_Window* window_ = nullptr;
  std::optional<GpuState> state_;

 private:
  static bool video_ready_;
};

Rgba pixel(const ReadbackImage& image, uint32_t x, uint32_t y);
Rgba pixel(const std::vector<uint8_t>& rows, uint32_t width, uint32_t x, uint32_t y);

// An RGBA picture of w x h filled by f(x, y).
template <class F>
std::vector<uint8_t> make_picture(uint32_t w, uint32_t h, F f) {
  std::vector<uint8_t> bytes;
  bytes.reserve(size_t{w} * h * 4);
  for (uint32_t y = 0; y < h; ++y) {
    for (uint32_t x = 0; x < w; ++x) {
      const Rgba p = f(x, y);
      bytes.insert(bytes.end(), p.begin(), p.end());
    }
  }
  return bytes;
}

}  // namespace quorin::gfx::testing
