// The game as the player knows it, apart from the devices that show and play it (window, GPU,
// sound output, archive, Lua): built and changed without any of them.
#pragma once

#include "engine/state/caption_state.h"
#include "engine/state/fade_state.h"
#include "engine/state/hint_state.h"
#include "engine/state/journal_state.h"
#include "engine/state/menu_state.h"
#include "engine/state/message_history.h"
#include "engine/state/prompt_state.h"
#include "engine/state/run_clock.h"
#include "engine/state/screen_stack.h"
#include "engine/state/subtitle_cues.h"
#include "options/settings.h"
#include "render/camera_state.h"
#include "render/cursor.h"
#include "world/world.h"

#include <array>
#include <cstdint>

namespace quorin {

inline constexpr uint32_t CURSOR_DEFAULT = 19;
inline constexpr uint32_t CURSOR_WAIT = 57;
inline constexpr uint32_t CURSOR_ITEM_BASE = 64;

struct EngineFlags {
  uint32_t switch_kind = 0;  // kind of the latest view switch
  bool input_locked = false;
  bool waiting = false;
  bool motion_enabled = true;
  bool quit_requested = false;  // never cleared once set
  bool initialized = false;     // qrInit has loaded its assets
};

struct CursorPos {
  float x = 0.0f;
  float y = 0.0f;
};

struct GameState {
  explicit GameState(ClockPace pace = ClockPace::Real) : clock(pace) {}

  // Every clock reading of the game goes through here; first, so that the blocks below start their
  // own clocks from it.
  RunClock clock;
  Settings settings;
  World world;
  EngineFlags engine_flags;
  render::CameraState camera;
  FadeState fade_state;
  CaptionState caption_state{{}, clock.now()};  // its clock starts with the engine
  PromptState prompt_state;
  JournalState journal_state;
  HintState hint_state;
  MenuState menu_state;
  ScreenStack screen_stack;
  SubtitleCues subtitle_cues;
  MessageHistory message_history;
  uint32_t cursor_code = CURSOR_DEFAULT;
  render::CursorState cursor_state = render::CURSOR_STATE_PLAIN;
  std::array<int32_t, 3> ambience_ids = {311, 311, 311};

  Clock::time_point clock_now() const { return clock.now(); }
};

}  // namespace quorin
