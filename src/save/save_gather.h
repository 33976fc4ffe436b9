// Writing a save: gathering the running game into a SaveData, then into the slot file.
//
// The engine hands over only what a save holds, each piece borrowed for the call, so nothing here
// needs the engine itself. Call it with no engine block held: the Lua walk and the channel reads
// take their own locks.
#pragma once

#include "audio/channel_ops.h"
#include "base/error.h"
#include "save/save_data.h"
#include "world/world.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <lua.hpp>

namespace quorin {

struct SaveSources {
  lua_State* L;
  const World& world;
  std::array<bool, 8> fx;  // settings switches 1030..1037
  std::array<int32_t, 3> ambience;
  bool hints_active;
  std::string_view font;
  const std::vector<std::string>& journal_lines;
  const std::vector<bool>& journal_seen;  // by entry id
  uint64_t journal_first;
  float yaw;
  float look_y;
  uint32_t menu_saved_view_state;  // the view the open menu returns to
  // Called for channels 1 to 17 in turn, each under the mixer's lock on its own.
  std::function<audio::ChannelSnapshot(uint64_t ch)> channel_snapshot;
};

// Gathers in the save's order: label, globals, fx, ambience, hints, font, journal, camera, then the
// world in one read, then the channels. Fails only on a Lua error during the globals walk.
Result<SaveData> gather_save_data(const SaveSources& sources, std::string_view label);

// Gathers and writes the slot file with write_save_text, when a load would accept the text.
// Errors: the Lua error, those of accept_save_text, or those of write_save_text. A failure leaves
// the old file as it was.
Status write_save(const SaveSources& sources, const std::filesystem::path& path, std::string_view label);

// The view a save records: zoom stays zoom, the menu records the view it was opened from (as it
// is), every other screen records the node view.
int32_t saved_view_state(uint32_t view_state, uint32_t menu_saved_view_state);

ChannelSave channel_save(uint64_t ch, const audio::ChannelSnapshot& snapshot);

std::vector<RoomSave> collect_room_saves(const World& world);
std::vector<NodeFaces> collect_node_faces(const World& world);
std::vector<std::pair<std::string, std::string>> collect_zoom_textures(const World& world);
std::vector<ItemSave> collect_item_saves(const World& world);
std::vector<uint64_t> collect_seen_indices(const std::vector<bool>& seen);
std::vector<TimerSave> clone_timers(const std::vector<Timer>& timers);

}  // namespace quorin
