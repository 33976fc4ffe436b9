/*
 * Decides whether a parsed save may be applied, without changing it or the world. check_save_data
 * first runs check_values, which needs nothing but the save, and then, if counts were given,
 * check_ids, which compares ids with the size of the world. The helpers return an empty Status on
 * success, and the first failure ends the whole check, so an error names one fault even if the
 * save has several. Asset names all go through is_safe_asset_name.
 */
#include "save/save_check.h"

#include "audio/channel_roles.h"
#include "base/log_text.h"
#include "world/world.h"

#include <fmt/format.h>

#include <array>
#include <cmath>
#include <limits>

namespace quorin {
namespace {

Error name_refused(std::string_view what, const std::string& name) {
  return Error(fmt::format("{} \"{}\" is not a relative name inside the game folder", what, log_text(name)));
}

// For single names. An empty name passes, since is_safe_asset_name accepts it.
Status check_name(std::string_view what, const std::string& name) {
  if (is_safe_asset_name(name)) return {};
  return name_refused(what, name);
}

Status check_number(std::string_view what, double value) {
  if (std::isfinite(value)) return {};
  return Error(fmt::format("{} is not a finite number", what));
}

// The tick adds one to `elapsed`; a count the engine never reaches by ticking would overflow there.
Status check_timers(std::string_view what, const std::vector<TimerSave>& timers) {
  if (timers.size() > MAX_TIMERS)
    return Error(fmt::format("{} holds {} timers, more than {}", what, timers.size(), MAX_TIMERS));
  for (const TimerSave& timer : timers)
    if (timer.elapsed < 0 || timer.elapsed == std::numeric_limits<int32_t>::max())
      return Error(fmt::format("{} timer {} has elapsed {}, which no timer counts to", what, timer.id, timer.elapsed));
  return {};
}

// The writer writes each channel once; more would each stop, load and play a sound in turn.
Status check_channels(const std::vector<ChannelSave>& channels) {
  if (channels.size() > sound::CHANNEL_LAST)
    return Error(fmt::format("{} channel entries, more than {}", channels.size(), sound::CHANNEL_LAST));
  // Indexed by the channel number itself, so element 0 stays unused.
  std::array<bool, sound::CHANNEL_LAST + 1> seen{};
  for (const auto& channel : channels) {
    // Must come before the lookup in `seen`: a number past CHANNEL_LAST would index outside the
    // array.
    if (channel.ch < sound::CHANNEL_FIRST || channel.ch > sound::CHANNEL_LAST)
      return Error(fmt::format("channel {} is not a sound channel", channel.ch));
    if (seen[channel.ch]) return Error(fmt::format("channel {} is given twice", channel.ch));
    seen[channel.ch] = true;
    if (auto st = check_number(fmt::format("channel {} gain", channel.ch), channel.gain); !st) return st;
    if (auto st = check_name(fmt::format("channel {} sound", channel.ch), channel.file); !st) return st;
  }
  return {};
}

// Ids run from 0 to count - 1. With 12 nodes, 11 passes and 12 is refused; with a count of 0 every
// id is refused. The vowel test only picks the article, as in "an item id" or "a node id".
Status check_id(std::string_view what, uint64_t id, size_t count, std::string_view kind) {
  if (id < count) return {};
  const bool vowel = !kind.empty() && std::string_view("aeiou").find(kind.front()) != std::string_view::npos;
  return Error(fmt::format("{} {} is not {} {} id (the game has {})", what, id, vowel ? "an" : "a", kind, count));
}

// The views a save can record: none yet, or any screen but the "go back" target.
bool is_saved_view(int32_t view) {
  // Relies on the order of the view constants: a screen numbered beyond VIEW_JOURNAL would be
  // refused until this range is widened.
  return view == 0 || (view >= static_cast<int32_t>(VIEW_NODE) && view <= static_cast<int32_t>(VIEW_JOURNAL) &&
                       view != static_cast<int32_t>(VIEW_BACK));
}

Status check_values(const SaveData& data) {
  // Globals alone may hold an infinity: scripts use math.huge as a bound.
  for (const auto& [name, value] : data.globals)
    if (std::isnan(value)) return Error(fmt::format("global {} is not a number", log_text(name)));
  if (auto st = check_number("yaw", data.yaw); !st) return st;
  if (auto st = check_number("look_y", data.look_y); !st) return st;
  if (auto st = check_name("font", data.font); !st) return st;
  if (!is_saved_view(data.state)) return Error(fmt::format("state {} is not a view", data.state));
  if (!is_saved_view(data.prev_state)) return Error(fmt::format("prev_state {} is not a view", data.prev_state));
  // The line count itself is allowed: with 5 lines, 5 passes and 6 does not, and an empty journal
  // still passes with 0.
  if (data.journal_first > data.journal_lines.size())
    return Error(
        fmt::format("journal_first {} is past the {} journal lines", data.journal_first, data.journal_lines.size()));
  if (auto st = check_timers("global_timers", data.global_timers); !st) return st;
  for (size_t i = 0; i < data.rooms.size(); ++i)
    if (auto st = check_timers(fmt::format("room {}", i), data.rooms[i].timers); !st) return st;
  // A save holds thousands of names: what is refused is named only once one is.
  for (size_t i = 0; i < data.node_faces.size(); ++i) {
    for (const auto& face : data.node_faces[i].first)
      if (!is_safe_asset_name(face)) return name_refused(fmt::format("node {} face", i), face);
    for (const auto& mask : data.node_faces[i].second)
      if (!is_safe_asset_name(mask)) return name_refused(fmt::format("node {} mask", i), mask);
  }
  for (size_t i = 0; i < data.zoom_textures.size(); ++i) {
    const auto& [picture, mask] = data.zoom_textures[i];
    if (!is_safe_asset_name(picture)) return name_refused(fmt::format("zoom {} picture", i), picture);
    if (!is_safe_asset_name(mask)) return name_refused(fmt::format("zoom {} mask", i), mask);
  }
  // The title and the refusal text are not asset names, so they go unchecked here.
  for (size_t i = 0; i < data.items.size(); ++i) {
    const ItemSave& item = data.items[i];
    if (!is_safe_asset_name(item.icon)) return name_refused(fmt::format("item {} icon", i), item.icon);
    if (!is_safe_asset_name(item.refusal_audio))
      return name_refused(fmt::format("item {} sound", i), item.refusal_audio);
  }
  return check_channels(data.channels);
}

Status check_ids(const SaveData& data, const WorldCounts& world) {
  // Measured against the world's rooms, not the saved list: with 30 rooms and 10 saved records, a
  // current room of 20 passes.
  if (auto st = check_id("cur_room", data.cur_room, world.rooms, "room"); !st) return st;
  // With 40 saved rooms and a world of 30, the ids in the last 10 records are not looked at.
  const size_t rooms = std::min(data.rooms.size(), world.rooms);
  for (size_t i = 0; i < rooms; ++i) {
    const RoomSave& room = data.rooms[i];
    const std::string what = fmt::format("room {}", i);
    if (auto st = check_id(what + " cur_node", room.cur_node, world.nodes, "node"); !st) return st;
    if (auto st = check_id(what + " entry_node", room.entry_node, world.nodes, "node"); !st) return st;
    for (uint64_t zoom : room.zoom_stack)
      if (auto st = check_id(what + " zoom_stack entry", zoom, world.zooms, "zoom"); !st) return st;
  }
  for (uint64_t item : data.inventory)
    if (auto st = check_id("inventory entry", item, world.items, "item"); !st) return st;
  return {};
}

}  // namespace

// Filled by position, and all four members are size_t, so a swapped pair would compile and check
// ids against the wrong list.
WorldCounts world_counts(const World& world) {
  return {world.rooms.size(), world.nodes.size(), world.zooms.size(), world.items.size()};
}

// Works on the text alone and never asks the file system. Both slashes separate components on
// every platform, so "a\..\b" is refused just like "a/../b".
bool is_safe_asset_name(std::string_view name) {
  // C file functions stop at a NUL, so the name opened could differ from the one checked.
  if (name.find('\0') != std::string_view::npos) return false;
  if (!name.empty() && (name.front() == '/' || name.front() == '\\')) return false;
  if (name.size() >= 2 && name[1] == ':') return false;  // a drive letter
  size_t start = 0;
  // The <= lets the empty component after a trailing slash through: for "a/" the last round starts
  // at 2, the size, where substr is still valid. The next start is 3, which ends the loop.
  while (start <= name.size()) {
    size_t end = name.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = name.size();
    // Compares whole components, so "a..b" and "..." pass.
    if (name.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

Status check_save_data(const SaveData& data, std::optional<WorldCounts> world) {
  if (auto st = check_values(data); !st) return st;
  // Reached only when the values passed. Without counts, ids of missing objects go unnoticed.
  if (world) return check_ids(data, *world);
  return {};
}

}  // namespace quorin
