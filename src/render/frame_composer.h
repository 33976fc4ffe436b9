// One frame's layers by view state, then the common top layers (captions, pointer, message-history
// page) and the brightness boost. GL-free: everything goes into the frame builder, so the engine
// only gathers its state here and presents what was pushed.
#pragma once

#include "gfx/frame_builder.h"
#include "options/settings.h"
#include "render/camera_state.h"
#include "render/cursor.h"
#include "render/menu_view.h"
#include "render/panorama_layers.h"
#include "render/sky_layers.h"
#include "ui/caption_layout.h"
#include "ui/text_wrap.h"
#include "world/world.h"

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quorin::render {

inline constexpr float FOV_SWING_STEP = 0.005f;
inline constexpr float FOV_SWING_MAX = 55.0f;
inline constexpr float FOV_SWING_MIN = 35.0f;
inline constexpr size_t JOURNAL_COLUMN_LINES = 38;
inline constexpr size_t HISTORY_PAGE_LINES = 32;

// Everything a frame reads. Composing changes none of it: what a frame moves on comes back in a
// FrameAdvance.
struct FrameState {
  const World* world = nullptr;
  const Settings* settings = nullptr;
  const CameraState* camera = nullptr;
  float fov = 45;
  FadeProgress fade;
  FaceEffects fx;  // the clocks; compose_frame takes the switches from the settings, the tint from the sky
  SkyState sky;
  double wall_seconds = 0;  // since 1970; negative for a clock before then

  bool input_locked = false;
  bool waiting = false;
  bool motion_enabled = true;
  bool mouse_grabbed = false;
  bool hotspot_key_held = false;
  bool history_key_held = false;
  gfx::Vec2 cursor_pos;  // window pixels
  uint32_t cursor_code = 19;
  CursorState cursor_state = CURSOR_STATE_PLAIN;
  float frame_step = 1;

  std::span<const std::string> prompt_lines;  // bottom-up, the question last
  std::optional<size_t> prompt_highlight;
  MenuView menu;
  std::span<const std::string> journal_lines;
  uint32_t journal_first_line = 0;
  const std::deque<std::string>* message_history = nullptr;
  // The history wrapped by the engine's layout cache; none: wrapped afresh for this frame.
  const std::vector<std::vector<std::string>>* history_lines = nullptr;
  const ui::CaptionState* caption = nullptr;
};

// What composing a frame moved on, for the engine to store back.
struct FrameAdvance {
  float boost = 0;                         // to present the frame with
  FadeProgress fade;                       // the cross-fade after this frame's layers (each stepped it once)
  AmbienceBlend sky_blend;                 // stepped when the frame drew the sky, else as it was
  std::optional<ui::CaptionStep> caption;  // set when the frame drew the captions
};

// Advances the field-of-view swing one step (switch 1035), or holds the field of view at base_fov.
// The engine calls it once per composed frame, before composing.
void advance_fov(float& fov, uint32_t& swing_dir, bool swing, float base_fov);

// True for the views composed as the node panorama (the node view and any view without one of its own).
bool shows_node_view(ViewState view);

// The free look's turn for this frame, in the node view only and while the player may look. The
// engine calls it once per composed frame, just before composing, so the frame shows the turned camera.
void step_look(CameraState& camera, const gfx::FrameBuilder& frame, const FrameState& state);

// Restarts the face-light clocks whose cycle ended, when the frame drew the node's faces. The engine
// calls it once per composed frame, just after composing and before the view may change.
void step_face_clocks(const FrameState& state, FxClock::time_point& lightning_start,
                      FxClock::time_point& flicker_start);

// The boost of a GAMMA value: 0, 0.33, 0.66 or 1.0.
float gamma_boost(int32_t gamma);

// The first message-history entry shown: whole entries, newest last, at most 32 lines in all. Equal
// to the entry count when even the newest alone does not fit.
size_t first_history_entry(const std::vector<std::vector<std::string>>& wrapped);

// Pushes the frame's quads and returns the boost and the values the frame moved on.
[[nodiscard]] FrameAdvance compose_frame(gfx::FrameBuilder& frame, const FrameState& state);

}  // namespace quorin::render
