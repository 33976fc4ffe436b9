/*
 * Draws pictures in floating point and converts them to 8-bit RGBA at the end. Shapes are laid
 * over the stored pixels by coverage, and colour channels are clamped only in that final
 * conversion. The noise hashes lattice points and interpolates between them, so the same seed
 * gives the same tile.
 */
#include "engine_data/canvas.h"

#include <cmath>

namespace quorin::engine_data {

float smoothstep(float edge0, float edge1, float x) {
  // The edges must differ, or this divides by zero. With edges 0 and 10, x = 2.5 gives t = 0.25
  // and a result of 0.156.
  const float t = clamp01((x - edge0) / (edge1 - edge0));
  return t * t * (3 - 2 * t);
}

Rgba mix(const Rgba& a, const Rgba& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Rgba scaled(const Rgba& c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

Canvas::Canvas(uint32_t width, uint32_t height, Rgba fill)
    : width_(width), height_(height), pixels_(size_t{width} * height, fill) {}

// Pixels are stored row by row. Neither this nor set checks its coordinates, so they must lie
// inside the canvas.
Rgba Canvas::at(uint32_t x, uint32_t y) const { return pixels_[size_t{y} * width_ + x]; }

void Canvas::set(uint32_t x, uint32_t y, const Rgba& c) { pixels_[size_t{y} * width_ + x] = c; }

void Canvas::blend(int x, int y, const Rgba& c, float k) {
  if (x < 0 || y < 0 || x >= static_cast<int>(width_) || y >= static_cast<int>(height_)) return;
  const float sa = clamp01(c.a * k);
  if (sa <= 0) return;
  Rgba& d = pixels_[size_t(y) * width_ + size_t(x)];
  const float out_a = sa + d.a * (1 - sa);
  if (out_a <= 0) return;
  const float dw = d.a * (1 - sa);
  // Dividing by the new alpha keeps the colour straight: white at half coverage over a clear pixel
  // stays white with alpha 0.5.
  d = {(c.r * sa + d.r * dw) / out_a, (c.g * sa + d.g * dw) / out_a, (c.b * sa + d.b * dw) / out_a, out_a};
}

void Canvas::fill_rect(float x0, float y0, float x1, float y1, const Rgba& c) {
  for (int y = static_cast<int>(std::floor(y0)); y < static_cast<int>(std::ceil(y1)); ++y) {
    const float ky = std::fmin(y + 1.0f, y1) - std::fmax(float(y), y0);
    for (int x = static_cast<int>(std::floor(x0)); x < static_cast<int>(std::ceil(x1)); ++x) {
      // Overlap of this column with the rectangle: from 1.25 to 2.5, column 1 gets 0.75 and column
      // 2 gets 0.5.
      const float kx = std::fmin(x + 1.0f, x1) - std::fmax(float(x), x0);
      blend(x, y, c, kx * ky);
    }
  }
}

picture_writer::RgbaPicture Canvas::to_picture() const {
  picture_writer::RgbaPicture out;
  out.width = width_;
  out.height = height_;
  out.rgba.reserve(pixels_.size() * 4);
  auto q = [](float v) { return static_cast<uint8_t>(std::lround(clamp01(v) * 255.0f)); };
  for (const Rgba& p : pixels_) {
    out.rgba.push_back(q(p.r));
    out.rgba.push_back(q(p.g));
    out.rgba.push_back(q(p.b));
    out.rgba.push_back(q(p.a));
  }
  return out;
}

float hash01(uint32_t a, uint32_t b, uint32_t c) {
  uint32_t h = a * 0x8da6b343u ^ b * 0xd8163841u ^ c * 0xcb1ab31fu;
  h ^= h >> 16;
  h *= 0x7feb352du;
  h ^= h >> 15;
  h *= 0x846ca68bu;
  h ^= h >> 16;
  // 24 bits fit a float exactly, and both 0 and 1 can occur.
  return static_cast<float>(h & 0xffffffu) / float(0xffffff);
}

TileNoise::TileNoise(uint32_t seed, uint32_t size, uint32_t base_period, int octaves, float persistence)
    : size_(size), values_(size_t{size} * size, 0.0f) {
  float amplitude = 1, total = 0;
  uint32_t period = base_period;
  // Stops early once cells would be smaller than a pixel. At least one octave must run, or total
  // stays 0 for the division below.
  for (int o = 0; o < octaves && period <= size; ++o, period *= 2, amplitude *= persistence) {
    total += amplitude;
    const float cell = float(size) / float(period);
    for (uint32_t y = 0; y < size; ++y) {
      const float fy = float(y) / cell;
      // The last cell takes point 0 as its far corner, which makes the tile seamless.
      const uint32_t y0 = uint32_t(fy) % period, y1 = (y0 + 1) % period;
      float ty = fy - std::floor(fy);
      // This curve is flat at both ends, so cell borders do not show.
      ty = ty * ty * ty * (ty * (ty * 6 - 15) + 10);
      for (uint32_t x = 0; x < size; ++x) {
        const float fx = float(x) / cell;
        const uint32_t x0 = uint32_t(fx) % period, x1 = (x0 + 1) % period;
        float tx = fx - std::floor(fx);
        tx = tx * tx * tx * (tx * (tx * 6 - 15) + 10);
        const uint32_t salt = seed * 131u + uint32_t(o);
        const float a = hash01(x0, y0, salt), b = hash01(x1, y0, salt);
        const float c = hash01(x0, y1, salt), d = hash01(x1, y1, salt);
        const float top = a + (b - a) * tx, bottom = c + (d - c) * tx;
        values_[size_t{y} * size + x] += amplitude * (top + (bottom - top) * ty);
      }
    }
  }
  for (float& v : values_) v /= total;
}

float TileNoise::sample(float x, float y) const {
  const float s = float(size_);
  x = std::fmod(x, s);
  y = std::fmod(y, s);
  // fmod keeps the sign, so negative coordinates are moved up by one tile.
  if (x < 0) x += s;
  if (y < 0) y += s;
  // Adding s to a tiny negative value can round to s itself; the modulo turns that into 0.
  const uint32_t x0 = uint32_t(x) % size_, y0 = uint32_t(y) % size_;
  const float tx = x - std::floor(x), ty = y - std::floor(y);
  const float a = at(x0, y0), b = at(x0 + 1, y0), c = at(x0, y0 + 1), d = at(x0 + 1, y0 + 1);
  const float top = a + (b - a) * tx, bottom = c + (d - c) * tx;
  return top + (bottom - top) * ty;
}

}  // namespace quorin::engine_data
