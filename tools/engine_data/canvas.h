// A float RGBA canvas with straight alpha, and the few drawing steps the procedural pictures share.
#pragma once

#include "picture_writer/picture_writer.h"

#include <cstdint>
#include <vector>

namespace quorin::engine_data {

struct Rgba {
  float r = 0, g = 0, b = 0, a = 1;
};

inline float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
float smoothstep(float edge0, float edge1, float x);
Rgba mix(const Rgba& a, const Rgba& b, float t);
Rgba scaled(const Rgba& c, float k);  // colour times k, alpha kept

class Canvas {
 public:
  Canvas(uint32_t width, uint32_t height, Rgba fill = {0, 0, 0, 0});

  uint32_t width() const { return width_; }
  uint32_t height() const { return height_; }
  Rgba at(uint32_t x, uint32_t y) const;
  void set(uint32_t x, uint32_t y, const Rgba& c);

  // Lays `c` over the pixel with coverage k in 0..1 ("over" with straight alpha); pixels outside
  // the canvas are skipped, so shapes may run off the edge.
  void blend(int x, int y, const Rgba& c, float k);

  // Axis-aligned rectangle with fractional edges covered in proportion.
  void fill_rect(float x0, float y0, float x1, float y1, const Rgba& c);

  // Rounded to 8 bits per channel.
  picture_writer::RgbaPicture to_picture() const;

 private:
  uint32_t width_, height_;
  std::vector<Rgba> pixels_;
};

// Smooth value noise that wraps every `size` pixels on both axes, so the picture it fills tiles
// without a seam. Values lie in 0..1.
class TileNoise {
 public:
  // base_period: lattice cells across the tile for the first octave; each octave doubles it.
  TileNoise(uint32_t seed, uint32_t size, uint32_t base_period, int octaves, float persistence = 0.5f);

  uint32_t size() const { return size_; }
  float at(uint32_t x, uint32_t y) const { return values_[(y % size_) * size_ + (x % size_)]; }
  // Bilinear lookup in tile pixels; any coordinate wraps.
  float sample(float x, float y) const;

 private:
  uint32_t size_;
  std::vector<float> values_;
};

// A stable pseudo-random number in 0..1 from a few integers.
float hash01(uint32_t a, uint32_t b, uint32_t c);

}  // namespace quorin::engine_data
