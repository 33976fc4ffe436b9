// The engine's own pointer: a 64 x 64 picture from the slot named by the cursor code.
#pragma once

#include "gfx/frame_builder.h"

#include <cstdint>

namespace quorin::render {

inline constexpr float CURSOR_SIZE = 64.0f;        // logical units
inline constexpr uint8_t CURSOR_STATE_TARGET = 3;  // an item held over a spot that takes it

// Where the pointer picture's top-left sits from the pointer, in logical units.
float cursor_hotspot_offset(uint32_t cursor_code);

// The pointer at `pos` (window pixels, no logical-screen offset), with an additive halo over a target.
void draw_cursor(gfx::FrameBuilder& frame, gfx::Vec2 pos, uint32_t cursor_code, uint8_t cursor_state);

}  // namespace quorin::render
