/*
 * Puts a parsed save back into the running game through the SaveTarget interface. The Lua globals
 * go first because they are the one step that can fail; settings, journal and world fields follow.
 * Writing the world also yields the names of the views to open, which are switched to only after
 * the world and the sound channels are in place. Camera, item icons and font come last, on top of
 * what the view switches leave.
 */
#include "save/save_restore.h"

#include "base/log.h"
#include "save/lua_globals.h"

#include <algorithm>

namespace quorin {
namespace {

std::vector<Timer> timers_from(const std::vector<TimerSave>& saved) {
  std::vector<Timer> out;
  out.reserve(saved.size());
  for (const TimerSave& t : saved) out.push_back({t.func, t.id, t.interval, t.elapsed, t.enabled});
  return out;
}

// Each channel is emptied first, so one saved as not loaded ends up silent. The file must be
// loaded before the play call has anything to start, and a fade of 0 means none was saved.
void apply_channels(SaveTarget& target, const std::vector<ChannelSave>& channels) {
  for (const ChannelSave& c : channels) {
    // The footsteps and the zoom sounds belong to the view, which the switch restarts.
    if (c.ch == CHANNEL_FOOTSTEP || c.ch == CHANNEL_ZOOM) continue;
    target.free_sound(c.ch);
    if (c.loaded) target.load_sound(c.ch, c.file);
    target.set_sound_volume(c.ch, c.gain);
    if (c.playing) target.play_sound(c.ch, c.looped);
    if (c.fade_out != 0) target.fade_out_sound(c.ch, static_cast<uint32_t>(c.fade_out));
    if (c.fade_in != 0) target.fade_in_sound(c.ch, static_cast<uint32_t>(c.fade_in));
  }
}

void apply_item_icons(SaveTarget& target, const std::vector<std::pair<uint64_t, std::string>>& icons) {
  for (const auto& [id, icon] : icons) {
    if (icon.empty()) continue;
    // There are 128 - 64 = 64 slots for items: id 63 takes slot 127, the last one, and id 64 would
    // run past the end. Such an item keeps its icon name but gets no texture.
    if (id >= TEXTURE_SLOTS - SLOT_ITEM_BASE) {
      log::warn(log::Target::Engine, "item {} has no texture slot for its icon {}", id, icon);
      continue;
    }
    target.load_texture(SLOT_ITEM_BASE + static_cast<uint32_t>(id), icon);
  }
}

}  // namespace

std::vector<std::pair<uint64_t, std::string>> collect_item_icons(const std::vector<Item>& items) {
  std::vector<std::pair<uint64_t, std::string>> out;
  // Starts at 1, so item 0 is left out. Names are copied, so the list stays valid if scripts
  // change the items while textures load.
  for (size_t id = 1; id < items.size(); ++id) out.emplace_back(id, items[id].icon);
  return out;
}

ViewsToReopen apply_world_save(World& world, const SaveData& data) {
  world.prev_view_state = static_cast<ViewState>(data.prev_state);
  world.global_timers = timers_from(data.global_timers);
  // Rooms are matched by position. When the counts differ, the surplus on either side is ignored
  // and extra rooms in the world keep their present state. The lists below follow the same rule.
  for (size_t i = 0; i < std::min(data.rooms.size(), world.rooms.size()); ++i) {
    Room& room = world.rooms[i];
    const RoomSave& saved = data.rooms[i];
    room.cur_node = saved.cur_node;
    room.entry_node = saved.entry_node;
    room.zoom_stack = saved.zoom_stack;
    room.timers = timers_from(saved.timers);
  }
  for (size_t i = 0; i < std::min(data.node_faces.size(), world.nodes.size()); ++i) {
    world.nodes[i].faces = data.node_faces[i].first;
    world.nodes[i].masks = data.node_faces[i].second;
  }
  for (size_t i = 0; i < std::min(data.zoom_textures.size(), world.zooms.size()); ++i) {
    world.zooms[i].texture = data.zoom_textures[i].first;
    world.zooms[i].mask = data.zoom_textures[i].second;
  }
  for (size_t i = 0; i < std::min(data.objects_enabled.size(), world.spots.size()); ++i)
    world.spots[i].enabled = data.objects_enabled[i];
  for (size_t i = 0; i < std::min(data.items.size(), world.items.size()); ++i) {
    Item& item = world.items[i];
    const ItemSave& saved = data.items[i];
    item.icon = saved.icon;
    item.title = saved.title;
    item.refusal = saved.refusal;
    item.refusal_audio = saved.refusal_audio;
  }
  // The inventory is never left empty: a save without entries becomes a list holding only 0.
  world.inventory = data.inventory.empty() ? std::vector<uint64_t>{0} : data.inventory;
  world.held_item = 0;
  // A room past the end becomes the last one: 20 in a world of 12 rooms gives 11. The world needs
  // at least one room.
  world.current_room = std::min<uint64_t>(data.cur_room, world.rooms.size() - 1);

  ViewsToReopen views;
  Room& room = world.rooms[world.current_room];
  // The zoom to reopen is the top of the current room's stack, and only when the save was made in
  // the zoom view. In other states the stack is kept whole.
  if (data.state == VIEW_ZOOM && !room.zoom_stack.empty()) {
    const uint64_t zoom = room.zoom_stack.back();
    if (zoom < world.zooms.size()) {
      room.zoom_stack.pop_back();  // entering the zoom pushes it again
      views.zoom = world.zooms[zoom].name;
    } else {
      log::warn(log::Target::Engine, "saved zoom {} does not exist; the room opens without it", zoom);
    }
  }
  world.binds[type_index(TYPE_ROOM)] = world.current_room;
  views.room = room.name;
  return views;
}

Status apply_save(SaveTarget& target, const SaveData& data) {
  // Must stay the first step: an error returns here before the target has been touched further.
  if (auto st = restore_numeric_globals(target.lua(), data.globals); !st) return st;
  target.set_fx(data.fx);
  target.set_ambience(data.ambience);
  target.set_hints_active(data.hints_active);
  std::vector<bool> seen(JOURNAL_SEEN_FLAGS, false);
  for (uint64_t id : data.journal_seen)
    if (id < seen.size()) seen[id] = true;
  target.set_journal(data.journal_lines, std::move(seen), static_cast<uint32_t>(data.journal_first));

  const ViewsToReopen views = apply_world_save(target.world(), data);
  apply_channels(target, data.channels);
  // With saved room 0 no view is switched, though the rest is still applied. Otherwise the room
  // opens before the zoom that lies on its stack.
  if (data.cur_room != 0) {
    target.switch_view(TYPE_ROOM, views.room);
    if (views.zoom) target.switch_view(TYPE_ZOOM, *views.zoom);
  }
  target.set_camera(data.yaw, data.look_y);
  // Reads the icons from the world after the switches rather than from the save, so changes made
  // by scripts in between are respected.
  apply_item_icons(target, collect_item_icons(target.world().items));
  if (!data.font.empty()) target.set_font(data.font);
  return {};
}

}  // namespace quorin
