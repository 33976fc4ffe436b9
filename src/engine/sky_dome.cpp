/*
 * Returns an empty vertex list after writing one debug line.
 */
#include "engine/sky_dome.h"

#include "base/log.h"

namespace quorin {

std::vector<DomeVertex> build_sky_dome() {
  log::debug(log::Target::Engine, "{}: not built yet", "build_sky_dome");
  return {};
}

}  // namespace quorin
