#include "engine/loop/key_commands.h"

#include "engine/state/not_built.h"

#include <fmt/format.h>

namespace quorin {

void handle_key(Engine&, uint8_t key) { log_not_built(fmt::format("handle_key({})", key)); }

void turn_camera_by_key(Engine&, uint8_t key) { log_not_built(fmt::format("turn_camera_by_key({})", key)); }

}  // namespace quorin
