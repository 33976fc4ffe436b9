// Everything parsed from the command line, handed whole to the engine's start-up.
#pragma once

#include "launch/scripted_input.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quorin {

struct SnapRequest {
  uint32_t frame = 0;  // the engine's frame counter at which the picture is taken
  std::string path;    // unchanged from the command line

  friend bool operator==(const SnapRequest&, const SnapRequest&) = default;
};

struct LaunchOptions {
  std::vector<ScriptedInputEvent> input_events;
  std::vector<SnapRequest> snaps;
  std::vector<std::pair<std::string, std::string>> port_overrides;  // --opt pairs, in order
  std::optional<SnapRequest> shot;
  std::optional<std::string> exec_lua;
  std::optional<std::string> script_override;
  std::optional<std::pair<uint32_t, uint32_t>> window_size;
  std::optional<std::pair<int32_t, int32_t>> window_pos;
  bool skip_videos = false;

  // Runs driven by tests must not change the player's settings file.
  bool suppresses_settings_write() const { return !input_events.empty() || !port_overrides.empty() || shot; }
  // Runs that take pictures or replay input step every frame by exactly one sixtieth of a second,
  // and the engine's clock with it, so that what they see and hear depends on frame numbers and
  // not on the machine's speed.
  bool fixed_frame_step() const { return !input_events.empty() || !snaps.empty() || shot; }
};

}  // namespace quorin
