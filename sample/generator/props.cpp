#include "props.h"

#include "engine_data/shapes.h"

#include <cmath>
#include <functional>

namespace quorin::sample {
namespace {

using engine_data::Canvas;
using engine_data::clamp01;
using engine_data::length;
using engine_data::paint;
using engine_data::Rgba;
using engine_data::scaled;

const Rgba BRASS{0.82f, 0.62f, 0.28f, 1};
const Rgba IRON{0.14f, 0.13f, 0.13f, 1};

using Inside = std::function<bool(float, float)>;

// Like engine_data::paint, with the colour taken at each pixel's centre: shaded and grained shapes.
void paint_shaded(Canvas& c, int x0, int y0, int x1, int y1, const Inside& inside,
                  const std::function<Rgba(float, float)>& colour) {
  constexpr int N = 4;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      int hits = 0;
      for (int sy = 0; sy < N; ++sy) {
        for (int sx = 0; sx < N; ++sx) hits += inside(float(x) + (sx + 0.5f) / N, float(y) + (sy + 0.5f) / N);
      }
      if (hits) c.blend(x, y, colour(float(x) + 0.5f, float(y) + 0.5f), float(hits) / (N * N));
    }
  }
}

// A shadow falling down and right of a shape onto the wall behind it.
void cast_shadow(Canvas& c, int x0, int y0, int x1, int y1, float dx, float dy, const Inside& inside) {
  paint(c, Rgba{0, 0, 0, 0.4f}, x0, y0, x1 + int(dx) + 1, y1 + int(dy) + 1,
        [&](float x, float y) { return inside(x - dx, y - dy); });
}

// Light across a round body seen from the front, t from -1 (left) to 1 (right), lit from the left.
float round_light(float t) { return 0.5f + 0.7f * clamp01(1 - (t + 0.35f) * (t + 0.35f)); }

bool in_ellipse(float x, float y, float cx, float cy, float rx, float ry) {
  return length((x - cx) / rx, (y - cy) / ry) <= 1;
}

}  // namespace

void draw_speaking_tube(Canvas& c) {
  constexpr float X = 512, PIPE = 9, BELL_Y = 486, BELL = 56, MOUTH = 38;
  // The pipe comes down the wall from the keeper's room and turns out to face the room.
  const Inside pipe = [](float x, float y) { return std::fabs(x - X) <= PIPE && y < BELL_Y; };
  const Inside bell = [](float x, float y) { return length(x - X, y - BELL_Y) <= BELL; };
  cast_shadow(c, int(X - BELL), 0, int(X + BELL), int(BELL_Y + BELL), 6, 8,
              [&](float x, float y) { return pipe(x, y) || bell(x, y); });
  paint_shaded(c, int(X - PIPE), 0, int(X + PIPE) + 1, int(BELL_Y), pipe,
               [](float x, float) { return scaled(BRASS, round_light((x - X) / PIPE)); });
  for (const float y : {96.0f, 272.0f}) {
    c.fill_rect(X - 13, y, X + 13, y + 10, IRON);
    c.fill_rect(X - 18, y + 3, X - 13, y + 7, IRON);
    c.fill_rect(X + 13, y + 3, X + 18, y + 7, IRON);
  }
  // The mouth: a brass bell with a rolled rim round a dark throat.
  paint_shaded(c, int(X - BELL), int(BELL_Y - BELL), int(X + BELL) + 1, int(BELL_Y + BELL) + 1, bell,
               [](float x, float y) {
                 const float lit = clamp01(0.5f - ((x - X) + (y - BELL_Y)) / (3 * BELL));
                 const float rim = length(x - X, y - BELL_Y) > BELL - 7 ? 1.15f : 0.9f;
                 return scaled(BRASS, (0.55f + 0.75f * lit) * rim);
               });
  paint_shaded(
      c, int(X - MOUTH), int(BELL_Y - MOUTH), int(X + MOUTH) + 1, int(BELL_Y + MOUTH) + 1,
      [](float x, float y) { return length(x - X, y - BELL_Y) <= MOUTH; },
      [](float x, float y) {
        const float depth = clamp01(length(x - X + 6, y - BELL_Y + 6) / MOUTH);
        return Rgba{0.03f + 0.25f * depth * depth, 0.025f + 0.17f * depth * depth, 0.02f + 0.08f * depth * depth, 1};
      });
}

void draw_shelf(Canvas& c) {
  const Rgba wood{0.46f, 0.31f, 0.18f, 1};
  // The plank on two iron brackets, and the shadow it throws on the wall below.
  for (int y = 684; y < 704; ++y)
    c.fill_rect(386, float(y), 642, float(y + 1), Rgba{0, 0, 0, 0.5f * (704 - y) / 20.0f});
  for (const float x : {406.0f, 612.0f}) {
    c.fill_rect(x, 684, x + 6, 712, IRON);
    c.fill_rect(x, 684, x + 18, 690, IRON);
  }
  c.fill_rect(382, 662, 644, 668, scaled(wood, 1.35f));
  paint_shaded(
      c, 382, 668, 644, 684, [](float, float) { return true; },
      [&](float x, float y) { return scaled(wood, 0.85f + 0.2f * std::sin(x * 0.07f + y * 0.4f)); });
}

void draw_tinderbox(Canvas& c) {
  // A wooden box with its lid and the striker on its front.
  cast_shadow(c, 406, 618, 500, 662, 6, 0, [](float x, float y) { return x >= 406 && x < 500 && y >= 618 && y < 662; });
  c.fill_rect(410, 628, 496, 662, Rgba{0.55f, 0.36f, 0.2f, 1});
  c.fill_rect(406, 618, 500, 630, Rgba{0.68f, 0.48f, 0.28f, 1});
  c.fill_rect(406, 629, 500, 631, Rgba{0.25f, 0.16f, 0.09f, 1});
  c.fill_rect(420, 641, 486, 651, Rgba{0.42f, 0.42f, 0.45f, 1});
  c.fill_rect(449, 630, 457, 638, BRASS);
}

void draw_shelved_journal(Canvas& c) {
  // Standing with its red spine out and the title in gold.
  const Inside book = [](float x, float y) { return x >= 546 && x < 584 && y >= 594 && y < 662; };
  cast_shadow(c, 546, 594, 584, 662, 6, 0, book);
  paint_shaded(c, 546, 594, 584, 662, book, [](float x, float) {
    return scaled(Rgba{0.62f, 0.14f, 0.11f, 1}, round_light((x - 565) / 19));
  });
  const Rgba gold{0.92f, 0.74f, 0.32f, 1};
  for (const float y : {603.0f, 650.0f}) c.fill_rect(546, y, 584, y + 3, gold);
  c.fill_rect(554, 616, 576, 634, Rgba{0.2f, 0.08f, 0.07f, 1});
  c.fill_rect(557, 622, 573, 624, gold);
  c.fill_rect(557, 627, 573, 629, gold);
}

void draw_crate(Canvas& c) {
  // Against the wall, its far end behind the desk's leg.
  const Rgba crate{0.36f, 0.24f, 0.14f, 1};
  paint_shaded(
      c, 180, 712, 292, 1024, [](float, float) { return true; },
      [&](float, float y) {
        const float board = std::fmod(y - 712, 40.0f);
        return scaled(crate, board < 3 ? 0.45f : (y < 718 ? 1.3f : 0.9f));
      });
}

void draw_oil_flask(Canvas& c) {
  // Green glass, oil in its lower half, a cork in the neck.
  constexpr float X = 224, Y = 676, R = 34;
  const Rgba glass{0.3f, 0.6f, 0.36f, 1};
  const Inside body = [](float x, float y) { return length(x - X, y - Y) <= R; };
  const Inside neck = [](float x, float y) { return std::fabs(x - X) <= 9 && y >= 604 && y < Y - R + 6; };
  cast_shadow(c, int(X - R), 590, int(X + R), 712, 7, -2, [&](float x, float y) { return body(x, y) || neck(x, y); });
  paint_shaded(c, int(X - R), int(Y - R), int(X + R) + 1, int(Y + R), body,
               [&](float x, float) { return scaled(glass, round_light((x - X) / R)); });
  paint_shaded(c, int(X - 9), 604, int(X + 10), int(Y - R + 6), neck,
               [&](float x, float) { return scaled(glass, round_light((x - X) / 9)); });
  c.fill_rect(X - 12, 600, X + 12, 607, scaled(glass, 1.2f));
  c.fill_rect(X - 7, 588, X + 7, 602, Rgba{0.6f, 0.42f, 0.24f, 1});
  paint_shaded(
      c, int(X - R), int(Y - 4), int(X + R) + 1, int(Y + R),
      [](float x, float y) { return y >= Y - 4 && length(x - X, y - Y) <= R - 4; },
      [](float x, float) {
        return scaled(Rgba{0.92f, 0.68f, 0.16f, 1}, round_light((x - X) / R));
      });
  paint(c, Rgba{1, 1, 0.92f, 0.55f}, int(X - 24), int(Y - 28), int(X - 8), int(Y),
        [](float x, float y) { return in_ellipse(x, y, X - 16, Y - 14, 4, 10); });
}

void draw_pressed_key(Canvas& c) {
  constexpr float X = 756, BOW_Y = 172;
  const Inside key = [](float x, float y) {
    const float d = length(x - X, y - BOW_Y);
    const bool bow = d >= 9 && d <= 19;
    const bool shank = std::fabs(x - X) <= 5 && y >= BOW_Y + 17 && y <= 338;
    const bool collar = std::fabs(x - X) <= 9 && y >= 194 && y <= 202;
    const bool bit = x >= X && x <= X + 26 && ((y >= 300 && y <= 312) || (y >= 320 && y <= 338)) &&
                     !(x >= X + 14 && x <= X + 19 && y >= 326);
    return bow || shank || collar || bit;
  };
  cast_shadow(c, int(X - 20), int(BOW_Y - 20), int(X + 27), 340, 4, 5, key);
  paint_shaded(c, int(X - 20), int(BOW_Y - 20), int(X + 27), 340, key, [](float x, float y) {
    // Lit from the upper left, with a glint along the left edges.
    const float lit = clamp01(0.55f - ((x - X) * 0.8f + (y - 250) * 0.15f) / 40);
    return scaled(BRASS, 0.7f + 0.6f * lit);
  });
}

}  // namespace quorin::sample
