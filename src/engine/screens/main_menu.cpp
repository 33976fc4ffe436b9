#include "engine/screens/main_menu.h"

#include "engine/state/not_built.h"

namespace quorin {

void show_menu(Engine&) { log_not_built("show_menu"); }
void menu_set(Engine&, const std::array<std::string, 9>&) { log_not_built("menu_set"); }
void menu_set_ex(Engine&, int32_t, std::string_view) { log_not_built("menu_set_ex"); }

}  // namespace quorin
