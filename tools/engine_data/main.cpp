// quorin_engine_data: writes the interface pictures of the engine's archive quorin.res.
//   quorin_engine_data FONT_DIR OUT_DIR
// FONT_DIR holds the DejaVu fonts (Debian's fonts-dejavu-core).
#include "base/file_io.h"
#include "engine_data/interface_pictures.h"
#include "picture_writer/picture_writer.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace pw = quorin::picture_writer;
using quorin::engine_data::Canvas;

// Failure is printed here and returned as false, so callers can chain writes without handling the
// message again. The view only borrows the bytes, which must outlive the call.
bool write(const fs::path& path, const std::vector<uint8_t>& bytes) {
  const std::string_view view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (auto written = quorin::write_file_atomically(path, view); !written) {
    std::fprintf(stderr, "quorin_engine_data: %s\n", written.error().full().c_str());
    return false;
  }
  return true;
}

// The final true sets the top-left origin bit, matching the top-to-bottom order of the picture's
// rows.
bool write_tga(const fs::path& path, const Canvas& canvas, pw::TgaType type, uint8_t bits) {
  return write(path, pw::encode_tga(canvas.to_picture(), {type, bits, true}));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: quorin_engine_data FONT_DIR OUT_DIR\n");
    return 2;
  }
  const fs::path fonts(argv[1]), out(argv[2]);
  auto mono = quorin::engine_data::FontFace::open(fonts / "DejaVuSansMono-Bold.ttf");
  auto sans = quorin::engine_data::FontFace::open(fonts / "DejaVuSans-Bold.ttf");
  // Both fonts are checked before any output is made, so a missing font leaves the output
  // directory untouched.
  for (const auto* face : {&mono, &sans}) {
    if (!*face) {
      std::fprintf(stderr, "quorin_engine_data: %s\n", face->error().full().c_str());
      return 1;
    }
  }
  // This overload reports failure through ec instead of throwing, and a directory that already
  // exists is not an error.
  std::error_code ec;
  fs::create_directories(out, ec);

  using pw::TgaType;
  using namespace quorin::engine_data;
  auto black = pw::encode_jpeg(make_black().to_picture(), {90, false});
  // The && chain stops at the first failure: later pictures are neither drawn nor written, while
  // files already written stay. The JPEG result is tested before it is dereferenced. Pictures that
  // need alpha use 32 bits; the opaque logo and rain use 24.
  const bool ok = write_tga(out / "font_def.tga", make_font_sheet(*mono), TgaType::RleColour, 32) &&
                  write_tga(out / "cursor_def.tga", make_cursor(), TgaType::RleColour, 32) &&
                  write_tga(out / "wait_def.tga", make_wait_cursor(), TgaType::RleColour, 32) &&
                  write_tga(out / "qr_logo.tga", make_logo(*sans), TgaType::RleColour, 24) &&
                  write_tga(out / "clouds1.tga", make_clouds(11, 4, 0.55f), TgaType::Raw, 32) &&
                  write_tga(out / "clouds2.tga", make_clouds(23, 8, 0.4f), TgaType::Raw, 32) &&
                  write_tga(out / "rain_def.tga", make_rain(), TgaType::Raw, 24) &&
                  write_tga(out / "gradient.tga", make_gradient(), TgaType::Raw, 32) && black &&
                  write(out / "black.jpg", *black);
  return ok ? 0 : 1;
}
