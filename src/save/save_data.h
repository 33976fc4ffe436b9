// The records of a save file. Member order is the order of the keys in the file and of the
// elements in the array form, so it must not change.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace quorin {

struct TimerSave {
  int32_t id = 0;
  int32_t interval = 0;
  int32_t elapsed = 0;
  bool enabled = false;
  std::string func;

  bool operator==(const TimerSave&) const = default;
};

struct RoomSave {
  uint64_t cur_node = 0;
  uint64_t entry_node = 0;
  std::vector<uint64_t> zoom_stack;  // innermost last
  std::vector<TimerSave> timers;

  bool operator==(const RoomSave&) const = default;
};

struct ItemSave {
  std::string icon;
  std::string title;
  std::string refusal;
  std::string refusal_audio;

  bool operator==(const ItemSave&) const = default;
};

struct ChannelSave {
  uint64_t ch = 0;  // 1 to 17
  std::string file;
  bool loaded = false;
  bool playing = false;
  float gain = 0.0f;     // the target volume, not the current one
  int32_t fade_in = 0;   // seconds, 0 for none
  int32_t fade_out = 0;  // seconds, 0 for none
  bool looped = false;

  bool operator==(const ChannelSave&) const = default;
};

using NodeFaces = std::pair<std::array<std::string, 6>, std::array<std::string, 6>>;  // faces, masks

// Lists indexed by object id (rooms, node_faces, zoom_textures, objects_enabled, items) start
// with the placeholder record 0 and are tied to the world by position alone.
struct SaveData {
  std::string label;
  std::vector<std::pair<std::string, double>> globals;  // sorted by name
  std::array<bool, 8> fx{};                             // switch of key 1030 + i
  std::array<int32_t, 3> ambience{};                    // value of key 1042 + i
  bool hints_active = false;
  std::string font;
  std::vector<std::string> journal_lines;
  std::vector<uint64_t> journal_seen;  // ascending
  uint64_t journal_first = 0;
  float yaw = 0.0f;
  float look_y = 0.0f;
  int32_t state = 0;
  int32_t prev_state = 0;
  uint64_t cur_room = 0;
  std::vector<TimerSave> global_timers;
  std::vector<RoomSave> rooms;
  std::vector<NodeFaces> node_faces;
  std::vector<std::pair<std::string, std::string>> zoom_textures;  // texture, mask
  std::vector<bool> objects_enabled;
  std::vector<ItemSave> items;
  std::vector<uint64_t> inventory;
  std::vector<ChannelSave> channels;

  bool operator==(const SaveData&) const = default;
};

}  // namespace quorin
