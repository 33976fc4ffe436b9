/*
 * Encodes RGBA8 pixels to PNG in memory through libpng, and writes the result to disk only once it
 * is complete. encode_png checks the sizes and owns a sink, encode_rows drives libpng, and the
 * callbacks put the output or the error message into that sink.
 */
#include "gfx/png_writer.h"

#include "base/file_io.h"

#include <fmt/format.h>
#include <png.h>

#include <csetjmp>
#include <memory>

namespace quorin::gfx {

namespace {

// Registered with libpng as both the write and the error pointer, so every callback finds it.
struct PngSink {
  std::string bytes;
  std::string error;
};

void on_write(png_structp png, png_bytep data, png_size_t length) {
  auto* sink = static_cast<PngSink*>(png_get_io_ptr(png));
  sink->bytes.append(reinterpret_cast<const char*>(data), length);
}

void on_flush(png_structp) {}

// libpng does not allow an error handler to return, so this jumps back to the setjmp in
// encode_rows.
void on_error(png_structp png, png_const_charp message) {
  auto* sink = static_cast<PngSink*>(png_get_error_ptr(png));
  sink->error = message;
  png_longjmp(png, 1);
}

void on_warning(png_structp, png_const_charp) {}

// Kept apart from anything with a destructor: longjmp skips them.
bool encode_rows(PngSink* sink, const uint8_t* rgba, uint32_t width, uint32_t height) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, sink, on_error, on_warning);
  if (png == nullptr) {
    sink->error = "out of memory";
    return false;
  }
  png_infop info = png_create_info_struct(png);
  // An error in any later libpng call comes back here with a nonzero value. A message from
  // on_error is kept; the default covers a failed allocation that left none.
  if (info == nullptr || setjmp(png_jmpbuf(png)) != 0) {
    if (sink->error.empty()) sink->error = "out of memory";
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, sink, on_write, on_flush);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (uint32_t y = 0; y < height; ++y) png_write_row(png, rgba + size_t{y} * width * 4);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

Result<std::string> encode_png(std::span<const uint8_t> rgba, uint32_t width, uint32_t height) {
  // Widened before multiplying: 65536 x 65536 x 4 would wrap to 0 in 32 bits.
  const uint64_t expected = uint64_t{width} * height * 4;
  if (width == 0 || height == 0 || rgba.size() != expected) {
    return Error(fmt::format("cannot encode a {}x{} picture from {} bytes", width, height, rgba.size()));
  }
  // The sink belongs to this function, outside the frame that longjmp leaves, so its strings are
  // still destroyed normally.
  auto sink = std::make_unique<PngSink>();
  if (!encode_rows(sink.get(), rgba.data(), width, height)) return Error("PNG encoding failed").with_cause(sink->error);
  return std::move(sink->bytes);
}

Status write_png(const std::filesystem::path& path, std::span<const uint8_t> rgba, uint32_t width, uint32_t height) {
  auto encoded = encode_png(rgba, width, height);
  if (!encoded) return std::move(encoded).error().context(fmt::format("write {}", path.string()));
  return write_file_atomically(path, *encoded);
}

}  // namespace quorin::gfx
