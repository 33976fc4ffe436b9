#include "ui/text_quads.h"

#include "ui/glyph_layout.h"

namespace quorin::ui {

void push_text(gfx::FrameBuilder& frame, float x, float y, std::string_view text, const gfx::Color& color,
               gfx::BlendCode src, gfx::BlendCode dst, float scale) {
  for_each_glyph(x, y, text, scale, [&](const GlyphQuad& glyph) {
    frame.push_screen_rect(gfx::SLOT_FONT, src, dst, color, glyph.rect, glyph.uv);
  });
}

void push_captions(gfx::FrameBuilder& frame, const std::vector<PlacedCaption>& captions) {
  for (const PlacedCaption& caption : captions) {
    if (caption.box) {
      frame.push_screen_rect(gfx::SLOT_WHITE, gfx::BLEND_SRC_ALPHA, gfx::BLEND_ONE_MINUS_SRC_ALPHA,
                             {0, 0, 0, CAPTION_BOX_OPACITY * caption.alpha}, *caption.box, {0, 0, 1, 1});
    }
    push_text(frame, caption.x, caption.top, caption.text, {1, 1, 1, caption.alpha}, gfx::BLEND_SRC_ALPHA,
              gfx::BLEND_ONE_MINUS_SRC_ALPHA, caption.scale);
  }
}

}  // namespace quorin::ui
