// The --input list: synthetic input events keyed to frame numbers, for automated runs.
//
// Text form: "<frame>:<kind>:<arg>;..." with kinds click, rclick, move, look (a point "x,y"),
// key and keyup (a key name). An item that does not parse is dropped with a warning naming it and
// why; empty items are dropped quietly.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorin {

enum class ScriptedInputKind : uint8_t { Click = 0, RightClick = 1, Move = 2, Key = 3, KeyUp = 4, Look = 5 };

struct ScriptedInputEvent {
  uint32_t frame = 0;  // the frame tick during which it is replayed; the first tick is frame 1
  ScriptedInputKind kind = ScriptedInputKind::Click;
  uint8_t key = 0;  // KeyCode of Key and KeyUp
  float x = 0.0f;   // logical 1024 x 768 units (Look: yaw)
  float y = 0.0f;   // (Look: pitch)

  friend bool operator==(const ScriptedInputEvent&, const ScriptedInputEvent&) = default;
};

std::vector<ScriptedInputEvent> parse_test_inputs(std::string_view text);
std::optional<ScriptedInputEvent> parse_test_input_item(std::string_view item);
std::pair<float, float> parse_point(std::string_view text);

// "Click(512.0, 384.0)", "Key(Space)": the kind's name and its values, for the replay's log line.
std::string describe_test_input(const ScriptedInputEvent& event);

}  // namespace quorin
