#include "engine/scene/fade_capture.h"

#include "engine/scene/render_frame.h"
#include "engine/state/engine.h"

namespace quorin {

void capture_fade_source(Engine& engine, bool short_fade) {
  // Locked so that nothing the composition triggers can act on the pointer meanwhile.
  engine.engine_flags.input_locked = true;
  engine.renderer.capture_requested = true;
  render_frame(engine, false);
  engine.engine_flags.input_locked = false;
  engine.fade_state.fade_active = true;
  engine.fade_state.fade_alpha = short_fade ? FADE_SHORT : FADE_FULL;
}

}  // namespace quorin
