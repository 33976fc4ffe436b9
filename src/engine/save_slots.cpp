/*
 * Formats the slot and the quoted label for log_not_built; the engine is unused.
 */
#include "engine/save_slots.h"

#include "engine/not_built.h"

#include <fmt/format.h>

namespace quorin {

void save_game(Engine&, uint32_t slot, std::string_view label) {
  log_not_built(fmt::format("save_game({}, \"{}\")", slot, label));
}

}  // namespace quorin
