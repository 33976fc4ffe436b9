// Pushes laid-out text and captions into a frame.
#pragma once

#include "gfx/frame_builder.h"
#include "ui/caption_placement.h"

#include <string_view>

namespace quorin::ui {

// One font quad per character under the frame's active mapping; (x, y) is the first glyph's
// top-left in logical units.
void push_text(gfx::FrameBuilder& frame, float x, float y, std::string_view text, const gfx::Color& color,
               gfx::BlendCode src, gfx::BlendCode dst, float scale);

// The caption's backdrop, then its white text, both alpha-blended.
void push_caption(gfx::FrameBuilder& frame, const PlacedCaption& caption);

}  // namespace quorin::ui
