#include "engine/view_switch.h"

#include "engine/not_built.h"

namespace quorin {

void switch_view(Engine&, int32_t, std::string_view) { log_not_built("switch_view"); }
void update_texture(Engine&, int32_t, std::string_view, bool) { log_not_built("update_texture"); }
void set_font(Engine&, std::string_view) { log_not_built("set_font"); }
void load_texture(Engine&, uint32_t, std::string_view) { log_not_built("load_texture"); }

}  // namespace quorin
