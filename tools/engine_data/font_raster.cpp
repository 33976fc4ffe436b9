/*
 * Opens a font with FreeType and turns single characters into coverage bitmaps with their
 * placement and advance. One library and one face live as long as the FontFace. Rendering changes
 * the face even though the methods are const, so threads must not share one.
 */
#include "engine_data/font_raster.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstring>

namespace quorin::engine_data {

struct FontFace::Impl {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  // The face belongs to the library and goes first. Either may be null when opening failed.
  ~Impl() {
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }
};

FontFace::FontFace(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
FontFace::FontFace(FontFace&&) noexcept = default;
FontFace& FontFace::operator=(FontFace&&) noexcept = default;
// Defaulted here because unique_ptr needs the complete Impl to delete it.
FontFace::~FontFace() = default;

Result<FontFace> FontFace::open(const std::filesystem::path& path) {
  auto impl = std::make_unique<Impl>();
  const auto fail = [&](FT_Error code) {
    return Error("open font " + path.string()).with_cause("FreeType error " + std::to_string(code));
  };
  if (FT_Error e = FT_Init_FreeType(&impl->library)) return fail(e);
  if (FT_Error e = FT_New_Face(impl->library, path.c_str(), 0, &impl->face)) return fail(e);
  return FontFace(std::move(impl));
}

std::optional<GlyphBitmap> FontFace::render(char32_t code, uint32_t pixel_size) const {
  FT_Face face = impl_->face;
  const FT_UInt index = FT_Get_Char_Index(face, code);
  // Index 0 means the font has no such character.
  if (index == 0) return std::nullopt;
  if (FT_Set_Pixel_Sizes(face, 0, pixel_size) != 0) return std::nullopt;
  if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0) return std::nullopt;
  if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) return std::nullopt;
  const FT_Bitmap& bitmap = face->glyph->bitmap;
  GlyphBitmap out;
  out.width = static_cast<int>(bitmap.width);
  out.rows = static_cast<int>(bitmap.rows);
  out.left = face->glyph->bitmap_left;
  out.top = face->glyph->bitmap_top;
  // FreeType gives the advance in 1/64 pixel.
  out.advance = static_cast<float>(face->glyph->advance.x) / 64.0f;
  out.coverage.resize(size_t(out.width) * size_t(out.rows));
  for (int r = 0; r < out.rows; ++r) {
    // Copied row by row, as pitch may exceed the width.
    std::memcpy(out.coverage.data() + size_t(r) * size_t(out.width), bitmap.buffer + ptrdiff_t(r) * bitmap.pitch,
                size_t(out.width));
  }
  return out;
}

float FontFace::measure(const std::u32string& text, uint32_t pixel_size) const {
  float total = 0;
  for (char32_t c : text) {
    // Characters that cannot be rendered add nothing, and no kerning is applied.
    if (auto g = render(c, pixel_size)) total += g->advance;
  }
  return total;
}

}  // namespace quorin::engine_data
