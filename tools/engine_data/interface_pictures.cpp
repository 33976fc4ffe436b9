/*
 * Draws each interface picture into a Canvas in memory, using only constants, hashes, noise and
 * glyph coverage, so the same fonts and arguments give the same pixels. The lettered pictures pass
 * through put_glyph, which turns FreeType coverage into blended colour; the font sheet first asks
 * fit_font for one em and baseline shared by all its cells. The pointers are built from inside
 * tests given to paint, with underlay_outline adding the dark edge. Clouds, rain and the gradient
 * are computed directly from pixel coordinates. No state is kept between calls.
 */
#include "engine_data/interface_pictures.h"

#include "engine_data/shapes.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace quorin::engine_data {
namespace {

constexpr Rgba WHITE{1, 1, 1, 1};
constexpr Rgba HALO{0, 0, 0, 0.75f};
constexpr Rgba INK{FONT_INK, FONT_INK, FONT_INK, 1};

// Windows-1252 at 0x80..0x9F; 0 where that code page leaves a hole.
constexpr std::array<char32_t, 32> CP1252_HIGH = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                                  0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Copies a glyph's coverage into a canvas of white with that alpha, pen at (pen_x, baseline).
void put_glyph(Canvas& canvas, const GlyphBitmap& glyph, float pen_x, int baseline, const Rgba& colour) {
  // The glyph's top counts upward while canvas rows count downward, hence the subtraction: with
  // baseline 24 and top 18 the first row lands on row 6. The pen is rounded to a whole pixel
  // because the coverage was rendered for whole pixels.
  const int x0 = int(std::lround(pen_x)) + glyph.left, y0 = baseline - glyph.top;
  for (int r = 0; r < glyph.rows; ++r) {
    for (int c = 0; c < glyph.width; ++c) {
      const uint8_t k = glyph.coverage[size_t(r) * size_t(glyph.width) + size_t(c)];
      if (k) canvas.blend(x0 + c, y0 + r, colour, float(k) / 255.0f);
    }
  }
}

}  // namespace

// Bytes up to 0x20, 0x7F and 0xA0 give none. Byte 0x80 maps through the table to U+20AC, 0x81
// meets a zero entry and gives none, and 0xE9 passes through as U+00E9.
std::optional<char32_t> font_character(uint8_t byte) {
  if (byte < 0x21 || byte == 0x7F || byte == 0xA0) return std::nullopt;
  if (byte >= 0x80 && byte < 0xA0) {
    const char32_t c = CP1252_HIGH[byte - 0x80];
    return c ? std::optional<char32_t>(c) : std::nullopt;
  }
  return char32_t(byte);
}

FontMetrics fit_font(const FontFace& font) {
  // The tallest marks (accented capitals, brackets) and the deepest descenders must fit the cell
  // with their halo and the blank border, so the em shrinks until the whole set does.
  for (uint32_t em = FONT_MAX_EM; em > 8; --em) {
    // The two extents are gathered separately because the tallest and the deepest glyph are
    // usually different characters, yet all share one baseline. Starting from zero keeps the
    // baseline itself inside the measured span.
    int above = 0, below = 0;
    for (uint32_t b = 0; b < 256; ++b) {
      const auto character = font_character(uint8_t(b));
      const auto glyph = character ? font.render(*character, em) : std::nullopt;
      if (!glyph || glyph->rows == 0) continue;
      above = std::max(above, glyph->top);
      below = std::max(below, glyph->rows - glyph->top);
    }
    // The baseline puts the tallest glyph's first row at FONT_PAD. With above 22 and below 6, 22 +
    // 6 + 4 = 32 just fits and the baseline is 24; one more row of descender would move the search
    // to the next smaller em.
    if (above + below + 2 * FONT_PAD <= int(FONT_CELL)) return {em, FONT_PAD + above};
  }
  // Reached when no em from FONT_MAX_EM down to 9 fits; em 8 is returned without being measured,
  // with the baseline at mid-cell, 16.
  return {8, int(FONT_CELL) / 2};
}

Canvas make_font_sheet(const FontFace& font, bool halo) {
  const FontMetrics metrics = fit_font(font);
  Canvas sheet(FONT_GRID * FONT_CELL, FONT_GRID * FONT_CELL);
  for (uint32_t b = 0; b < 256; ++b) {
    const auto character = font_character(uint8_t(b));
    if (!character) continue;
    const auto glyph = font.render(*character, metrics.em);
    if (!glyph) continue;
    // Each glyph gets its own canvas, so neither a wide glyph nor its halo can spill into a
    // neighbour. Half the advance is taken off the centre: an advance of 14 puts the pen at 10 - 7
    // = 3.
    Canvas cell(FONT_CELL, FONT_CELL);
    put_glyph(cell, *glyph, FONT_GLYPH_CENTRE - glyph->advance / 2, metrics.baseline, INK);
    if (halo) underlay_outline(cell, 1.5f, HALO);
    // A blank border keeps linear filtering from pulling in the neighbouring cells.
    const uint32_t left = (b % FONT_GRID) * FONT_CELL, top = (b / FONT_GRID) * FONT_CELL;
    // Copying only columns and rows 1 to 30 cuts off whatever reaches the cell's edge. Byte 0x41
    // is 65, so its cell is column 1, row 4, starting at pixel (32, 128).
    for (uint32_t y = 1; y + 1 < FONT_CELL; ++y) {
      for (uint32_t x = 1; x + 1 < FONT_CELL; ++x) sheet.set(left + x, top + y, cell.at(x, y));
    }
  }
  return sheet;
}

Canvas make_cursor() {
  Canvas c(CURSOR_SIZE, CURSOR_SIZE);
  const float h = CURSOR_HOT_SPOT;
  paint(c, WHITE, 0, 0, 64, 64, [h](float x, float y) {
    // Distance from the hot spot selects a ring 3 pixels thick and a central dot of radius 2.
    // Moving the hot spot constant moves both together.
    const float d = length(x - h, y - h);
    return (d >= 7.5f && d <= 10.5f) || d <= 2.0f;
  });
  underlay_outline(c, 1.5f, HALO);
  return c;
}

Canvas make_wait_cursor() {
  Canvas c(CURSOR_SIZE, CURSOR_SIZE);
  const float m = WAIT_CENTRE;
  const Rgba sand{0.95f, 0.78f, 0.42f, 1};
  // Two caps and a glass of two triangles meeting at the centre.
  auto glass = [m](float x, float y, float inset) {
    const float dy = std::fabs(y - m);
    return dy <= 16 - inset && std::fabs(x - m) <= 1.5f + dy * 0.7f - inset;
  };
  paint(c, WHITE, 0, 0, 64, 64, [&](float x, float y) {
    const bool cap = std::fabs(x - m) <= 13 && std::fabs(y - m) >= 16 && std::fabs(y - m) <= 19;
    return cap || glass(x, y, 0);
  });
  underlay_outline(c, 1.5f, HALO);
  paint(c, Rgba{0.62f, 0.68f, 0.76f, 1}, 0, 0, 64, 64, [&](float x, float y) { return glass(x, y, 2.0f); });
  // Sand goes on last, over the glass fill. It covers the 9 pixels above the waist and the lower
  // bulb from 8 pixels below it, with a stream 2 pixels wide joining them.
  paint(c, sand, 0, 0, 64, 64, [&](float x, float y) {
    return glass(x, y, 2.0f) && ((y < m && y > m - 9) || (y > m + 8) || std::fabs(x - m) < 1.0f);
  });
  return c;
}

Canvas make_logo(const FontFace& lettering) {
  constexpr uint32_t W = 1024, H = 640;
  const std::u32string word = U"quorin";
  constexpr uint32_t size = 168;
  std::vector<float> mask(size_t{W} * H, 0.0f);
  // Starting at half the leftover width centres the word; a character the font lacks is skipped
  // without moving the pen.
  float pen = (float(W) - lettering.measure(word, size)) / 2;
  Canvas text(W, H);
  for (char32_t c : word) {
    auto glyph = lettering.render(c, size);
    if (!glyph) continue;
    put_glyph(text, *glyph, pen, 360, WHITE);
    pen += glyph->advance;
  }
  for (uint32_t y = 0; y < H; ++y) {
    for (uint32_t x = 0; x < W; ++x) mask[size_t{y} * W + x] = text.at(x, y).a;
  }
  // The blur works in place, so it gets a copy; the sharp mask is still needed for the letters
  // themselves.
  std::vector<float> glow = mask;
  blur(glow, W, H, 14);

  Canvas logo(W, H, {0, 0, 0, 1});
  const Rgba ring_colour{0.18f, 0.42f, 0.52f, 1};
  for (uint32_t y = 0; y < H; ++y) {
    for (uint32_t x = 0; x < W; ++x) {
      const float g = std::min(1.0f, glow[size_t{y} * W + x] * 1.6f);
      const float k = mask[size_t{y} * W + x];
      // A thin ring behind the word, fading out where the letters cross it.
      const float d = std::fabs(length(float(x) - 512.0f, float(y) - 312.0f) - 236.0f);
      // The ring is at full strength within half a pixel of radius 236 and gone at 1.5 pixels. The
      // glow reaches 1 where the blurred mask is 0.625 or more, and there the ring vanishes.
      const float ring = clamp01(1.5f - d) * (1 - g);
      Rgba p{0.10f * g + ring * ring_colour.r, 0.45f * g + ring * ring_colour.g, 0.60f * g + ring * ring_colour.b, 1};
      p = mix(p, Rgba{0.93f, 0.97f, 1.0f, 1}, k);
      logo.set(x, y, p);
    }
  }
  return logo;
}

Canvas make_clouds(uint32_t seed, uint32_t base_period, float cover) {
  constexpr uint32_t S = 512;
  const TileNoise shape(seed, S, base_period, 6);
  const TileNoise shade(seed + 7, S, base_period * 2, 3);
  Canvas c(S, S);
  for (uint32_t y = 0; y < S; ++y) {
    for (uint32_t x = 0; x < S; ++x) {
      // A larger cover lowers the noise level at which cloud begins: 0.55 ramps density between
      // 0.45 and 0.75, while 0.4 ramps it between 0.6 and 0.9.
      const float density = smoothstep(1.0f - cover, 1.0f - cover + 0.3f, shape.at(x, y));
      const float light = 0.8f + 0.2f * shade.at(x, y);
      c.set(x, y, {light, light, std::min(1.0f, light + 0.03f), density});
    }
  }
  return c;
}

Canvas make_rain() {
  constexpr uint32_t S = 256;
  Canvas c(S, S, {0.30f, 0.32f, 0.36f, 1});
  for (uint32_t i = 0; i < 170; ++i) {
    // The second hash argument separates the four values drawn for a streak: column, start, length
    // and brightness.
    const float x = hash01(i, 1, 77) * S, top = hash01(i, 2, 77) * S;
    const float len = 18 + hash01(i, 3, 77) * 40, bright = 0.45f + hash01(i, 4, 77) * 0.45f;
    const Rgba streak{bright, bright, std::min(1.0f, bright + 0.05f), 1};
    const int xi = int(std::floor(x));
    const float frac = x - float(xi);
    for (int y = 0; y < int(len); ++y) {
      const float along = std::sin(float(M_PI) * float(y) / len);  // fades in and out
      // Wrapping rows and columns by S lets a streak leave one edge and continue at the opposite
      // one, which keeps the tile seamless.
      const uint32_t py = uint32_t(int(top) + y) % S;
      // The fractional column is shared between two neighbours: x = 10.3 gives column 10 a weight
      // of 0.7 and column 11 a weight of 0.3.
      c.blend(int(uint32_t(xi) % S), int(py), streak, (1 - frac) * along);
      c.blend(int(uint32_t(xi + 1) % S), int(py), streak, frac * along);
    }
  }
  return c;
}

Canvas make_gradient() {
  constexpr uint32_t W = 8, H = 256;
  Canvas c(W, H);
  for (uint32_t y = 0; y < H; ++y) {
    // Sampled at the row's centre, rows 0 to 71 stay transparent and rows 200 to 255 are opaque,
    // with the ramp between them.
    const float v = (float(y) + 0.5f) / H;
    const float a = v >= 0.78f ? 1.0f : smoothstep(0.28f, 0.78f, v);
    for (uint32_t x = 0; x < W; ++x) c.set(x, y, {1, 1, 1, a});
  }
  return c;
}

Canvas make_black() { return Canvas(1024, 640, {0, 0, 0, 1}); }

}  // namespace quorin::engine_data
