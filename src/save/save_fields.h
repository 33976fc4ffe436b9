// The members of each save record, in file order, for the reader and the writer (internal).
#pragma once

#include "save/save_data.h"

#include <cstddef>
#include <string_view>

namespace quorin::detail {

// Left undefined on purpose of lookup: a type without a specialization below has no `count`, which
// is what SaveRecord tests.
template <typename T>
struct RecordFields;

template <>
struct RecordFields<TimerSave> {
  static constexpr std::string_view name = "TimerSave";
  // Kept by hand: it must equal the number of f calls in visit, and nothing here compares the two.
  static constexpr size_t count = 5;
  // R is deduced, so one visit serves both directions: a const record hands f const members to
  // read, a mutable one hands it members to fill.
  template <typename R, typename F>
  static void visit(R& r, F&& f) {
    f("id", r.id);
    f("interval", r.interval);
    f("elapsed", r.elapsed);
    f("enabled", r.enabled);
    f("func", r.func);
  }
};

template <>
struct RecordFields<RoomSave> {
  static constexpr std::string_view name = "RoomSave";
  static constexpr size_t count = 4;
  template <typename R, typename F>
  static void visit(R& r, F&& f) {
    // The string is the key and the call order is the file order, so renaming or moving a line
    // changes the save format even though it still compiles.
    f("cur_node", r.cur_node);
    f("entry_node", r.entry_node);
    f("zoom_stack", r.zoom_stack);
    f("timers", r.timers);
  }
};

template <>
struct RecordFields<ItemSave> {
  static constexpr std::string_view name = "ItemSave";
  static constexpr size_t count = 4;
  template <typename R, typename F>
  static void visit(R& r, F&& f) {
    f("icon", r.icon);
    f("title", r.title);
    f("refusal", r.refusal);
    f("refusal_audio", r.refusal_audio);
  }
};

template <>
struct RecordFields<ChannelSave> {
  static constexpr std::string_view name = "ChannelSave";
  static constexpr size_t count = 8;
  template <typename R, typename F>
  static void visit(R& r, F&& f) {
    f("ch", r.ch);
    f("file", r.file);
    f("loaded", r.loaded);
    f("playing", r.playing);
    f("gain", r.gain);
    f("fade_in", r.fade_in);
    f("fade_out", r.fade_out);
    f("looped", r.looped);
  }
};

template <>
struct RecordFields<SaveData> {
  static constexpr std::string_view name = "SaveData";
  // A new member of SaveData needs a line in visit and one more here; without the line it is never
  // visited.
  static constexpr size_t count = 22;
  template <typename R, typename F>
  static void visit(R& r, F&& f) {
    f("label", r.label);
    f("globals", r.globals);
    f("fx", r.fx);
    f("ambience", r.ambience);
    f("hints_active", r.hints_active);
    f("font", r.font);
    f("journal_lines", r.journal_lines);
    f("journal_seen", r.journal_seen);
    f("journal_first", r.journal_first);
    f("yaw", r.yaw);
    f("look_y", r.look_y);
    f("state", r.state);
    f("prev_state", r.prev_state);
    f("cur_room", r.cur_room);
    f("global_timers", r.global_timers);
    f("rooms", r.rooms);
    // The elements are pairs of arrays, not records, so SaveRecord is false for them and they need
    // handling of their own.
    f("node_faces", r.node_faces);
    f("zoom_textures", r.zoom_textures);
    f("objects_enabled", r.objects_enabled);
    f("items", r.items);
    f("inventory", r.inventory);
    f("channels", r.channels);
  }
};

// Tells records from plain values at compile time: true for TimerSave, false for int32_t.
template <typename T>
concept SaveRecord = requires {
  RecordFields<T>::count;
};

}  // namespace quorin::detail
