#include "engine/screens/save_slots.h"

#include "engine/state/not_built.h"

#include <fmt/format.h>

namespace quorin {

bool save_game(Engine&, uint32_t slot, std::string_view label) {
  log_not_built(fmt::format("save_game({}, \"{}\")", slot, label));
  return false;
}

bool load_game(Engine&, uint32_t slot) {
  log_not_built(fmt::format("load_game({})", slot));
  return false;
}

}  // namespace quorin
