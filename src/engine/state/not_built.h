// The mark left in operations whose work belongs to a later part of the engine.
#pragma once

#include "base/log.h"

#include <string_view>

namespace quorin {

inline void log_not_built(std::string_view operation) {
  log::debug(log::Target::Engine, "{}: not built yet", operation);
}

}  // namespace quorin
