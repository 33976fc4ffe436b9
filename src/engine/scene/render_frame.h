// Drawing one frame of whatever the screen shows.
#pragma once

namespace quorin {

struct Engine;

// Composes the frame into the frame target and, when `present`, shows it in the window. Without
// presenting, the frame only lands in the target (cross-fade captures).
void render_frame(Engine& engine, bool present);

}  // namespace quorin
