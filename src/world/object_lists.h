// Dispatch from a type code to its object list (internal to the world module).
#pragma once

#include "world/world.h"

namespace quorin::detail {

// Calls f(list) with the list of `type`; the type must be valid.
template <typename WorldRef, typename F>
decltype(auto) with_list(WorldRef& world, ObjectType type, F&& f) {
  switch (type) {
    case TYPE_ROOM:
      return f(world.rooms);
    case TYPE_NODE:
      return f(world.nodes);
    case TYPE_ZOOM:
      return f(world.zooms);
    case TYPE_SPOT:
      return f(world.spots);
    case TYPE_OVERLAY:
      return f(world.overlays);
    case TYPE_ITEM:
      return f(world.items);
    case TYPE_SCRIPT:
      return f(world.scripts);
    case TYPE_CHOICE:
      return f(world.choice_lists);
    case TYPE_TRACK:
      break;
  }
  return f(world.tracks);
}

}  // namespace quorin::detail
