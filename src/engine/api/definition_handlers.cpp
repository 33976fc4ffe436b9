/*
 * Changes world objects on behalf of scripts, mostly through with_bound, which looks up the bound
 * object's id, checks it and only then runs the small setter it was given. A script therefore has
 * to bind an object of the right type before these setters can touch it. bind_named makes such a
 * binding from a name, while set_last_visited needs both a bound room and a node found by name.
 */
#include "engine/api/definition_handlers.h"

#include "world/world_ops.h"

#include <algorithm>
#include <string>

namespace quorin {
namespace {

// Runs `set` on the bound object of the type, or fails with "type {} not bound".
template <typename Set>
Status with_bound(World& world, ObjectType type, Set set) {
  // Id 0 counts as nothing bound. The upper limit matters because the setters index the world's
  // containers with this id and check nothing themselves.
  const uint64_t id = world.bound(type);
  if (id == 0 || id >= object_count(world, type)) return not_bound(type);
  set(id);
  // Success means that the id was valid, not that the setter changed or found anything.
  return {};
}

}  // namespace

// A failed lookup returns its own error before bind_object runs.
Status bind_named(World& world, int32_t type, std::string_view name) {
  auto id = retrieve_id(world, type, name);
  if (!id) return std::move(id).error();
  return bind_object(world, type, static_cast<int64_t>(*id));
}

// The room is checked first, so with no room bound that is the error even if the node lookup would
// fail too. Nothing is written until both have passed.
Status set_last_visited(World& world, std::string_view node) {
  const uint64_t room = world.bound(TYPE_ROOM);
  if (room == 0 || room >= world.rooms.size()) return not_bound(TYPE_ROOM);
  auto id = retrieve_id(world, TYPE_NODE, node);
  if (!id) return std::move(id).error();
  world.rooms[room].entry_node = *id;
  return {};
}

// Clears is_3d but leaves left_file and right_file from an earlier set_track_3d in place.
Status set_track(World& world, std::string_view file, int32_t loop) {
  return with_bound(world, TYPE_TRACK, [&](uint64_t id) {
    Track& track = world.tracks[id];
    track.file = file;
    track.is_3d = false;
    track.looped = loop != 0;
  });
}

Status set_track_3d(World& world, std::string_view file, std::string_view left, std::string_view right, int32_t loop) {
  return with_bound(world, TYPE_TRACK, [&](uint64_t id) {
    Track& track = world.tracks[id];
    track.file = file;
    track.left_file = left;
    track.right_file = right;
    track.is_3d = true;
    track.looped = loop != 0;
  });
}

// An unknown key still needs a bound track: without one the call fails, with one it succeeds and
// changes nothing.
Status set_track_value(World& world, int32_t key, int32_t value) {
  return with_bound(world, TYPE_TRACK, [&](uint64_t id) {
    Track& track = world.tracks[id];
    switch (key) {
      case 41:
        track.volume = value;
        break;
      case 42:
        track.fade_in = value;
        break;
      case 43:
        track.fade_out = value;
        break;
      default:
        break;
    }
  });
}

Status set_on_enter(World& world, std::string_view function) {
  return with_bound(world, TYPE_ROOM, [&](uint64_t id) { world.rooms[id].on_enter = function; });
}

Status set_on_exit(World& world, std::string_view function) {
  return with_bound(world, TYPE_ROOM, [&](uint64_t id) { world.rooms[id].on_exit = function; });
}

Status set_hover_kind(World& world, int32_t kind) {
  return with_bound(world, TYPE_SPOT, [&](uint64_t id) { world.spots[id].hover_kind = kind; });
}

Status set_overlay(World& world, std::string_view texture, std::string_view open_sound, std::string_view close_sound) {
  return with_bound(world, TYPE_OVERLAY, [&](uint64_t id) {
    Overlay& overlay = world.overlays[id];
    overlay.texture = texture;
    overlay.open_sound = open_sound;
    overlay.close_sound = close_sound;
  });
}

Status set_footstep(World& world, std::string_view file) {
  return with_bound(world, TYPE_NODE, [&](uint64_t id) { world.nodes[id].footstep = file; });
}

// Duplicates are not checked: adding item 5 twice stores it twice, and each removal takes out one.
Status inventory_add_bound(World& world) {
  return with_bound(world, TYPE_ITEM, [&](uint64_t id) { world.inventory.push_back(id); });
}

Status inventory_remove_bound(World& world) {
  return with_bound(world, TYPE_ITEM, [&](uint64_t id) {
    auto& inventory = world.inventory;
    // The search starts after slot 0, and min keeps that start within an empty inventory. Removing
    // 5 from {0, 5, 7, 5} leaves {0, 7, 5}.
    const auto first = std::find(inventory.begin() + std::min<size_t>(1, inventory.size()), inventory.end(), id);
    if (first != inventory.end()) inventory.erase(first);
    // Done even when the search found nothing, and even if another copy of the item stays in the
    // inventory.
    if (world.held_item == id) world.held_item = 0;
  });
}

}  // namespace quorin
