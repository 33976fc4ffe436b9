/*
 * Makes and deletes the GL names that the owning handles hold, and turns GLSL sources into linked
 * programs. The create and destroy functions handle one name at a time and act on whichever
 * context is current. build_program compiles the vertex stage, then the fragment stage, and links
 * the two; the first failure ends the build as an Error, and the handles delete whatever exists by
 * then.
 */
#include "gfx/gl_objects.h"

#include "gfx/shader_sources.h"

#include <fmt/format.h>

#include <string>

namespace quorin::gfx {

GLuint GlTextureTraits::create() {
  GLuint id = 0;
  glGenTextures(1, &id);
  return id;
}
void GlTextureTraits::destroy(GLuint id) { glDeleteTextures(1, &id); }

GLuint GlBufferTraits::create() {
  GLuint id = 0;
  glGenBuffers(1, &id);
  return id;
}
void GlBufferTraits::destroy(GLuint id) { glDeleteBuffers(1, &id); }

GLuint GlVertexArrayTraits::create() {
  GLuint id = 0;
  glGenVertexArrays(1, &id);
  return id;
}
void GlVertexArrayTraits::destroy(GLuint id) { glDeleteVertexArrays(1, &id); }

GLuint GlFramebufferTraits::create() {
  GLuint id = 0;
  glGenFramebuffers(1, &id);
  return id;
}
void GlFramebufferTraits::destroy(GLuint id) { glDeleteFramebuffers(1, &id); }

GLuint GlSamplerTraits::create() {
  GLuint id = 0;
  glGenSamplers(1, &id);
  return id;
}
void GlSamplerTraits::destroy(GLuint id) { glDeleteSamplers(1, &id); }

GLuint GlProgramTraits::create() { return glCreateProgram(); }
void GlProgramTraits::destroy(GLuint id) { glDeleteProgram(id); }

// There is no matching create: glCreateShader needs the stage, so compile makes the name itself
// and hands it over through adopt.
void GlShaderTraits::destroy(GLuint id) { glDeleteShader(id); }

namespace {

// GL's reported length counts the closing NUL, so going through c_str() cuts it off the result.
// With no log the length is 0; the buffer still gets one zero byte and the result is an empty
// string.
std::string shader_log(GLuint shader) {
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  std::string text(static_cast<size_t>(std::max(length, 1)), '\0');
  glGetShaderInfoLog(shader, length, nullptr, text.data());
  return std::string(text.c_str());
}

std::string program_log(GLuint program) {
  GLint length = 0;
  glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
  std::string text(static_cast<size_t>(std::max(length, 1)), '\0');
  glGetProgramInfoLog(program, length, nullptr, text.data());
  return std::string(text.c_str());
}

// GLSL wants #version ahead of everything else, so `defines` come right after it and can steer
// both common.glsl and the file.
Result<GlShader> compile(GLenum stage, std::string_view file, std::string_view defines) {
  const auto common = shader_source("common.glsl");
  const auto body = shader_source(file);
  if (!common || !body) return Error(fmt::format("shader {} is not built in", file));

  // The #line keeps the driver's line numbers pointing into the file itself.
  const std::string source = fmt::format("#version 330 core\n{}\n{}\n#line 1\n{}", defines, *common, *body);
  GlShader shader = GlShader::adopt(glCreateShader(stage));
  const char* text = source.c_str();
  glShaderSource(shader.get(), 1, &text, nullptr);
  glCompileShader(shader.get());
  GLint ok = GL_FALSE;
  glGetShaderiv(shader.get(), GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) return Error(fmt::format("shader {} does not compile", file)).with_cause(shader_log(shader.get()));
  return shader;
}

}  // namespace

Result<GlProgram> build_program(std::string_view vertex_file, std::string_view fragment_file,
                                std::string_view defines) {
  auto vertex = compile(GL_VERTEX_SHADER, vertex_file, defines);
  if (!vertex) return std::move(vertex).error();
  auto fragment = compile(GL_FRAGMENT_SHADER, fragment_file, defines);
  if (!fragment) return std::move(fragment).error();

  GlProgram program = GlProgram::create();
  glAttachShader(program.get(), vertex->get());
  glAttachShader(program.get(), fragment->get());
  glLinkProgram(program.get());
  GLint ok = GL_FALSE;
  glGetProgramiv(program.get(), GL_LINK_STATUS, &ok);
  // A deleted shader lives on while it is attached to a program. Detaching here, before the link
  // result is looked at, lets both shaders go with their handles on success and on failure alike.
  glDetachShader(program.get(), vertex->get());
  glDetachShader(program.get(), fragment->get());
  if (ok != GL_TRUE) {
    return Error(fmt::format("shader program {} + {} does not link", vertex_file, fragment_file))
        .with_cause(program_log(program.get()));
  }
  return program;
}

}  // namespace quorin::gfx
