#include "menu_pictures.h"

#include <cmath>
#include <string>

namespace quorin::sample {
namespace {

using engine_data::Canvas;
using engine_data::FontFace;
using engine_data::mix;
using engine_data::Rgba;
using engine_data::smoothstep;

// Lettering centred on (cx, baseline).
void letter(Canvas& c, const FontFace& font, const std::u32string& text, uint32_t size, float cx, int baseline,
            const Rgba& ink) {
  float pen = cx - font.measure(text, size) / 2;
  for (char32_t ch : text) {
    const auto glyph = font.render(ch, size);
    if (!glyph) continue;
    const int x0 = int(std::lround(pen)) + glyph->left, y0 = baseline - glyph->top;
    for (int r = 0; r < glyph->rows; ++r) {
      for (int k = 0; k < glyph->width; ++k) {
        c.blend(x0 + k, y0 + r, ink, float(glyph->coverage[size_t(r * glyph->width + k)]) / 255.0f);
      }
    }
    pen += glyph->advance;
  }
}

// A dark plate with a brass rim and rounded corners over (x0, y0)-(x1, y1), on a clear ground.
void plate(Canvas& c, float x0, float y0, float x1, float y1, float radius) {
  for (uint32_t y = 0; y < c.height(); ++y) {
    for (uint32_t x = 0; x < c.width(); ++x) {
      const float px = float(x) + 0.5f, py = float(y) + 0.5f;
      const float dx = std::fmax(std::fmax(x0 + radius - px, px - (x1 - radius)), 0.0f);
      const float dy = std::fmax(std::fmax(y0 + radius - py, py - (y1 - radius)), 0.0f);
      const float d = std::sqrt(dx * dx + dy * dy) - radius;  // < 0 inside
      const float inside = smoothstep(0.5f, -0.5f, d);
      if (inside <= 0) continue;
      const float rim = smoothstep(-3.0f, -1.5f, d);
      const Rgba body = mix(Rgba{0.10f, 0.09f, 0.14f, 0.85f}, Rgba{0.16f, 0.14f, 0.22f, 0.85f}, (py - y0) / (y1 - y0));
      c.blend(int(x), int(y), mix(body, Rgba{0.72f, 0.56f, 0.28f, 1}, rim), inside);
    }
  }
}

// One picture serves the main page, drawn 105 units tall with its 36-unit hit band 48 units down,
// and the back button of every list page, drawn at its own 112 rows with its band 41 units down:
// rows 52 to 76 lie inside both bands, so every part of the plate answers a click.
constexpr float PLATE_TOP = 52, PLATE_BOTTOM = 76;

ScenePicture button(const FontFace& serif, const std::string& name, const std::u32string& text) {
  Canvas c(128, 112);
  plate(c, 8, PLATE_TOP, 120, PLATE_BOTTOM, 6);
  letter(c, serif, text, 17, 64, 70, Rgba{0.93f, 0.86f, 0.68f, 1});
  return {name, false, std::move(c)};
}

// The menu picture fills the 1024 x 640 scene area; the title panel covers its upper middle and the
// buttons its lower middle, so the tower stands to the right of both.
Canvas menu_back() {
  constexpr uint32_t W = 1024, H = 640;
  Canvas back(W, H);
  for (uint32_t y = 0; y < H; ++y) {
    for (uint32_t x = 0; x < W; ++x) {
      const float t = float(y) / float(H - 1), fx = float(x), fy = float(y);
      Rgba sky = mix(Rgba{0.04f, 0.05f, 0.15f, 1}, Rgba{0.34f, 0.20f, 0.22f, 1}, t * t);
      const float star = engine_data::hash01(x / 3, y / 3, 5);
      if (star > 0.9985f && y < 380) sky = mix(sky, Rgba{0.9f, 0.9f, 1, 1}, (1 - t) * 0.8f);
      const float hill = 560 + 26 * std::sin(fx * 0.006f) + 12 * std::sin(fx * 0.017f + 1.3f);
      const bool tower = std::fabs(fx - 830) < 46 && fy > 250;
      const bool roof = std::fabs(fx - 830) < 64 - (250 - fy) * 0.9f && fy > 180 && fy <= 250;
      const bool window = std::fabs(fx - 830) < 7 && fy > 300 && fy < 326;
      if (tower || roof) sky = Rgba{0.02f, 0.02f, 0.04f, 1};
      if (fy > hill) sky = Rgba{0.08f, 0.07f, 0.10f, 1};
      if (window) sky = Rgba{0.85f, 0.62f, 0.28f, 1};
      back.set(x, y, sky);
    }
  }
  return back;
}

}  // namespace

std::vector<ScenePicture> menu_pictures(const FontFace& serif) {
  std::vector<ScenePicture> v;
  v.push_back({"menu_back.jpg", false, menu_back()});
  Canvas panel(256, 128);
  plate(panel, 4, 4, 252, 124, 14);
  letter(panel, serif, U"Wickmere", 40, 128, 78, Rgba{0.93f, 0.80f, 0.46f, 1});
  v.push_back({"menu_panel.tga", false, std::move(panel)});
  v.push_back(button(serif, "menu_continue.tga", U"Return"));
  v.push_back(button(serif, "menu_new.tga", U"New game"));
  v.push_back(button(serif, "menu_options.tga", U"Options"));
  v.push_back(button(serif, "menu_load.tga", U"Load"));
  v.push_back(button(serif, "menu_save.tga", U"Save"));
  v.push_back(button(serif, "menu_quit.tga", U"Quit"));
  return v;
}

}  // namespace quorin::sample
