/*
 * Formats button and action as numbers for log_not_built; the engine is not touched.
 */
#include "engine/pointer_routing.h"

#include "engine/not_built.h"

#include <fmt/format.h>

namespace quorin {

void route_mouse(Engine&, uint8_t button, uint8_t action) {
  log_not_built(fmt::format("route_mouse({}, {})", button, action));
}

}  // namespace quorin
