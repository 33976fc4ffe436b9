/*
 * Turns yes-or-no shape tests into soft-edged pixels, and derives halos and blurs from pixels
 * already drawn. The outline reads the canvas's alpha, so it must follow the drawing it is meant
 * to surround.
 */
#include "engine_data/shapes.h"

#include <algorithm>

namespace quorin::engine_data {

void paint(Canvas& canvas, const Rgba& colour, int x0, int y0, int x1, int y1,
           const std::function<bool(float, float)>& inside) {
  constexpr int N = 4;
  for (int y = std::max(y0, 0); y < std::min(y1, int(canvas.height())); ++y) {
    for (int x = std::max(x0, 0); x < std::min(x1, int(canvas.width())); ++x) {
      int hits = 0;
      for (int sy = 0; sy < N; ++sy) {
        for (int sx = 0; sx < N; ++sx) {
          hits += inside(float(x) + (float(sx) + 0.5f) / N, float(y) + (float(sy) + 0.5f) / N) ? 1 : 0;
        }
      }
      // The 16 samples give coverage in steps of 1/16: 4 hits blend at 0.25.
      if (hits) canvas.blend(x, y, colour, float(hits) / (N * N));
    }
  }
}

void underlay_outline(Canvas& canvas, float radius, const Rgba& colour) {
  const int w = int(canvas.width()), h = int(canvas.height()), r = int(std::ceil(radius));
  // A second canvas is needed because each pixel reads its neighbours' original alpha; writing in
  // place would make the halo spread from itself.
  Canvas out(canvas.width(), canvas.height());
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      float halo = 0;
      for (int dy = -r; dy <= r; ++dy) {
        for (int dx = -r; dx <= r; ++dx) {
          const int sx = x + dx, sy = y + dy;
          if (sx < 0 || sy < 0 || sx >= w || sy >= h) continue;
          // With radius 1.5 a neighbour at distance 1 counts fully, a diagonal one about 0.59, and
          // one at distance 2 not at all. Taking the maximum avoids adding up overlapping
          // neighbours.
          const float reach = clamp01(radius + 0.5f - length(float(dx), float(dy)));
          halo = std::max(halo, canvas.at(uint32_t(sx), uint32_t(sy)).a * reach);
        }
      }
      out.blend(x, y, colour, halo);
      const Rgba top = canvas.at(uint32_t(x), uint32_t(y));
      out.blend(x, y, top, 1.0f);
    }
  }
  canvas = std::move(out);
}

void blur(std::vector<float>& values, uint32_t width, uint32_t height, int radius) {
  std::vector<float> line;
  auto pass = [&](uint32_t count, uint32_t lines, auto index) {
    line.resize(count);
    for (uint32_t l = 0; l < lines; ++l) {
      for (int p = 0; p < 3; ++p) {
        for (uint32_t i = 0; i < count; ++i) line[i] = values[index(l, i)];
        float sum = 0;
        int n = 0;
        // A running sum makes the cost independent of the radius. Starting at -radius fills the
        // window before the first output. Samples beyond the edge count as zero since the divisor
        // stays 2 * radius + 1, so edges fade.
        for (int i = -radius; i < int(count) + radius; ++i) {
          const int add = i + radius, drop = i - radius - 1;
          if (add >= 0 && add < int(count)) sum += line[size_t(add)], ++n;
          if (drop >= 0 && drop < int(count)) sum -= line[size_t(drop)], --n;
          if (i >= 0 && i < int(count)) values[index(l, uint32_t(i))] = n ? sum / float(2 * radius + 1) : 0;
        }
      }
    }
  };
  pass(width, height, [&](uint32_t l, uint32_t i) { return size_t(l) * width + i; });
  pass(height, width, [&](uint32_t l, uint32_t i) { return size_t(i) * width + l; });
}

}  // namespace quorin::engine_data
