/*
 * Copies the running game into a SaveData and writes it to a slot. gather_save_data takes the
 * script's globals first, then the settings and journal, the world and the sound channels.
 * write_save turns that record into text and puts the text through the same acceptance test a load
 * uses before the file is written. Lists tied to the world keep its order and length, because a
 * record is matched to its object by position alone.
 */
#include "save/save_gather.h"

#include "save/lua_globals.h"
#include "save/save_acceptance.h"
#include "save/save_writer.h"

namespace quorin {

// A save made in the menu records the view stored when the menu opened, and one made in the
// journal records VIEW_NODE.
int32_t saved_view_state(uint32_t view_state, uint32_t menu_saved_view_state) {
  if (view_state == VIEW_ZOOM) return VIEW_ZOOM;
  if (view_state == VIEW_MENU) return static_cast<int32_t>(menu_saved_view_state);
  return VIEW_NODE;
}

// Filled by position: `loaded` and `playing` are both bool, so swapping them would still compile.
ChannelSave channel_save(uint64_t ch, const audio::ChannelSnapshot& snapshot) {
  // Fades are unsigned in the mixer and signed in the file; the cast keeps every value round-trip.
  return {ch,
          snapshot.name,
          snapshot.loaded,
          snapshot.playing,
          snapshot.target_volume,
          static_cast<int32_t>(snapshot.fade_in_secs),
          static_cast<int32_t>(snapshot.fade_out_secs),
          snapshot.looped};
}

std::vector<TimerSave> clone_timers(const std::vector<Timer>& timers) {
  std::vector<TimerSave> out;
  out.reserve(timers.size());
  for (const Timer& t : timers) out.push_back({t.id, t.interval, t.elapsed, t.enabled, t.func});
  return out;
}

// Room i must land in element i, so no room may be skipped, not even the placeholder 0.
std::vector<RoomSave> collect_room_saves(const World& world) {
  std::vector<RoomSave> out;
  out.reserve(world.rooms.size());
  for (const Room& r : world.rooms) out.push_back({r.cur_node, r.entry_node, r.zoom_stack, clone_timers(r.timers)});
  return out;
}

std::vector<NodeFaces> collect_node_faces(const World& world) {
  std::vector<NodeFaces> out;
  out.reserve(world.nodes.size());
  for (const Node& n : world.nodes) out.emplace_back(n.faces, n.masks);
  return out;
}

std::vector<std::pair<std::string, std::string>> collect_zoom_textures(const World& world) {
  std::vector<std::pair<std::string, std::string>> out;
  out.reserve(world.zooms.size());
  for (const Zoom& z : world.zooms) out.emplace_back(z.texture, z.mask);
  return out;
}

std::vector<ItemSave> collect_item_saves(const World& world) {
  std::vector<ItemSave> out;
  out.reserve(world.items.size());
  for (const Item& i : world.items) out.push_back({i.icon, i.title, i.refusal, i.refusal_audio});
  return out;
}

// Turns flags into indices: {false, true, true} gives {1, 2}. Scanning upwards keeps the list
// ascending, as SaveData expects.
std::vector<uint64_t> collect_seen_indices(const std::vector<bool>& seen) {
  std::vector<uint64_t> out;
  for (size_t i = 0; i < seen.size(); ++i)
    if (seen[i]) out.push_back(i);
  return out;
}

Result<SaveData> gather_save_data(const SaveSources& src, std::string_view label) {
  SaveData d;
  d.label = label;
  auto globals = collect_numeric_globals(src.L);
  // The one step here that returns an error; what follows is copying.
  if (!globals) return std::move(globals).error();
  d.globals = std::move(*globals);
  d.fx = src.fx;
  d.ambience = src.ambience;
  d.hints_active = src.hints_active;
  d.font = src.font;
  d.journal_lines = src.journal_lines;
  d.journal_seen = collect_seen_indices(src.journal_seen);
  d.journal_first = src.journal_first;
  d.yaw = src.yaw;
  d.look_y = src.look_y;

  const World& w = src.world;
  d.state = saved_view_state(w.view_state, src.menu_saved_view_state);
  // Stored as it is, without the mapping that saved_view_state applies to the current view.
  d.prev_state = static_cast<int32_t>(w.prev_view_state);
  d.cur_room = w.current_room;
  d.global_timers = clone_timers(w.global_timers);
  d.rooms = collect_room_saves(w);
  d.node_faces = collect_node_faces(w);
  d.zoom_textures = collect_zoom_textures(w);
  d.objects_enabled.reserve(w.spots.size());
  for (const Spot& s : w.spots) d.objects_enabled.push_back(s.enabled);
  d.items = collect_item_saves(w);
  d.inventory = w.inventory;

  d.channels.reserve(sound::CHANNEL_LAST);
  // Idle channels are recorded too, so the list has one entry per channel.
  for (uint64_t ch = sound::CHANNEL_FIRST; ch <= sound::CHANNEL_LAST; ++ch)
    d.channels.push_back(channel_save(ch, src.channel_snapshot(ch)));
  return d;
}

Status write_save(const SaveSources& sources, const std::filesystem::path& path, std::string_view label) {
  auto data = gather_save_data(sources, label);
  if (!data) return std::move(data).error();
  const std::string text = format_save_data(*data);
  // Tests the finished text rather than the record, so a formatting fault is caught as well. A
  // refusal returns before write_save_text is called, and the parsed copy is dropped.
  if (auto accepted = accept_save_text(text, path, world_counts(sources.world)); !accepted)
    return std::move(accepted).error();
  return write_save_text(path, text);
}

}  // namespace quorin
