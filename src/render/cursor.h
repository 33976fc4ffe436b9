// The engine's own pointer: a 64 x 64 picture from the slot named by the cursor code.
#pragma once

#include "gfx/frame_builder.h"

#include <cstdint>

namespace quorin::render {

inline constexpr float CURSOR_SIZE = 64.0f;  // logical units

// What the pointer shows of the item in hand.
enum CursorState : uint8_t {
  CURSOR_STATE_PLAIN = 0,
  CURSOR_STATE_PUT_BACK = 1,  // the item was just put back
  CURSOR_STATE_HOLDING = 2,   // over the inventory
  CURSOR_STATE_TARGET = 3,    // over a spot that takes the item
};

// Where the pointer picture's top-left sits from the pointer, in logical units.
float cursor_hotspot_offset(uint32_t cursor_code);

// The pointer at `pos` (window pixels, no logical-screen offset), with an additive halo over a target.
void draw_cursor(gfx::FrameBuilder& frame, gfx::Vec2 pos, uint32_t cursor_code, CursorState cursor_state);

}  // namespace quorin::render
