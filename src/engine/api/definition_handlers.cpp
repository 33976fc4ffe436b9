#include "engine/api/definition_handlers.h"

#include "base/log.h"
#include "engine/state/engine.h"
#include "engine/state/report_failure.h"
#include "world/world_ops.h"

#include <algorithm>
#include <string>

namespace quorin {
namespace {

Status not_bound(ObjectType type) { return Error(fmt::format("type {} not bound", static_cast<uint32_t>(type))); }

// Runs `set` on the bound object of the type, or fails with "type {} not bound".
template <typename Set>
Status with_bound(World& world, ObjectType type, Set set) {
  const uint64_t id = world.bound(type);
  if (id == 0 || id >= object_count(world, type)) return not_bound(type);
  set(id);
  return {};
}

ApiValue done(std::string_view qr_name, const Status& status) {
  report_failure(qr_name, status);
  return {};
}

}  // namespace

ApiValue api_script_add(Engine& engine, std::string_view name, const ApiArgs& args) {
  return done(name, script_add(engine.world, args.text(1), args.text(2), args.integer(3)));
}

ApiValue api_set_last_visited(Engine& engine, std::string_view name, const ApiArgs& args) {
  World& world = engine.world;
  const uint64_t room = world.bound(TYPE_ROOM);
  if (room == 0 || room >= world.rooms.size()) return done(name, not_bound(TYPE_ROOM));
  auto node = retrieve_id(world, TYPE_NODE, args.text(1));
  if (!node) return done(name, node.error());
  world.rooms[room].entry_node = *node;
  return {};
}

ApiValue api_begin(Engine& engine, std::string_view name, const ApiArgs& args) {
  return done(name, begin_definition(engine.world, args.integer(1)));
}

ApiValue api_texture(Engine& engine, std::string_view name, const ApiArgs& args) {
  return done(name, set_texture(engine.world, args.integer(1), args.text(2)));
}

ApiValue api_timer_create(Engine& engine, std::string_view name, const ApiArgs& args) {
  return done(name, timer_create(engine.world, false, args.integer(1), args.integer(2), args.text(3)));
}

ApiValue api_timer_create_global(Engine& engine, std::string_view name, const ApiArgs& args) {
  return done(name, timer_create(engine.world, true, args.integer(1), args.integer(2), args.text(3)));
}

ApiValue api_track_set(Engine& engine, std::string_view name, const ApiArgs& args) {
  World& world = engine.world;
  return done(name, with_bound(world, TYPE_TRACK, [&](uint64_t id) {
                Track& track = world.tracks[id];
                track.file = args.text(1);
                track.is_3d = false;
                track.looped = args.integer(2) != 0;
              }));
}

ApiValue api_track_set_3d(Engine& engine, std::string_view name, const ApiArgs& args) {
  World& world = engine.world;
  return done(name, with_bound(world, TYPE_TRACK, [&](uint64_t id) {
                Track& track = world.tracks[id];
                track.file = args.text(1);
                track.left_file = args.text(2);
                track.right_file = args.text(3);
                track.is_3d = true;
                track.looped = args.integer(4) != 0;
              }));
}

ApiValue api_track_set_ex(Engine& engine, std::string_view name, const ApiArgs& args) {
  World& world = engine.world;
  return done(name, with_bound(world, TYPE_TRACK, [&](uint64_t id) {
                Track& track = world.tracks[id];
                const int32_t value = args.integer(2);
                switch (args.integer(1)) {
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
              }));
}

ApiValue api_bind(Engine& engine, std::string_view name, const ApiArgs& args) {
  const int32_t type = args.integer(1);
  auto id = retrieve_id(engine.world, type, args.text(2));
  if (!id) return done(name, id.error());
  return done(name, bind_object(engine.world, type, static_cast<int64_t>(*id)));
}

ApiValue api_choice_add(Engine& engine, std::string_view name, const ApiArgs& args) {
  return done(name, choice_add(engine.world, args.text(1), args.text(2)));
}

ApiValue api_choice_clear(Engine& engine, std::string_view name, const ApiArgs&) {
  return done(name, choice_clear(engine.world));
}

ApiValue api_choice_remove(Engine& engine, std::string_view name, const ApiArgs&) {
  return done(name, choice_remove(engine.world));
}

ApiValue api_create(Engine& engine, std::string_view name, const ApiArgs& args) {
  auto created = create_object(engine.world, args.integer(1), args.text(2));
  if (!created) return done(name, created.error());
  return {};
}

ApiValue api_on_enter(Engine& engine, std::string_view name, const ApiArgs& args) {
  World& world = engine.world;
  return done(name, with_bound(world, TYPE_ROOM, [&](uint64_t id) { world.rooms[id].on_enter = args.text(1); }));
}

ApiValue api_on_exit(Engine& engine, std::string_view name, const ApiArgs& args) {
  World& world = engine.world;
  return done(name, with_bound(world, TYPE_ROOM, [&](uint64_t id) { world.rooms[id].on_exit = args.text(1); }));
}

ApiValue api_on_hover(Engine& engine, std::string_view name, const ApiArgs& args) {
  World& world = engine.world;
  return done(name, with_bound(world, TYPE_SPOT, [&](uint64_t id) { world.spots[id].hover_kind = args.integer(1); }));
}

ApiValue api_overlay(Engine& engine, std::string_view name, const ApiArgs& args) {
  World& world = engine.world;
  return done(name, with_bound(world, TYPE_OVERLAY, [&](uint64_t id) {
                Overlay& overlay = world.overlays[id];
                overlay.texture = args.text(1);
                overlay.open_sound = args.text(2);
                overlay.close_sound = args.text(3);
              }));
}

ApiValue api_place(Engine& engine, std::string_view name, const ApiArgs& args) {
  return done(name, place_spot(engine.world, args.integer(1), args.integer(2), args.integer(3), args.integer(4),
                               args.integer(5)));
}

ApiValue api_reaction(Engine& engine, std::string_view name, const ApiArgs& args) {
  return done(name, add_reaction(engine.world, args.text(1), args.integer(2), args.text(3), args.text(4)));
}

ApiValue api_end(Engine& engine, std::string_view name, const ApiArgs& args) {
  return done(name, end_definition(engine.world, args.integer(1)));
}

ApiValue api_footstep(Engine& engine, std::string_view name, const ApiArgs& args) {
  World& world = engine.world;
  return done(name, with_bound(world, TYPE_NODE, [&](uint64_t id) { world.nodes[id].footstep = args.text(1); }));
}

ApiValue api_inventory_add(Engine& engine, std::string_view name, const ApiArgs&) {
  World& world = engine.world;
  return done(name, with_bound(world, TYPE_ITEM, [&](uint64_t id) { world.inventory.push_back(id); }));
}

ApiValue api_inventory_reaction(Engine& engine, std::string_view name, const ApiArgs& args) {
  return done(name, add_inventory_reaction(engine.world, args.text(1), args.integer(2), args.text(3), args.text(4)));
}

ApiValue api_inventory_remove(Engine& engine, std::string_view name, const ApiArgs&) {
  World& world = engine.world;
  return done(name, with_bound(world, TYPE_ITEM, [&](uint64_t id) {
                auto& inventory = world.inventory;
                const auto first =
                    std::find(inventory.begin() + std::min<size_t>(1, inventory.size()), inventory.end(), id);
                if (first != inventory.end()) inventory.erase(first);
                if (world.held_item == id) world.held_item = 0;
              }));
}

}  // namespace quorin
