#include "gl_fixture.h"

namespace quorin::gfx::testing {

bool GlTest::video_ready_ = false;

void GlTest::SetUpTestSuite() { video_ready_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0; }

// Video stays up until the process ends: closing the display unloads the GL driver, and the
// leak checker could then no longer name (and suppress) the driver's own leftovers.
void GlTest::TearDownTestSuite() {}

void GlTest::SetUp() {
  if (!video_ready_) GTEST_SKIP() << "no display: " << SDL_GetError();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  window_ = SDL_CreateWindow("gfx test", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1024, 768,
                             SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (window_ == nullptr) GTEST_SKIP() << "no GL window: " << SDL_GetError();
  auto setup = gpu_setup(window_, false);
  ASSERT_TRUE(setup) << setup.error().full();
  state_ = std::move(*setup);
}

void GlTest::TearDown() {
  // Any GL call the back end got wrong during the test shows up here.
  if (state_) {
    EXPECT_EQ(glGetError(), GLenum{GL_NO_ERROR});
  }
  state_.reset();  // the context goes before its window
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  window_ = nullptr;
}

std::vector<uint8_t> GlTest::read_window(float boost, float sharpness) {
  gl().blit(boost, sharpness);
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  std::vector<uint8_t> bottom_up(size_t(w) * h * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, bottom_up.data());
  std::vector<uint8_t> rows;
  rows.reserve(bottom_up.size());
  for (int y = h - 1; y >= 0; --y) {
    rows.insert(rows.end(), bottom_up.begin() + size_t(y) * w * 4, bottom_up.begin() + size_t(y + 1) * w * 4);
  }
  return rows;
}

Rgba pixel(const std::vector<uint8_t>& rows, uint32_t width, uint32_t x, uint32_t y) {
  const size_t i = (size_t{y} * width + x) * 4;
  return {rows[i], rows[i + 1], rows[i + 2], rows[i + 3]};
}

Rgba pixel(const ReadbackImage& image, uint32_t x, uint32_t y) { return pixel(image.bytes, image.width, x, y); }

}  // namespace quorin::gfx::testing
