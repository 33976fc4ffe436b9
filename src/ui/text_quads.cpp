/*
 * Hands text and captions to the frame builder as textured rectangles. Position and scale arrive
 * ready from the caller, so only the advance from glyph to glyph is worked out here.
 */
#include "ui/text_quads.h"

#include "base/game_text.h"
#include "ui/glyph_layout.h"

namespace quorin::ui {

void push_text(gfx::FrameBuilder& frame, float x, float y, std::string_view text, const gfx::Color& color,
               gfx::BlendCode src, gfx::BlendCode dst, float scale) {
  // One run per text: the glyphs are walked as the run asks for them, in order.
  const float size = GLYPH_SIZE * scale;
  // `i` and `x` carry over from one callback to the next, so the calls must come in order and only
  // while characters remain.
  size_t i = 0;
  frame.push_screen_rects(gfx::SLOT_FONT, src, dst, color, character_count(text),
                          [&](std::array<float, 4>& rect, std::array<float, 4>& uv) {
                            const char32_t cp = next_character(text, i);
                            rect = {x, y, x + size, y + size};
                            uv = glyph_cell(cp <= 0xFF ? static_cast<unsigned char>(cp) : '?');
                            x += GLYPH_ADVANCE * scale;
                          });
}

void push_caption(gfx::FrameBuilder& frame, const PlacedCaption& caption) {
  // The box's opacity is scaled by the caption's alpha so that both fade together: at alpha 0.5 it
  // is 0.325.
  if (caption.box) {
    frame.push_screen_rect(gfx::SLOT_WHITE, gfx::BLEND_SRC_ALPHA, gfx::BLEND_ONE_MINUS_SRC_ALPHA,
                           {0, 0, 0, CAPTION_BOX_OPACITY * caption.alpha}, *caption.box, {0, 0, 1, 1});
  }
  push_text(frame, caption.x, caption.top, caption.text, {1, 1, 1, caption.alpha}, gfx::BLEND_SRC_ALPHA,
            gfx::BLEND_ONE_MINUS_SRC_ALPHA, caption.scale);
}

}  // namespace quorin::ui
