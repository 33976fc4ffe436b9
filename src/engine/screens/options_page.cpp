#include "engine/screens/options_page.h"

#include "engine/state/not_built.h"

namespace quorin {

void load_settings_from(Engine&, std::string_view) { log_not_built("load_settings_from"); }

}  // namespace quorin
