#include "engine/click_actions.h"

#include "engine/not_built.h"

namespace quorin {

void set_on_click(Engine&, int32_t, std::string_view, std::string_view) { log_not_built("set_on_click"); }

// Runs every frame: silent until it does something.
void handle_scene_pointer(Engine&, float, float, bool click) {
  if (click) log_not_built("handle_scene_pointer");
}

}  // namespace quorin
