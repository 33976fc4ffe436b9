#include "engine/screens/inventory_screen.h"

#include "engine/state/not_built.h"

namespace quorin {

void show_hint(Engine&, int32_t) { log_not_built("show_hint"); }
void hints_set(Engine&, int32_t, std::string_view) { log_not_built("hints_set"); }
void inventory_set_item(Engine&, std::string_view, std::string_view, std::string_view, std::string_view) {
  log_not_built("inventory_set");
}

}  // namespace quorin
