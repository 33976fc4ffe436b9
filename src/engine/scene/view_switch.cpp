/*
 * Carries out the switches between rooms, nodes, zooms and overlays. switch_view binds the named
 * target and hands over to a handler for its kind, which reads the target back through
 * world.bound, loads pictures, captures the fade source and changes the view. Handlers may call
 * switch_view again: a room goes on to its entry node, and zooming out enters the zoom below.
 * engine_flags.switch_kind tells a re-entered zoom why it was called and afterwards records the
 * kind just made. While a hand-over is under way, script_switch queues switches of the game's view
 * instead of making them.
 */
#include "engine/scene/view_switch.h"

#include "base/log.h"
#include "engine/scene/fade_capture.h"
#include "engine/scene/render_frame.h"
#include "engine/scene/texture_loading.h"
#include "engine/sound/channel_sound.h"
#include "engine/sound/sound_handlers.h"
#include "engine/state/engine.h"
#include "engine/state/report_failure.h"
#include "engine/state/screen_transitions.h"
#include "engine/state/wait_pointer.h"
#include "gfx/quad_types.h"
#include "script/lua_call.h"
#include "world/world_ops.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace quorin {
namespace {

using sound::CHANNEL_FOOTSTEP;
using sound::CHANNEL_ZOOM;

bool valid(const World& world, ObjectType type, uint64_t id) { return id != 0 && id < object_count(world, type); }

Room* current_room(World& world) {
  return valid(world, TYPE_ROOM, world.current_room) ? &world.rooms[world.current_room] : nullptr;
}

// The set_texture step of qrTextureUpdate, reported under that name.
void apply_face_texture(Engine& engine, int32_t index, std::string_view file) {
  report_failure("qrTextureUpdate", set_texture(engine.world, index, file));
}

// Goes by the bound zoom and not by the stack, so the callers can still ask for the sound of the
// zoom being left after they have popped or cleared the stack.
std::string bound_zoom_out_sound(const World& world) {
  const uint64_t zoom = world.bound(TYPE_ZOOM);
  return valid(world, TYPE_ZOOM, zoom) ? world.zooms[zoom].zoom_out_sound : std::string();
}

// No faces are loaded here: switch_to_zoom fills only the zoom slots, so the node's pictures are
// still in theirs.
void back_to_node(Engine& engine) {
  capture_fade_source(engine, false);
  enter_game_view(engine, VIEW_NODE);
  engine.engine_flags.switch_kind = TYPE_NODE;
}

void switch_room(Engine& engine) {
  World& world = engine.world;
  const uint64_t room_id = world.bound(TYPE_ROOM);
  // Set before the nested node switch, which works on the current room and stores the node as that
  // room's entry_node.
  world.current_room = room_id;
  const Room& room = world.rooms[room_id];
  const std::string entry = valid(world, TYPE_NODE, room.entry_node) ? world.nodes[room.entry_node].name : "";
  // Copied because the node switch runs before the name is used, and room is only a reference into
  // the world's table.
  const std::string on_enter = room.on_enter;

  switch_view(engine, TYPE_NODE, entry);
  if (!on_enter.empty()) call_lua_function(engine.L(), on_enter);
  // Set last, since the nested node switch has left TYPE_NODE here.
  engine.engine_flags.switch_kind = TYPE_ROOM;
}

// The frame with the wait pointer goes out before the twelve pictures load, so the player sees why
// the game pauses.
void show_wait_frame(Engine& engine) {
  // The guard ends with this function, before switch_to_node captures the fade source.
  const WaitPointer pointer(engine);
  render_frame(engine, true);
}

void switch_to_node(Engine& engine) {
  const uint64_t node_id = engine.world.bound(TYPE_NODE);
  // On failure it leaves before a frame is drawn or a slot is touched, and switch_kind keeps its
  // value.
  if (const Status moved = switch_node(engine.world, static_cast<int64_t>(node_id)); !moved) {
    log::error(log::Target::Engine, "{}", moved.error().message());
    return;
  }
  show_wait_frame(engine);
  // Has to come before load_textures: once the face slots hold the new pictures, the old view can
  // no longer be drawn as the fade source.
  capture_fade_source(engine, false);

  const Node& node = engine.world.nodes[node_id];
  // These copies must outlive load_textures, because each TextureLoad holds only a string_view of
  // its name.
  const std::array<std::string, NODE_FACES> faces = node.faces;
  const std::array<std::string, NODE_FACES> masks = node.masks;
  const std::string footstep = node.footstep;
  std::array<TextureLoad, 2 * NODE_FACES> loads;
  for (uint32_t i = 0; i < NODE_FACES; ++i) {
    // Each face is followed by its own mask: i = 2 fills loads 4 and 5.
    loads[2 * i] = {gfx::SLOT_FACES + i, faces[i]};
    loads[2 * i + 1] = {gfx::SLOT_MASKS + i, masks[i]};
  }
  load_textures(engine, loads);

  World& world = engine.world;
  // The room remembers the node as its entry, so a later switch to this room comes back here.
  if (Room* room = current_room(world)) room->entry_node = node_id;
  enter_game_view(engine, VIEW_NODE);
  if (!footstep.empty()) play_on_channel(engine, CHANNEL_FOOTSTEP, footstep);
  engine.engine_flags.switch_kind = TYPE_NODE;
}

void switch_to_zoom(Engine& engine) {
  // zoom_out sets this mark before it enters the zoom below, which is still on the stack. Without
  // the check, leaving B from [A, B] would make [A, A] and play A's zoom-in sound.
  const bool reentering = engine.engine_flags.switch_kind == CLICK_ZOOM_OUT;
  World& world = engine.world;
  const uint64_t zoom_id = world.bound(TYPE_ZOOM);
  if (!reentering) {
    if (Room* room = current_room(world)) room->zoom_stack.push_back(zoom_id);
  }
  const Zoom& zoom = world.zooms[zoom_id];
  const std::string texture = zoom.texture;
  const std::string mask = zoom.mask;
  const std::string sound = zoom.zoom_in_sound;

  capture_fade_source(engine, false);
  load_texture(engine, gfx::SLOT_ZOOM, texture);
  load_texture(engine, gfx::SLOT_ZOOM_MASK, mask);
  enter_game_view(engine, VIEW_ZOOM);
  if (!reentering && !sound.empty()) play_on_channel(engine, CHANNEL_ZOOM, sound);
  // Also clears the mark of zoom_out, so the next zoom counts as a new one and is pushed.
  engine.engine_flags.switch_kind = TYPE_ZOOM;
}

void switch_to_overlay(Engine& engine) {
  const Overlay& overlay = engine.world.overlays[engine.world.bound(TYPE_OVERLAY)];
  const std::string texture = overlay.texture;
  const std::string sound = overlay.open_sound;

  load_texture(engine, gfx::SLOT_OVERLAY, texture);
  capture_fade_source(engine, false);
  open_screen(engine, VIEW_OVERLAY);
  play_fx(engine, sound);
  engine.engine_flags.switch_kind = TYPE_OVERLAY;
}

void zoom_out(Engine& engine) {
  World& world = engine.world;
  Room* room = current_room(world);
  // With no zoom open there is nothing to leave: no sound, no fade, and the view stays.
  if (room == nullptr || room->zoom_stack.empty()) return;
  room->zoom_stack.pop_back();
  const std::string sound = bound_zoom_out_sound(world);
  const uint64_t top = room->zoom_stack.empty() ? 0 : room->zoom_stack.back();
  const bool deeper = !room->zoom_stack.empty();

  if (!sound.empty()) play_on_channel(engine, CHANNEL_ZOOM, sound);
  if (deeper) {
    engine.engine_flags.switch_kind = CLICK_ZOOM_OUT;
    // Going through switch_view binds the zoom below as well, so the next zoom out finds that
    // zoom's sound.
    switch_view(engine, TYPE_ZOOM, object_name(engine.world, TYPE_ZOOM, top));
    return;
  }
  back_to_node(engine);
}

// Drops the whole stack in one step: the zooms in between are not shown, and only the bound zoom's
// sound is played.
void zoom_back(Engine& engine) {
  World& world = engine.world;
  Room* room = current_room(world);
  if (room == nullptr || room->zoom_stack.empty()) return;
  room->zoom_stack.clear();
  const std::string sound = bound_zoom_out_sound(world);

  play_fx(engine, sound);
  back_to_node(engine);
}

// Overlays are not in the list, so script_switch makes them at once even during a pass.
bool moves_game_view(int32_t kind) {
  return kind == TYPE_ROOM || kind == TYPE_NODE || kind == TYPE_ZOOM || kind == CLICK_ZOOM_OUT ||
         kind == CLICK_ZOOM_BACK;
}

// Looks the target up and binds it; false (logged) when either fails.
bool bind_target(Engine& engine, int32_t kind, std::string_view name) {
  World& world = engine.world;
  const Result<uint64_t> id = retrieve_id(world, kind, name);
  if (!id) {
    log::error(log::Target::Engine, "Switch: {}", id.error().message());
    return false;
  }
  if (const Status bound = bind_object(world, kind, static_cast<int64_t>(*id)); !bound) {
    log::error(log::Target::Engine, "Switch: {}", bound.error().message());
    return false;
  }
  return true;
}

}  // namespace

void switch_view(Engine& engine, int32_t kind, std::string_view name) {
  // The two ways out of a zoom have no target to look up. They leave the bind alone, and
  // bound_zoom_out_sound relies on it.
  if (kind != CLICK_ZOOM_OUT && kind != CLICK_ZOOM_BACK && !bind_target(engine, kind, name)) return;

  switch (kind) {
    case TYPE_ROOM:
      log::debug(log::Target::Engine, "Switching to ROOM '{}'", name);
      switch_room(engine);
      break;
    case TYPE_NODE:
      log::debug(log::Target::Engine, "Switching to NODE '{}'", name);
      switch_to_node(engine);
      break;
    case TYPE_ZOOM:
      log::debug(log::Target::Engine, "Switching to ZOOM '{}'", name);
      switch_to_zoom(engine);
      break;
    case TYPE_OVERLAY:
      log::debug(log::Target::Engine, "Switching to OVERLAY '{}'", name);
      switch_to_overlay(engine);
      break;
    case CLICK_ZOOM_OUT:
      log::debug(log::Target::Engine, "Zooming out...");
      zoom_out(engine);
      break;
    case CLICK_ZOOM_BACK:
      log::debug(log::Target::Engine, "Zooming back...");
      zoom_back(engine);
      break;
    default:
      log::warn(log::Target::Engine, "Switch: unsupported kind {}", kind);
      break;
  }
}

void script_switch(Engine& engine, int32_t kind, std::string_view name) {
  if (!engine.screen_stack.handover_from || !moves_game_view(kind)) {
    switch_view(engine, kind, name);
    return;
  }
  std::vector<PendingSwitch>& waiting = engine.screen_stack.switches_after_pass;
  // A full queue drops the newest request; those already waiting keep their place.
  if (waiting.size() >= MAX_SWITCHES_AFTER_PASS) {
    log::warn(log::Target::Engine, "Switch: more than {} switches during a pass through black, '{}' dropped",
              MAX_SWITCHES_AFTER_PASS, name);
    return;
  }
  log::debug(log::Target::Engine, "Switch to '{}' waits until the pass through black is over", name);
  // The name is copied, as the caller's string may be gone by the time the switch is made.
  waiting.push_back({kind, std::string(name)});
}

void run_switches_after_pass(Engine& engine) {
  // A room's entry function may ask for more; they are made at once, the pass being over.
  const std::vector<PendingSwitch> due = std::exchange(engine.screen_stack.switches_after_pass, {});
  // Calls switch_view directly, so these switches cannot land in the queue again.
  for (const PendingSwitch& pending : due) switch_view(engine, pending.kind, pending.name);
}

void update_texture(Engine& engine, int32_t index, std::string_view file, bool reload) {
  if (!reload) {
    apply_face_texture(engine, index, file);
    return;
  }
  // Taken before the name changes and the slots are refilled, so the fade starts from the old
  // picture.
  capture_fade_source(engine, false);
  apply_face_texture(engine, index, file);

  const World& world = engine.world;
  std::string picture;
  std::string mask;
  uint32_t picture_slot = 0;
  uint32_t mask_slot = 0;
  // Faces count from 1 in scripts and from 0 in the tables: index 3 is faces[2] in slot SLOT_FACES
  // + 2.
  if (index >= 1 && index <= static_cast<int32_t>(NODE_FACES)) {
    const Node& node = world.nodes[world.bound(TYPE_NODE) < world.nodes.size() ? world.bound(TYPE_NODE) : 0];
    picture = node.faces[index - 1];
    mask = node.masks[index - 1];
    picture_slot = gfx::SLOT_FACES + static_cast<uint32_t>(index - 1);
    mask_slot = gfx::SLOT_MASKS + static_cast<uint32_t>(index - 1);
  } else if (index == TYPE_ZOOM) {
    const Zoom& zoom = world.zooms[world.bound(TYPE_ZOOM) < world.zooms.size() ? world.bound(TYPE_ZOOM) : 0];
    picture = zoom.texture;
    mask = zoom.mask;
    picture_slot = gfx::SLOT_ZOOM;
    mask_slot = gfx::SLOT_ZOOM_MASK;
  } else if (index == TYPE_OVERLAY) {
    const uint64_t id = world.bound(TYPE_OVERLAY);
    picture = world.overlays[id < world.overlays.size() ? id : 0].texture;
    picture_slot = gfx::SLOT_OVERLAY;
  } else {
    return;
  }
  load_texture(engine, picture_slot, picture);
  // An overlay has no mask and leaves mask_slot at 0, so the check also keeps that slot from being
  // loaded by mistake.
  if (!mask.empty()) load_texture(engine, mask_slot, mask);
}

void set_font(Engine& engine, std::string_view name) {
  engine.font_name = name;
  load_texture(engine, gfx::SLOT_FONT, name);
}

void resolve_current_ids(Engine& engine) {
  World& world = engine.world;
  uint64_t node = 0;
  uint64_t zoom = 0;
  if (world.current_room != 0 && world.current_room < world.rooms.size()) {
    world.binds[type_index(TYPE_ROOM)] = world.current_room;
    const Room& room = world.rooms[world.current_room];
    node = room.cur_node;
    zoom = room.zoom_stack.empty() ? 0 : room.zoom_stack.back();
  }
  if (node < world.nodes.size()) world.binds[type_index(TYPE_NODE)] = node;
  // With a zoom stack of [4, 7] the bind becomes 7; with an empty one it becomes 0, which clears a
  // zoom that has been left. Without a valid current room, node and zoom are both 0 here.
  if (zoom < world.zooms.size()) world.binds[type_index(TYPE_ZOOM)] = zoom;
}

// An ordinary zoom switch, so the black zoom goes onto the current room's zoom stack and has to be
// taken off by a zoom out.
void switch_to_black(Engine& engine) { switch_view(engine, TYPE_ZOOM, BLACK_ZOOM); }

void pass_through_black(Engine& engine, double seconds) {
  // Lives to the end of the function, so the hand-over spans the wait and the zoom out as well.
  const Handover handover(engine);
  switch_to_black(engine);
  if (engine.loop_hooks.wait_seconds) engine.loop_hooks.wait_seconds(engine, seconds);
  // Takes off the top zoom, which must still be the black one: [A, black] goes back to A, [black]
  // to the node. A zoom pushed by a script during the wait would be popped in its place, which is
  // why script_switch queues those.
  switch_view(engine, CLICK_ZOOM_OUT, "");
}

}  // namespace quorin
