// Pointer events to whatever owns the screen: inventory, menu, prompt, journal or the scene.
#pragma once

#include <cstdint>

namespace quorin {

struct Engine;

// A release is what acts (a left one clicks, a right one steps back); a move or a press only
// updates what lies under the pointer.
enum class PointerEvent : uint8_t { Move, LeftPress, LeftRelease, RightPress, RightRelease };

// One pointer event at cursor_pos.
void route_mouse(Engine& engine, PointerEvent event);

}  // namespace quorin
