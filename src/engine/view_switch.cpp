/*
 * Brings the bound room, node and zoom into line with the player's position; the other operations
 * only log that they are not built.
 */
#include "engine/view_switch.h"

#include "engine/engine.h"
#include "engine/not_built.h"

namespace quorin {

void switch_view(Engine&, int32_t, std::string_view) { log_not_built("switch_view"); }
void update_texture(Engine&, int32_t, std::string_view, bool) { log_not_built("update_texture"); }
void set_font(Engine&, std::string_view) { log_not_built("set_font"); }

void resolve_current_ids(Engine& engine) {
  World& world = engine.world;
  // With no valid room both stay 0, so the node and zoom binds go to 0 when their tables have an
  // entry 0, while the room bind keeps its old value.
  uint64_t node = 0;
  uint64_t zoom = 0;
  if (world.current_room != 0 && world.current_room < world.rooms.size()) {
    world.binds[type_index(TYPE_ROOM)] = world.current_room;
    const Room& room = world.rooms[world.current_room];
    node = room.cur_node;
    zoom = room.zoom_stack.empty() ? 0 : room.zoom_stack.back();
  }
  // With 10 nodes, a cur_node of 12 leaves the node bind alone, yet the zoom bind is still
  // updated.
  if (node < world.nodes.size()) world.binds[type_index(TYPE_NODE)] = node;
  if (zoom < world.zooms.size()) world.binds[type_index(TYPE_ZOOM)] = zoom;
}

}  // namespace quorin
