/*
 * Builds the empty world and answers size and name queries by type code, routing each through
 * with_list so one generic lambda serves every list.
 */
#include "world/world.h"

#include "world/object_lists.h"

namespace quorin {

World world_new() { return World{}; }

size_t object_count(const World& world, ObjectType type) {
  return detail::with_list(world, type, [](const auto& list) { return list.size(); });
}

std::string object_name(const World& world, ObjectType type, uint64_t id) {
  return detail::with_list(world, type,
                           [&](const auto& list) { return id < list.size() ? list[id].name : std::string(); });
}

}  // namespace quorin
