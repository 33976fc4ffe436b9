// Anti-aliased shapes by supersampling an inside test, and an outline laid under a drawn shape.
#pragma once

#include "engine_data/canvas.h"

#include <cmath>
#include <functional>

namespace quorin::engine_data {

// Covers the pixels of the box [x0, x1) x [y0, y1) in proportion to the share of 4 x 4 samples for
// which inside(x, y) holds (x, y in pixels, pixel centres at .5).
void paint(Canvas& canvas, const Rgba& colour, int x0, int y0, int x1, int y1,
           const std::function<bool(float, float)>& inside);

// Lays a `colour` halo `radius` pixels wide under everything already drawn, so light shapes stay
// readable on light backgrounds.
void underlay_outline(Canvas& canvas, float radius, const Rgba& colour);

// Box blur of a single-channel buffer, three passes each way (close to a Gaussian).
void blur(std::vector<float>& values, uint32_t width, uint32_t height, int radius);

inline float length(float x, float y) { return std::sqrt(x * x + y * y); }

}  // namespace quorin::engine_data
