// The OpenGL 3.3 back end: the context, the three programs (quads, quads with EASU, blit), the slot
// textures, the frame target and its capture, the blit to the window and the frame read-back.
#pragma once

#include "base/error.h"
#include "gfx/frame_submit.h"
#include "gfx/gl_objects.h"
#include "gfx/quad_types.h"

#include <SDL.h>

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace quorin::gfx {

// "no GPU adapter: {reason}"
Error no_adapter_error(std::string_view reason);

class GlBackend final : public FrameBackend {
 public:
  // Makes a GL 3.3 core context for `window` (created with SDL_WINDOW_OPENGL after the context
  // attributes were set) and everything drawing needs; the frame target is width x height.
  static Result<std::unique_ptr<GlBackend>> create(SDL_Window* window, bool vsync, uint32_t width, uint32_t height);
  ~GlBackend() override;

  uint64_t vertex_capacity() const override { return vertex_capacity_; }
  void grow_vertex_buffer(uint64_t capacity_bytes) override;
  void write_vertices(std::span<const QuadVertex> vertices) override;
  void begin_frame_pass() override;
  void draw(const Viewport& viewport, PipelineKey key, uint32_t slot, uint32_t first, uint32_t count) override;
  void capture_frame() override;
  void present_to_window(float boost, float sharpness) override;
  bool upload(uint32_t slot, const PictureView& picture) override;
  void free(uint32_t slot) override;
  void resize_frame_target(uint32_t width, uint32_t height) override;
  uint32_t frame_width() const override { return frame_width_; }
  uint32_t frame_height() const override { return frame_height_; }
  std::vector<uint8_t> read_frame() const override;

  // Draws the frame target into the window's back buffer without showing it.
  void blit(float boost, float sharpness);
  bool has_texture(uint32_t slot) const { return static_cast<bool>(slots_[slot].texture); }

  int32_t max_texture_size() const override { return max_texture_size_; }

 private:
  struct Slot {
    GlTexture texture;
    uint32_t width = 0;
    uint32_t height = 0;
  };

  GlBackend() = default;
  Status init(bool vsync, uint32_t width, uint32_t height);

  // Declared first so that every GL object below goes while it is still current.
  GlContext context_;
  SDL_Window* window_ = nullptr;
  GLint max_texture_size_ = 0;
  bool float_viewports_ = false;

  GlProgram quad_program_;
  GlProgram easu_program_;
  GlProgram blit_program_;
  GLint blit_boost_location_ = -1;
  GLint blit_sharpness_location_ = -1;

  GlSampler clamp_sampler_;
  GlSampler repeat_sampler_;

  GlVertexArray quad_vao_;
  GlBuffer vertex_buffer_;
  uint64_t vertex_capacity_ = 0;
  GlVertexArray blit_vao_;  // core profile draws need a bound vertex array even without attributes

  GlTexture frame_texture_;
  GlFramebuffer frame_fbo_;
  uint32_t frame_width_ = 0;
  uint32_t frame_height_ = 0;

  std::array<Slot, TEXTURE_SLOT_COUNT> slots_;
  GLuint bound_program_ = 0;
};

}  // namespace quorin::gfx
