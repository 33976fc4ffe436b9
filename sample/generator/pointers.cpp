#include "pointers.h"

#include "engine_data/interface_pictures.h"
#include "engine_data/shapes.h"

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

Canvas menu_pointer() {
  // A classic arrow leaning left, its tip on the hot spot, so the button under it stays visible.
  const float h = POINTER_HOT_SPOT;
  const std::array<std::pair<float, float>, 7> arrow = {{{h, h},
                                                         {h, h + 27},
                                                         {h + 7, h + 21},
                                                         {h + 12, h + 31},
                                                         {h + 16.5f, h + 29},
                                                         {h + 11.5f, h + 19.5f},
                                                         {h + 20, h + 19.5f}}};
  Canvas c(SIZE, SIZE);
  engine_data::paint(c, IVORY, 0, 0, SIZE, SIZE, [&](float x, float y) { return inside_polygon(arrow, x, y); });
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
  const std::pair<const char*, Heading> arrows[] = {{"arrow_left.tga", Heading::Left},
                                                    {"arrow_right.tga", Heading::Right},
                                                    {"arrow_up.tga", Heading::Up},
                                                    {"arrow_down.tga", Heading::Down}};
  for (const auto& [name, heading] : arrows) v.push_back({name, false, arrow(heading), true});
  return v;
}

}  // namespace quorin::sample
