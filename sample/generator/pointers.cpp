#include "pointers.h"

#include "engine_data/interface_pictures.h"
#include "engine_data/shapes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>

namespace quorin::sample {
namespace {

using engine_data::Canvas;
using engine_data::length;
using engine_data::Rgba;

constexpr uint32_t SIZE = engine_data::CURSOR_SIZE;
const Rgba IVORY{0.97f, 0.92f, 0.78f, 1};
const Rgba HALO{0.05f, 0.04f, 0.06f, 0.85f};

template <size_t N>
bool inside_polygon(const std::array<std::pair<float, float>, N>& points, float x, float y) {
  bool inside = false;
  for (size_t i = 0, j = N - 1; i < N; j = i++) {
    const auto [xi, yi] = points[i];
    const auto [xj, yj] = points[j];
    if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
  }
  return inside;
}

// The menu's arrow leaning left with its tip at (h, h), grown by `scale` from there.
bool in_tip_arrow(float x, float y, float h, float scale) {
  const std::array<std::pair<float, float>, 7> arrow = {
      {{0, 0}, {0, 27}, {7, 21}, {12, 31}, {16.5f, 29}, {11.5f, 19.5f}, {20, 19.5f}}};
  return inside_polygon(arrow, (x - h) / scale, (y - h) / scale);
}

// Within r of the segment from (x0, y0) to (x1, y1).
bool in_capsule(float x, float y, float x0, float y0, float x1, float y1, float r) {
  const float dx = x1 - x0, dy = y1 - y0;
  const float t = std::clamp(((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
  return length(x - x0 - t * dx, y - y0 - t * dy) <= r;
}

Canvas menu_pointer() {
  // A classic arrow leaning left, its tip on the hot spot, so the button under it stays visible.
  Canvas c(SIZE, SIZE);
  engine_data::paint(c, IVORY, 0, 0, SIZE, SIZE,
                     [](float x, float y) { return in_tip_arrow(x, y, POINTER_HOT_SPOT, 1.0f); });
  engine_data::underlay_outline(c, 1.5f, HALO);
  return c;
}

Canvas look_pointer() {
  // A smaller arrow with a magnifying glass beside it: the tip still picks, the glass says "look".
  const float h = POINTER_HOT_SPOT;
  Canvas c(SIZE, SIZE);
  const float lx = h + 30, ly = h + 28;  // the lens's centre
  engine_data::paint(c, IVORY, 0, 0, SIZE, SIZE, [=](float x, float y) {
    const float d = length(x - lx, y - ly);
    return in_tip_arrow(x, y, h, 0.8f) || (d >= 7.0f && d <= 10.0f) ||
           in_capsule(x, y, lx + 8, ly + 8, lx + 17, ly + 17, 2.6f);
  });
  engine_data::underlay_outline(c, 1.5f, HALO);
  engine_data::paint(c, Rgba{0.62f, 0.8f, 0.95f, 0.55f}, 0, 0, SIZE, SIZE,
                     [=](float x, float y) { return length(x - lx, y - ly) < 7.0f; });
  return c;
}

Canvas take_pointer() {
  // An open hand, four fingers up and the thumb out to the left, its middle on the hot spot.
  const float x0 = HOVER_CENTRE + 3, y0 = HOVER_CENTRE + 2;  // where the fingers meet the palm
  const float finger_x[] = {x0 - 6.5f, x0 - 1.5f, x0 + 3.5f, x0 + 8.5f};
  const float finger_top[] = {y0 - 12, y0 - 15.5f, y0 - 14.5f, y0 - 10.5f};
  Canvas c(SIZE, SIZE);
  engine_data::paint(c, IVORY, 0, 0, SIZE, SIZE, [&](float x, float y) {
    const bool palm = x >= x0 - 9 && x <= x0 + 11 && y >= y0 - 1 &&
                      length(std::max(std::fabs(x - x0 - 1) - 5, 0.0f), std::max(y - y0 - 8, 0.0f)) <= 5;
    bool finger = false;
    for (size_t i = 0; i < 4; ++i)
      finger = finger || in_capsule(x, y, finger_x[i], finger_top[i], finger_x[i], y0 + 2, 2.3f);
    return palm || finger || in_capsule(x, y, x0 - 7, y0 + 8, x0 - 14, y0 - 1, 2.6f);
  });
  engine_data::underlay_outline(c, 1.5f, HALO);
  // The gaps between the fingers, drawn after the halo so that they stay apart.
  engine_data::paint(c, HALO, 0, 0, SIZE, SIZE, [&](float x, float y) {
    for (size_t i = 0; i + 1 < 4; ++i) {
      const float gap = (finger_x[i] + finger_x[i + 1]) / 2;
      if (std::fabs(x - gap) < 0.5f && y > std::max(finger_top[i], finger_top[i + 1]) + 3 && y < y0 + 2) return true;
    }
    return false;
  });
  return c;
}

Canvas walk_pointer() {
  // Two chevrons, one over the other, leading on ahead; their middle is the hot spot.
  const float m = HOVER_CENTRE;
  auto chevron = [m](float x, float y, float apex) {
    const float below = y - (apex + std::fabs(x - m) * 0.9f);
    return std::fabs(x - m) <= 16 && below >= 0 && below <= 6;
  };
  Canvas c(SIZE, SIZE);
  engine_data::paint(c, IVORY, 0, 0, SIZE, SIZE,
                     [&](float x, float y) { return chevron(x, y, m - 16) || chevron(x, y, m - 4); });
  engine_data::underlay_outline(c, 1.5f, HALO);
  return c;
}

Canvas choice_pointer() {
  // Small enough that the ring stays on the one text row the click picks.
  const float h = POINTER_HOT_SPOT;
  Canvas c(SIZE, SIZE);
  engine_data::paint(c, Rgba{0.6f, 0.96f, 0.96f, 1}, 0, 0, SIZE, SIZE, [h](float x, float y) {
    const float d = length(x - h, y - h);
    return (d >= 3.5f && d <= 5.5f) || d <= 1.2f;
  });
  engine_data::underlay_outline(c, 1.5f, HALO);
  return c;
}

enum class Heading { Left, Right, Up, Down };

Canvas arrow(Heading heading) {
  // Drawn pointing right in (u along, v across) round the centre, then turned by the heading.
  const float m = ARROW_CENTRE;
  auto inside = [heading, m](float x, float y) {
    float u = x - m, v = y - m;
    if (heading == Heading::Left) u = m - x;
    if (heading == Heading::Up) u = m - y, v = x - m;
    if (heading == Heading::Down) u = y - m, v = x - m;
    if (u < -20 || u > 20) return false;
    return u >= 2 ? std::fabs(v) <= (20 - u) * 0.8f : std::fabs(v) <= 5.0f;
  };
  Canvas c(SIZE, SIZE);
  engine_data::paint(c, IVORY, 0, 0, SIZE, SIZE, inside);
  engine_data::underlay_outline(c, 1.5f, HALO);
  return c;
}

}  // namespace

std::vector<ScenePicture> pointer_pictures() {
  std::vector<ScenePicture> v;
  v.push_back({"pointer_menu.tga", false, menu_pointer(), true});
  v.push_back({"pointer_choice.tga", false, choice_pointer(), true});
  v.push_back({"pointer_look.tga", false, look_pointer(), true});
  v.push_back({"pointer_take.tga", false, take_pointer(), true});
  v.push_back({"pointer_walk.tga", false, walk_pointer(), true});
  const std::pair<const char*, Heading> arrows[] = {{"arrow_left.tga", Heading::Left},
                                                    {"arrow_right.tga", Heading::Right},
                                                    {"arrow_up.tga", Heading::Up},
                                                    {"arrow_down.tga", Heading::Down}};
  for (const auto& [name, heading] : arrows) v.push_back({name, false, arrow(heading), true});
  return v;
}

}  // namespace quorin::sample
