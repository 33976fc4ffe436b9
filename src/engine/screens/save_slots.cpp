#include "engine/screens/save_slots.h"

#include "engine/state/not_built.h"

#include <fmt/format.h>

namespace quorin {

void save_game(Engine&, uint32_t slot, std::string_view label) {
  log_not_built(fmt::format("save_game({}, \"{}\")", slot, label));
}

}  // namespace quorin
