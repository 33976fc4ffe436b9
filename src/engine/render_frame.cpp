#include "engine/render_frame.h"

#include "engine/engine.h"

namespace quorin {

// The views' layers are not composed yet: the frame is the cleared target, black.
void render_frame(Engine& engine, bool present) { gfx::present_frame(engine.renderer, present); }

}  // namespace quorin
