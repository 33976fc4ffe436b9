// Owning handles for the GL objects and the GL context. Each deletes its object when it goes, so it
// must go while its context is current: owners declare the context first.
#pragma once

#include "base/error.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <string_view>
#include <utility>

namespace quorin::gfx {

template <class Traits>
class GlObject {
 public:
  GlObject() = default;
  static GlObject create() { return GlObject(Traits::create()); }
  static GlObject adopt(GLuint id) { return GlObject(id); }
  GlObject(GlObject&& other) noexcept : id_(std::exchange(other.id_, 0)) {}
  GlObject& operator=(GlObject&& other) noexcept {
    if (this != &other) {
      reset();
      id_ = std::exchange(other.id_, 0);
    }
    return *this;
  }
  GlObject(const GlObject&) = delete;
  GlObject& operator=(const GlObject&) = delete;
  ~GlObject() { reset(); }

  GLuint get() const { return id_; }
  explicit operator bool() const { return id_ != 0; }
  void reset() {
    if (id_ != 0) Traits::destroy(id_);
    id_ = 0;
  }

 private:
  explicit GlObject(GLuint id) : id_(id) {}
  GLuint id_ = 0;
};

struct GlTextureTraits {
  static GLuint create();
  static void destroy(GLuint id);
};
struct GlBufferTraits {
  static GLuint create();
  static void destroy(GLuint id);
};
struct GlVertexArrayTraits {
  static GLuint create();
  static void destroy(GLuint id);
};
struct GlFramebufferTraits {
  static GLuint create();
  static void destroy(GLuint id);
};
struct GlSamplerTraits {
  static GLuint create();
  static void destroy(GLuint id);
};
struct GlProgramTraits {
  static GLuint create();
  static void destroy(GLuint id);
};
struct GlShaderTraits {
  static void destroy(GLuint id);
};

using GlTexture = GlObject<GlTextureTraits>;
using GlBuffer = GlObject<GlBufferTraits>;
using GlVertexArray = GlObject<GlVertexArrayTraits>;
using GlFramebuffer = GlObject<GlFramebufferTraits>;
using GlSampler = GlObject<GlSamplerTraits>;
using GlProgram = GlObject<GlProgramTraits>;
using GlShader = GlObject<GlShaderTraits>;

class GlContext {
 public:
  GlContext() = default;
  explicit GlContext(SDL_GLContext context) : context_(context) {}
  GlContext(GlContext&& other) noexcept : context_(std::exchange(other.context_, nullptr)) {}
  GlContext& operator=(GlContext&& other) noexcept {
    if (this != &other) {
      reset();
      context_ = std::exchange(other.context_, nullptr);
    }
    return *this;
  }
  GlContext(const GlContext&) = delete;
  GlContext& operator=(const GlContext&) = delete;
  ~GlContext() { reset(); }

  SDL_GLContext get() const { return context_; }
  void reset() {
    if (context_ != nullptr) SDL_GL_DeleteContext(context_);
    context_ = nullptr;
  }

 private:
  SDL_GLContext context_ = nullptr;
};

// Builds a program from two files of shaders/, each compiled as "#version 330 core", `defines`,
// common.glsl and the file. A compile or link failure carries the driver's log.
Result<GlProgram> build_program(std::string_view vertex_file, std::string_view fragment_file,
                                std::string_view defines = {});

}  // namespace quorin::gfx
