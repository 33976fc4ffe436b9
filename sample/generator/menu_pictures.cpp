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

// The plate fills only the band the button answers clicks in (the menu draws the 112 rows of a
// button 105 units tall, 48 units above its 36-unit hit band).
ScenePicture button(const FontFace& serif, const std::string& name, const std::u32string& text) {
  Canvas c(128, 112);
  plate(c, 8, 53, 120, 89, 8);
  letter(c, serif, text, 17, 64, 77, Rgba{0.93f, 0.86f, 0.68f, 1});
  return {name, false, std::move(c)};
}

}  // namespace

std::vector<ScenePicture> menu_pictures(const FontFace& serif) {
  std::vector<ScenePicture> v;
  Canvas back(1024, 768);
  for (uint32_t y = 0; y < 768; ++y) {
    for (uint32_t x = 0; x < 1024; ++x) {
      const float t = float(y) / 767;
      Rgba sky = mix(Rgba{0.05f, 0.06f, 0.16f, 1}, Rgba{0.30f, 0.18f, 0.22f, 1}, t);
      // The tower's silhouette against the dusk.
      const bool tower = std::fabs(float(x) - 820) < 46 && y > 300;
      const bool roof = std::fabs(float(x) - 820) < 64 - (300 - float(y)) * 0.9f && y > 230 && y <= 300;
      if (tower || roof) sky = Rgba{0.02f, 0.02f, 0.04f, 1};
      back.set(x, y, sky);
    }
  }
  v.push_back({"menu_back.jpg", false, std::move(back)});
  Canvas panel(256, 128);
  plate(panel, 4, 4, 252, 124, 14);
  letter(panel, serif, U"Wickmere", 40, 128, 78, Rgba{0.93f, 0.80f, 0.46f, 1});
  v.push_back({"menu_panel.tga", false, std::move(panel)});
  v.push_back(button(serif, "menu_continue.tga", U"Continue"));
  v.push_back(button(serif, "menu_new.tga", U"New game"));
  v.push_back(button(serif, "menu_options.tga", U"Options"));
  v.push_back(button(serif, "menu_load.tga", U"Load"));
  v.push_back(button(serif, "menu_save.tga", U"Save"));
  v.push_back(button(serif, "menu_quit.tga", U"Quit"));
  return v;
}

}  // namespace quorin::sample
