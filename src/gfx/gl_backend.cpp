/*
 * Carries out the back-end calls with OpenGL 3.3 core. Batches are drawn into an offscreen frame
 * texture, which can be copied to the capture slot, read back, or blitted to the window. Creation
 * makes the context current first, since every GL object, program and query after it depends on
 * that. The GL state is shared by all methods: the frame pass and the blit each set what they need
 * because the other leaves it changed, and the cached program name must follow every program
 * switch made while drawing.
 */
#include "gfx/gl_backend.h"

#include "base/log.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace quorin::gfx {

using log::Target;

Error no_adapter_error(std::string_view reason) { return Error(fmt::format("no GPU adapter: {}", reason)); }

namespace {

constexpr std::array<GLenum, BLEND_CODE_COUNT> BLEND_FACTORS = {
    GL_ZERO, GL_ONE, GL_SRC_COLOR, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_DST_COLOR};

// A code beyond the table falls back to GL_ONE instead of reading past its end.
GLenum blend_factor(BlendCode code) { return code < BLEND_FACTORS.size() ? BLEND_FACTORS[code] : GL_ONE; }

// glGetString returns null on failure, which must not reach the formatter as a string.
const char* gl_text(GLenum name) {
  const auto* text = reinterpret_cast<const char*>(glGetString(name));
  return text != nullptr ? text : "?";
}

// GL keeps errors until they are fetched and may hold several. Emptying them first makes a later
// check report only the calls in between.
void drain_gl_errors() {
  while (glGetError() != GL_NO_ERROR) {
  }
}

// One level, linear filtering: a mipmapped minification filter would make it incomplete (black).
void set_single_level(GLuint texture) {
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// A bound sampler overrides the texture's own filter and wrap settings, so one texture can be
// drawn clamped or repeated without being changed.
GlSampler make_sampler(GLenum wrap) {
  GlSampler sampler = GlSampler::create();
  glSamplerParameteri(sampler.get(), GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glSamplerParameteri(sampler.get(), GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glSamplerParameteri(sampler.get(), GL_TEXTURE_WRAP_S, wrap);
  glSamplerParameteri(sampler.get(), GL_TEXTURE_WRAP_T, wrap);
  glSamplerParameteri(sampler.get(), GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
  return sampler;
}

// glUniform1i acts on the program in use, so it has to be bound first. The setting stays with the
// program, and draws need not repeat it.
void bind_texture_unit(GLuint program) {
  glUseProgram(program);
  glUniform1i(glGetUniformLocation(program, "tex"), 0);
}

}  // namespace

// Errors before init mean that no usable GPU context exists; errors from init are passed on as
// they are.
Result<std::unique_ptr<GlBackend>> GlBackend::create(SDL_Window* window, bool vsync, uint32_t width, uint32_t height) {
  if (window == nullptr) return no_adapter_error("no window");
  SDL_GLContext raw = SDL_GL_CreateContext(window);
  if (raw == nullptr) return no_adapter_error(SDL_GetError());

  // The back end takes the context before anything else can fail, so each early return below also
  // cleans it up through the destructor.
  std::unique_ptr<GlBackend> backend(new GlBackend());
  backend->context_ = GlContext(raw);
  backend->window_ = window;
  if (SDL_GL_MakeCurrent(window, raw) != 0) return no_adapter_error(SDL_GetError());
  // Both epoxy queries need a current context. The version is major * 10 + minor, so 33 stands for
  // 3.3.
  if (!epoxy_is_desktop_gl() || epoxy_gl_version() < 33) {
    return no_adapter_error(fmt::format("OpenGL 3.3 core is not available ({})", gl_text(GL_VERSION)));
  }
  if (Status status = backend->init(vsync, width, height); !status) return std::move(status).error();
  return backend;
}

GlBackend::~GlBackend() {
  // The objects below are deleted by their members; they need this context current.
  if (context_.get() != nullptr) SDL_GL_MakeCurrent(window_, context_.get());
}

Status GlBackend::init(bool vsync, uint32_t width, uint32_t height) {
  log::info(Target::Gfx, "GPU: {}, {}, OpenGL {}", gl_text(GL_VENDOR), gl_text(GL_RENDERER), gl_text(GL_VERSION));
  // Failing to set vertical sync is only logged, because rendering works without it.
  if (SDL_GL_SetSwapInterval(vsync ? 1 : 0) != 0) {
    log::warn(Target::Gfx, "could not turn vertical sync {}: {}", vsync ? "on" : "off", SDL_GetError());
  }
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max_texture_size_);
  // glViewportIndexedf takes fractional viewports and is core from OpenGL 4.1 or comes with the
  // extension. Without it, draw rounds to whole pixels.
  float_viewports_ = epoxy_gl_version() >= 41 || epoxy_has_gl_extension("GL_ARB_viewport_array");

  // The programs stay in locals until all three have built, so a failure leaves none of the
  // members set. The second build uses the same sources as the first with one extra define.
  auto quad = build_program("quad_vertex.glsl", "quad_fragment.glsl");
  if (!quad) return std::move(quad).error();
  auto easu = build_program("quad_vertex.glsl", "quad_fragment.glsl", "#define QUORIN_EASU 1");
  if (!easu) return std::move(easu).error();
  auto blit = build_program("blit_vertex.glsl", "blit_fragment.glsl");
  if (!blit) return std::move(blit).error();
  quad_program_ = std::move(*quad);
  easu_program_ = std::move(*easu);
  blit_program_ = std::move(*blit);
  bind_texture_unit(quad_program_.get());
  bind_texture_unit(easu_program_.get());
  bind_texture_unit(blit_program_.get());
  // Uniform locations are fixed once a program is linked, so looking them up here spares a search
  // by name on each blit.
  blit_boost_location_ = glGetUniformLocation(blit_program_.get(), "blit.boost");
  blit_sharpness_location_ = glGetUniformLocation(blit_program_.get(), "blit.sharpness");
  glUseProgram(0);

  clamp_sampler_ = make_sampler(GL_CLAMP_TO_EDGE);
  repeat_sampler_ = make_sampler(GL_REPEAT);

  quad_vao_ = GlVertexArray::create();
  vertex_buffer_ = GlBuffer::create();
  // The vertex array records the attribute layout together with the buffer bound at each
  // glVertexAttribPointer call. Growing or orphaning later reallocates that same buffer object, so
  // the layout stays valid; replacing the object itself would require these calls again.
  glBindVertexArray(quad_vao_.get());
  glBindBuffer(GL_ARRAY_BUFFER, vertex_buffer_.get());
  vertex_capacity_ = INITIAL_VERTEX_CAPACITY;
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertex_capacity_), nullptr, GL_DYNAMIC_DRAW);
  constexpr auto stride = static_cast<GLsizei>(sizeof(QuadVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(QuadVertex, pos)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(QuadVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(QuadVertex, color)));
  glBindVertexArray(0);
  // Stays without attributes: the core profile demands a bound vertex array for any draw, even one
  // that reads no vertex data.
  blit_vao_ = GlVertexArray::create();

  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glBlendEquation(GL_FUNC_ADD);

  resize_frame_target(width, height);
  // resize_frame_target returns no status, so a missing framebuffer is how its failure shows on
  // this first call.
  if (!frame_fbo_) return Error("the frame target could not be created");
  return {};
}

void GlBackend::resize_frame_target(uint32_t width, uint32_t height) {
  width = std::max(width, 1u);
  height = std::max(height, 1u);
  // The new texture and framebuffer are held in locals and replace the old pair only once
  // complete. On failure they are dropped, and the previous target and its size stay in use.
  GlTexture texture = GlTexture::create();
  set_single_level(texture.get());
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, static_cast<GLsizei>(width), static_cast<GLsizei>(height), 0, GL_RGBA,
               GL_UNSIGNED_BYTE, nullptr);
  GlFramebuffer fbo = GlFramebuffer::create();
  glBindFramebuffer(GL_FRAMEBUFFER, fbo.get());
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture.get(), 0);
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    log::error(Target::Gfx, "frame target {}x{} is incomplete (0x{:x}); keeping {}x{}", width, height, status,
               frame_width_, frame_height_);
    return;
  }
  // Start black, as a cleared target would be.
  glClearColor(0, 0, 0, 1);
  // The scissor test limits glClear too, and draw leaves it on with the last batch's rectangle, so
  // without this part of the new target could stay uncleared.
  glDisable(GL_SCISSOR_TEST);
  glClear(GL_COLOR_BUFFER_BIT);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  frame_texture_ = std::move(texture);
  frame_fbo_ = std::move(fbo);
  frame_width_ = width;
  frame_height_ = height;
}

bool GlBackend::upload(uint32_t slot, const PictureView& picture) {
  // The product is taken in 64 bits: 32768 x 32768 x 4 is 4294967296, which would wrap to 0 in 32
  // bits and let a wrong byte count match.
  const uint64_t expected = uint64_t{picture.width} * picture.height * 4;
  if (picture.bytes.size() != expected) {
    log::error(Target::Gfx, "picture for texture slot {} has {} bytes, not the {} of {}x{} pixels", slot,
               picture.bytes.size(), expected, picture.width, picture.height);
    // Every refusal in this method empties the slot, so a failed upload draws white and not the
    // previous picture.
    free(slot);
    return false;
  }
  // A limit of 0 or less is raised to 1, so the conversion to unsigned cannot turn a negative
  // value into a huge limit.
  const auto limit = static_cast<uint32_t>(std::max(max_texture_size_, 1));
  if (picture.width > limit || picture.height > limit) {
    log::error(Target::Gfx, "picture for texture slot {} is {}x{}, above the GPU's limit of {}", slot, picture.width,
               picture.height, limit);
    free(slot);
    return false;
  }

  // A 0 x 0 picture still needs a 1 x 1 texture; it stays transparent black.
  static constexpr std::array<uint8_t, 4> EMPTY_TEXEL{};
  const bool empty = expected == 0;
  const GLsizei w = empty ? 1 : static_cast<GLsizei>(picture.width);
  const GLsizei h = empty ? 1 : static_cast<GLsizei>(picture.height);

  // Both error checks below judge this upload alone only if nothing is left over from earlier
  // calls.
  drain_gl_errors();
  Slot& target = slots_[slot];
  const GLvoid* pixels = empty ? EMPTY_TEXEL.data() : picture.bytes.data();
  // An empty picture's storage is 1 x 1, any other's its own size.
  const bool same_storage =
      static_cast<GLsizei>(std::max(target.width, 1u)) == w && static_cast<GLsizei>(std::max(target.height, 1u)) == h;
  if (target.texture && same_storage) {
    // Rewriting storage of the same size spares the driver a fresh allocation, which costs several
    // times the copy for a face.
    glBindTexture(GL_TEXTURE_2D, target.texture.get());
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    if (const GLenum error = glGetError(); error != GL_NO_ERROR) {
      log::error(Target::Gfx, "picture for texture slot {} ({}x{}) was refused by the GPU (0x{:x})", slot,
                 picture.width, picture.height, error);
      free(slot);
      return false;
    }
    target.width = picture.width;
    target.height = picture.height;
    return true;
  }
  // The new texture enters the slot only after the GPU has accepted the pixels.
  GlTexture texture = GlTexture::create();
  set_single_level(texture.get());
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  if (const GLenum error = glGetError(); error != GL_NO_ERROR) {
    log::error(Target::Gfx, "picture for texture slot {} ({}x{}) was refused by the GPU (0x{:x})", slot, picture.width,
               picture.height, error);
    free(slot);
    return false;
  }
  target = {std::move(texture), picture.width, picture.height};
  return true;
}

void GlBackend::free(uint32_t slot) { slots_[slot] = Slot{}; }

// Reallocation discards the old contents, so vertices must be written after growing, as
// submit_frame does.
void GlBackend::grow_vertex_buffer(uint64_t capacity_bytes) {
  vertex_capacity_ = capacity_bytes;
  glBindBuffer(GL_ARRAY_BUFFER, vertex_buffer_.get());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertex_capacity_), nullptr, GL_DYNAMIC_DRAW);
}

void GlBackend::write_vertices(std::span<const QuadVertex> vertices) {
  glBindBuffer(GL_ARRAY_BUFFER, vertex_buffer_.get());
  // Orphaning lets the driver hand out fresh storage instead of waiting for the previous frame.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertex_capacity_), nullptr, GL_DYNAMIC_DRAW);
  // The vertices must fit into vertex_capacity_ bytes. The method does not check this;
  // submit_frame grows the buffer beforehand when needed.
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices.size_bytes()), vertices.data());
}

void GlBackend::begin_frame_pass() {
  glBindFramebuffer(GL_FRAMEBUFFER, frame_fbo_.get());
  // Has to precede the clear, or the last batch's scissor rectangle would confine it.
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, static_cast<GLsizei>(frame_width_), static_cast<GLsizei>(frame_height_));
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  // The blit turns blending and scissoring off, so each frame pass turns them on again.
  glEnable(GL_BLEND);
  glEnable(GL_SCISSOR_TEST);
  glBlendEquation(GL_FUNC_ADD);
  glBindVertexArray(quad_vao_.get());
  glActiveTexture(GL_TEXTURE0);
  // No real program has the name 0, so the first draw of the pass is sure to bind its own.
  bound_program_ = 0;
}

void GlBackend::draw(const Viewport& v, PipelineKey key, uint32_t slot, uint32_t first, uint32_t count) {
  // The quad pass flips y, so these top-left numbers address the frame's rows directly.
  if (float_viewports_) {
    glViewportIndexedf(0, v.x, v.y, v.w, v.h);
  } else {
    glViewport(static_cast<GLint>(std::lround(v.x)), static_cast<GLint>(std::lround(v.y)),
               static_cast<GLsizei>(std::lround(v.w)), static_cast<GLsizei>(std::lround(v.h)));
  }
  // Clipping to the viewport must not depend on the driver's guard band.
  const long x0 = std::lround(v.x), y0 = std::lround(v.y);
  // Rounds the edges and not the size, so that viewports sharing an edge meet without a gap or
  // overlap. For x = 10.4 and w = 20.4 the edges are 10 and 31, giving 21 pixels, where rounding
  // the width alone would give 20. A sliver still gets one pixel.
  const long x1 = std::max(std::lround(v.x + v.w), x0 + 1), y1 = std::max(std::lround(v.y + v.h), y0 + 1);
  glScissor(static_cast<GLint>(x0), static_cast<GLint>(y0), static_cast<GLsizei>(x1 - x0),
            static_cast<GLsizei>(y1 - y0));

  const GLuint program = key.easu ? easu_program_.get() : quad_program_.get();
  // Consecutive batches mostly differ in other state, so comparing with the cached name avoids
  // needless program switches.
  if (program != bound_program_) {
    glUseProgram(program);
    bound_program_ = program;
  }
  glBlendFunc(blend_factor(key.src), blend_factor(key.dst));

  // A slot emptied after its quads were pushed draws white like any empty slot.
  const bool filled = slot < slots_.size() && slots_[slot].texture;
  const GLuint texture = filled ? slots_[slot].texture.get() : slots_[SLOT_WHITE].texture.get();
  glBindTexture(GL_TEXTURE_2D, texture);
  glBindSampler(0, filled && slot_repeats(slot) ? repeat_sampler_.get() : clamp_sampler_.get());
  glDrawArrays(GL_TRIANGLES, static_cast<GLint>(first), static_cast<GLsizei>(count));
}

void GlBackend::capture_frame() {
  Slot& capture = slots_[SLOT_CAPTURE];
  const auto w = static_cast<GLsizei>(frame_width_), h = static_cast<GLsizei>(frame_height_);
  // A texture of the right size is reused, so storage is allocated only for the first capture,
  // after a resize, or after the slot was emptied or given another size.
  if (!capture.texture || capture.width != frame_width_ || capture.height != frame_height_) {
    GlTexture texture = GlTexture::create();
    set_single_level(texture.get());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    capture = {std::move(texture), frame_width_, frame_height_};
  }
  // glCopyTexSubImage2D reads from the read framebuffer, so the frame must be bound there. The
  // copy stays on the GPU and keeps the row order.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, frame_fbo_.get());
  glBindTexture(GL_TEXTURE_2D, capture.texture.get());
  glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, w, h);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
}

void GlBackend::blit(float boost, float sharpness) {
  int width = 0, height = 0;
  // The drawable size is in pixels and can exceed the window size on high-density displays. It may
  // also differ from the frame target's size, in which case the blit scales the frame.
  SDL_GL_GetDrawableSize(window_, &width, &height);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // The frame pass leaves scissoring and blending on; either would spoil the copy, by cutting it
  // to the last batch's rectangle or mixing it with the cleared window.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glViewport(0, 0, width, height);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glUseProgram(blit_program_.get());
  // Keeps the cached name in step with the program bound directly above.
  bound_program_ = blit_program_.get();
  glUniform1f(blit_boost_location_, boost);
  glUniform1f(blit_sharpness_location_, sharpness);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, frame_texture_.get());
  glBindSampler(0, clamp_sampler_.get());
  glBindVertexArray(blit_vao_.get());
  // One triangle of three vertices with no attribute arrays behind it, so the vertex shader has to
  // work out the positions without buffer input.
  glDrawArrays(GL_TRIANGLES, 0, 3);
}

void GlBackend::present_to_window(float boost, float sharpness) {
  blit(boost, sharpness);
  SDL_GL_SwapWindow(window_);
}

std::vector<uint8_t> GlBackend::read_frame() const {
  std::vector<uint8_t> bytes(size_t{frame_width_} * frame_height_ * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, frame_fbo_.get());
  // RGBA8 rows are multiples of 4 bytes at any width, so this alignment adds no padding and the
  // rows fill the buffer exactly.
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  // GL reads from row 0 upwards. The quad pass flips y, so row 0 holds the top of the picture and
  // the rows need no reversing.
  glReadPixels(0, 0, static_cast<GLsizei>(frame_width_), static_cast<GLsizei>(frame_height_), GL_RGBA, GL_UNSIGNED_BYTE,
               bytes.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  return bytes;
}

}  // namespace quorin::gfx
