// The interface pictures the engine loads from quorin.res, drawn procedurally.
//
// Layout the engine's drawing code relies on:
//   font_def.tga   512 x 512, a 16 x 16 grid of 32-pixel cells; byte b sits in column b % 16 and
//                  row b / 16, row 0 at the top. Text is drawn 16 x 16 units per cell and 10 units
//                  apart, so each glyph is centred on the middle of its advance (10 px = 5 units
//                  from the cell's left); fit_font picks em and baseline (DejaVu Sans Mono Bold:
//                  em 24 px, baseline 24 px = 12 units down). Light grey glyphs (FONT_INK)
//                  with a dark halo, straight alpha: colour tints the glyph, the halo stays dark.
//   cursor_def.tga 64 x 64, a ring whose centre is the hot spot (24, 24).
//   wait_def.tga   64 x 64, an hourglass centred on (32, 32).
//   qr_logo.tga    1024 x 640 opaque, light on black (it is added onto the black frame).
//   clouds1/2.tga  512 x 512, white with alpha as density; tiles seamlessly on both axes.
//   rain_def.tga   256 x 256 opaque grey with light streaks along y; tiles on both axes.
//   gradient.tga   8 x 256, white with alpha rising from 0 high in the sky to 1 below the horizon.
//   black.jpg      1024 x 640 black, the size of the scene area.
#pragma once

#include "engine_data/canvas.h"
#include "engine_data/font_raster.h"

#include <cstdint>
#include <optional>

namespace quorin::engine_data {

inline constexpr uint32_t FONT_GRID = 16;
inline constexpr uint32_t FONT_CELL = 32;          // pixels; the engine draws a cell 16 units wide
inline constexpr uint32_t FONT_MAX_EM = 26;        // pixels
inline constexpr int FONT_PAD = 2;                 // pixels kept clear above and below: border and halo
inline constexpr float FONT_GLYPH_CENTRE = 10.0f;  // pixels: the middle of the 10-unit advance
inline constexpr float FONT_INK = 0.8f;            // glyph grey: a hovered row adds cyan on top

struct FontMetrics {
  uint32_t em;   // pixels
  int baseline;  // pixels from the cell's top
};
// The largest em up to FONT_MAX_EM at which every glyph fits its cell, and the baseline for it.
FontMetrics fit_font(const FontFace& font);

inline constexpr uint32_t CURSOR_SIZE = 64;
inline constexpr float CURSOR_HOT_SPOT = 24.0f;  // the default pointer is drawn 24 units up-left
inline constexpr float WAIT_CENTRE = 32.0f;      // every other pointer is drawn 32 units up-left

// The character the font shows for a game byte: Latin-1, except that 0x80..0x9F (control codes
// in Latin-1) show the Windows-1252 punctuation that game texts written on Windows carry there.
// None for bytes with nothing to show.
std::optional<char32_t> font_character(uint8_t byte);

Canvas make_font_sheet(const FontFace& font, bool halo = true);
Canvas make_cursor();
Canvas make_wait_cursor();
Canvas make_logo(const FontFace& lettering);
Canvas make_clouds(uint32_t seed, uint32_t base_period, float cover);
Canvas make_rain();
Canvas make_gradient();
Canvas make_black();

}  // namespace quorin::engine_data
