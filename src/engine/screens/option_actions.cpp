/*
 * Steps one setting per action and builds the caption from the value just stored, so the player
 * reads the new state. The return value tells the caller whether the action was an option at all.
 * Speeds cycle through next_speed and are named by speed_name, which both treat an unknown value
 * as a special case of their own.
 */
#include "engine/screens/option_actions.h"

#include "engine/sound/feedback.h"

#include <array>
#include <string>

namespace quorin {
namespace {

constexpr int32_t SPEED_NORMAL = 50;
constexpr int32_t SPEED_FAST = 75;
constexpr int32_t SPEED_SLOW = 25;
constexpr int32_t GAMMA_STEPS = 4;
// Indexed by the stored gamma value, so the order of the names is the order of the steps.
constexpr std::array<const char*, GAMMA_STEPS> GAMMA_NAMES = {"DISABLED", "LOW", "NORMAL", "HIGH"};

const char* on_off(bool on) { return on ? "ON" : "OFF"; }

const char* speed_name(int32_t speed) {
  if (speed == SPEED_FAST) return "FAST";
  if (speed == SPEED_SLOW) return "SLOW";
  // An unlisted speed also reads NORMAL, the value next_speed would move it to.
  return "NORMAL";
}

}  // namespace

int32_t next_speed(int32_t speed) {
  if (speed == SPEED_NORMAL) return SPEED_FAST;
  if (speed == SPEED_FAST) return SPEED_SLOW;
  return SPEED_NORMAL;
}

bool option_action(GameState& state, KeyAction action) {
  Settings& s = state.settings;
  switch (action) {
    case KeyAction::HINTS:
      s.HINTS = !s.HINTS;
      show_feedback(state, std::string("hints ") + on_off(s.HINTS));
      return true;
    case KeyAction::SURROUND:
      s.SURROUND = !s.SURROUND;
      show_feedback(state, std::string("surround music ") + on_off(s.SURROUND));
      return true;
    case KeyAction::CAMERA_SPEED:
      s.CAM_SPEED = next_speed(s.CAM_SPEED);
      show_feedback(state, std::string("camera speed ") + speed_name(s.CAM_SPEED));
      return true;
    case KeyAction::TEXT_SPEED:
      s.TXT_SPEED = next_speed(s.TXT_SPEED);
      show_feedback(state, std::string("text speed ") + speed_name(s.TXT_SPEED));
      return true;
    // From 3 the step wraps to 0, DISABLED; from -6 it gives -5, remainder -1, then 3, HIGH, so
    // the name index stays in range.
    case KeyAction::GAMMA:
      // A non-negative remainder even for a value that slipped past the settings reader's clamp.
      s.GAMMA = ((s.GAMMA + 1) % GAMMA_STEPS + GAMMA_STEPS) % GAMMA_STEPS;
      show_feedback(state, std::string("gamma correction ") + GAMMA_NAMES[static_cast<size_t>(s.GAMMA)]);
      return true;
    case KeyAction::LOG:
      s.LOG = !s.LOG;
      return true;
    default:
      return false;
  }
}

}  // namespace quorin
