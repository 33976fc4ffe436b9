/*
 * Draws the item icons and the journal's page in memory from flat shapes, and has the journal's
 * font sheet made from a font face. Each canvas is painted back to front, so the order of the
 * calls decides what stays visible, and is then moved into a picture that carries its file name.
 * Nothing is written to disk here.
 */
#include "scenes.h"

#include "engine_data/interface_pictures.h"
#include "engine_data/shapes.h"

#include <cmath>

namespace quorin::sample {
namespace {

using engine_data::Canvas;
using engine_data::clamp01;
using engine_data::length;
using engine_data::Rgba;
using engine_data::scaled;

constexpr unsigned ICON = 64;
const Rgba CLOTH{0.16f, 0.13f, 0.11f, 1};

// The distance from a pixel's centre to the disc's centre sets its opacity, which gives a soft
// edge one pixel wide: with r = 18, a distance of 17.5 is opaque, 18 is half covered and 18.5 is
// clear. The loops reach a pixel further out to take in that edge.
void disc(Canvas& c, float cx, float cy, float r, const Rgba& colour) {
  for (int y = int(cy - r) - 1; y <= int(cy + r) + 1; ++y) {
    for (int x = int(cx - r) - 1; x <= int(cx + r) + 1; ++x) {
      c.blend(x, y, colour, clamp01(r + 0.5f - length(float(x) + 0.5f - cx, float(y) + 0.5f - cy)));
    }
  }
}

}  // namespace

std::vector<ScenePicture> item_icons() {
  std::vector<ScenePicture> icons;

  Canvas flask(ICON, ICON, CLOTH);
  disc(flask, 32, 40, 18, Rgba{0.55f, 0.62f, 0.42f, 1});
  // The neck runs down to row 26 while the body starts at row 40 - 18 = 22, so the overlap leaves
  // no gap.
  flask.fill_rect(26, 8, 38, 26, Rgba{0.55f, 0.62f, 0.42f, 1});
  flask.fill_rect(25, 4, 39, 10, Rgba{0.45f, 0.3f, 0.18f, 1});
  disc(flask, 32, 46, 11, Rgba{0.85f, 0.7f, 0.25f, 1});  // the oil inside
  icons.push_back({"oil_flask.jpg", false, std::move(flask)});

  Canvas tinder(ICON, ICON, CLOTH);
  tinder.fill_rect(8, 20, 56, 48, Rgba{0.5f, 0.34f, 0.2f, 1});
  tinder.fill_rect(8, 16, 56, 22, Rgba{0.62f, 0.44f, 0.26f, 1});
  tinder.fill_rect(14, 28, 50, 32, Rgba{0.3f, 0.3f, 0.32f, 1});  // the striker
  icons.push_back({"tinderbox.jpg", false, std::move(tinder)});

  Canvas book(ICON, ICON, CLOTH);
  book.fill_rect(12, 8, 52, 58, Rgba{0.45f, 0.12f, 0.1f, 1});
  book.fill_rect(16, 12, 50, 54, Rgba{0.92f, 0.86f, 0.7f, 1});
  // Drawn last, because the band reaches x = 18 and must cover the page's edge, which starts at
  // 16.
  book.fill_rect(12, 8, 18, 58, Rgba{0.35f, 0.08f, 0.07f, 1});
  icons.push_back({"journal_icon.jpg", false, std::move(book)});
  return icons;
}

ScenePicture journal_page() {
  // The engine lays it over the 1024 x 640 scene area; the text runs almost to its foot.
  constexpr unsigned W = 1024, H = 640;
  Canvas c(W, H, Rgba{0.2f, 0.13f, 0.08f, 1});
  for (unsigned y = 0; y < H; ++y) {
    for (unsigned x = 12; x < W - 12; ++x) {
      // The distance from the fold at x = 500, as a share of 490. The square root keeps the shadow
      // narrow: brightness is 0.82 at x = 500, already about 0.88 at x = 549, and 1 at x = 990.
      const float spine = std::fabs(float(x) - 500) / 490;
      c.set(x, y, scaled(Rgba{0.93f, 0.88f, 0.74f, 1}, 0.82f + 0.18f * std::sqrt(spine)));
    }
  }
  return {"journal.jpg", false, std::move(c)};
}

ScenePicture journal_font(const engine_data::FontFace& mono) {
  return {"journal_font.tga", false, engine_data::make_font_sheet(mono, false), true};
}

}  // namespace quorin::sample
