/*
 * Turns a FrameState into quads: compose_frame picks the layers by view state, then puts captions,
 * the pointer and the history page on top. The FrameAdvance is threaded through the layers, which
 * read the fade from it and write the stepped value back, so a view drawn beneath another hands
 * its progress on. Push order is stacking order. The field of view, the free look and the face
 * clocks are advanced by separate functions that write through their reference parameters.
 */
#include "render/frame_composer.h"

#include "base/game_text.h"
#include "render/cursor.h"
#include "render/inventory_screen.h"
#include "render/look_control.h"
#include "render/menu_screen.h"
#include "render/prompt_lines.h"
#include "render/scene_views.h"
#include "ui/caption_placement.h"
#include "ui/text_quads.h"
#include "ui/text_wrap.h"

#include <algorithm>
#include <cmath>

namespace quorin::render {

namespace {

constexpr gfx::Color WHITE = {1, 1, 1, 1};
constexpr gfx::Color PROMPT_COLOR = {0.1f, 0.75f, 0.75f, 1};
constexpr gfx::Color PROMPT_HIGHLIGHT = {0.1f, 1, 1, 1};

void push_text(gfx::FrameBuilder& frame, float x, float y, std::string_view text, const gfx::Color& color) {
  ui::push_text(frame, x, y, text, color, gfx::BLEND_SRC_ALPHA, gfx::BLEND_ONE_MINUS_SRC_ALPHA, 1);
}

// Copies the state's effects for their clocks, then overwrites the four switches, so switch values
// already in `st.fx` have no effect.
FaceEffects face_effects(const FrameState& st) {
  const Settings& s = *st.settings;
  FaceEffects fx = st.fx;
  fx.night = s.fx[FX_NIGHT];
  fx.rain = s.fx[FX_RAIN];
  fx.firelight = s.fx[FX_FIRELIGHT];
  fx.dim_flicker = s.fx[FX_DIM_FLICKER];
  return fx;
}

// Whether this frame's layers include the node panorama, as the view or under a prompt or overlay.
bool draws_node_faces(const World& world) {
  if (shows_node_view(world.view_state)) return true;
  // Must agree with draw_underneath, which draws the node for VIEW_NODE alone; otherwise clocks
  // would restart for faces that were not drawn.
  return (world.view_state == VIEW_PROMPT || world.view_state == VIEW_OVERLAY) && world.prev_view_state == VIEW_NODE;
}

// The layers below read the fade and the sky blend as the frame's earlier layers left them.
SceneInputs scene_inputs(const FrameState& st, const FrameAdvance& out) {
  const Settings& s = *st.settings;
  SceneInputs in;
  in.world = st.world;
  in.settings = st.settings;
  in.camera = st.camera;
  in.fov = st.fov;
  // The setting shows outlines even while input is locked; the held key does so only while it is
  // not.
  in.show_outlines = s.show_hotspots || (st.hotspot_key_held && !st.input_locked);
  in.wall_seconds = st.wall_seconds;
  in.fx = face_effects(st);
  in.fade = out.fade;
  in.frame_step = st.frame_step;
  in.sky = st.sky;
  // Replaces the blend copied from the state with the frame's running one, so a step taken by an
  // earlier layer is not lost.
  in.sky.blend = out.sky_blend;
  return in;
}

void take_scene_advance(FrameAdvance& out, const SceneAdvance& scene) {
  out.fade = scene.fade;
  out.sky_blend = scene.blend;
}

void draw_node(gfx::FrameBuilder& frame, const FrameState& st, FrameAdvance& out) {
  take_scene_advance(out, draw_node_view(frame, scene_inputs(st, out)));
}

void draw_zoom(gfx::FrameBuilder& frame, const FrameState& st, FrameAdvance& out) {
  take_scene_advance(out, draw_zoom_view(frame, scene_inputs(st, out)));
}

void draw_inventory(gfx::FrameBuilder& frame, const FrameState& st, FrameAdvance& out) {
  const InventoryView view{st.world->inventory, st.world->held_item};
  out.fade = render::draw_inventory(frame, view, out.fade, st.frame_step, st.settings->fade_speed);
}

void draw_menu_view(gfx::FrameBuilder& frame, const FrameState& st, FrameAdvance& out) {
  out.fade = draw_menu(frame, st.menu, out.fade, st.frame_step, st.settings->fade_speed);
}

// Declared ahead because draw_underneath calls it and it is defined further down.
void draw_journal(gfx::FrameBuilder& frame, const FrameState& st, FrameAdvance& out);

void draw_underneath(gfx::FrameBuilder& frame, const FrameState& st, FrameAdvance& out) {
  switch (st.world->prev_view_state) {
    case VIEW_NODE:
      return draw_node(frame, st, out);
    case VIEW_ZOOM:
      return draw_zoom(frame, st, out);
    case VIEW_INVENTORY:
      return draw_inventory(frame, st, out);
    case VIEW_MENU:
      return draw_menu_view(frame, st, out);
    case VIEW_JOURNAL:
      return draw_journal(frame, st, out);
    // A previous view without a case here draws nothing and leaves the fade and the sky blend as
    // they were.
    default:
      return;
  }
}

void draw_scaled_picture(gfx::FrameBuilder& frame, uint32_t slot, gfx::Vec2 size, uint8_t scale, gfx::BlendCode src,
                         gfx::BlendCode dst) {
  // The override applies to this one rectangle. It is reset right after the push, or later layers
  // would be placed with the picture's mapping too.
  frame.mapping_override = scaled_picture_mapping(frame, size, scale);
  frame.push_screen_rect(slot, src, dst, WHITE, {0, 64, size.x, 64 + size.y}, {0, 0, 1, 1});
  frame.mapping_override.reset();
}

void draw_cutscene(gfx::FrameBuilder& frame, const FrameState& st, FrameAdvance& out) {
  const gfx::SlotInfo video = frame.slots[gfx::SLOT_VIDEO];
  if (video.filled) {
    float fx = 1, fy = 1;
    // Widths of 640 and 800 both come out at 1025 units (640 * 1.6015625 and 800 * 1.28125), just
    // covering a 1024-unit width. Videos of 1024 pixels or more keep their own size.
    if (video.width < 800) {
      fx = 1.6015625f;
      fy = 1.8170733f;
    } else if (video.width < 1024) {
      fx = PICTURE_SCALE_X;
      fy = 1.333984375f;
    }
    const gfx::Vec2 size{static_cast<float>(video.width) * fx, static_cast<float>(video.height) * fy};
    draw_scaled_picture(frame, gfx::SLOT_VIDEO, size, st.settings->port.VIDEO_SCALE, gfx::BLEND_ONE, gfx::BLEND_ONE);
  }
  // Runs even when the video slot is empty, so the fade goes on without a picture.
  out.fade = draw_fade(frame, out.fade, st.frame_step, st.settings->fade_speed);
}

// The fade runs twice in this frame, once under the overlay and once over it.
void draw_overlay(gfx::FrameBuilder& frame, const FrameState& st, FrameAdvance& out) {
  draw_underneath(frame, st, out);
  draw_scaled_picture(frame, gfx::SLOT_OVERLAY, picture_scene_size(frame, gfx::SLOT_OVERLAY),
                      st.settings->port.ZOOM_SCALE, gfx::BLEND_SRC_ALPHA, gfx::BLEND_ONE_MINUS_SRC_ALPHA);
  out.fade = draw_fade(frame, out.fade, st.frame_step, st.settings->fade_speed);
}

void draw_prompt(gfx::FrameBuilder& frame, const FrameState& st) {
  const size_t count = st.prompt_lines.size();
  const bool centred = st.world->prev_view_state == VIEW_MENU;
  for (size_t k = 0; k < count; ++k) {
    const std::string& line = st.prompt_lines[k];
    const float y = prompt_line_top(count, k);
    float x = 16;
    gfx::Color color = PROMPT_COLOR;
    if (centred) {
      const size_t n = character_count(line);
      // Halving in whole numbers makes 20 and 21 characters start at the same x: 512 - 10 * 10 - 4
      // = 408.
      x = 512 - 10 * static_cast<float>(n / 2) - 4;
      if (k + 1 == count) color = WHITE;
    }
    push_text(frame, x, y, line, color);
    // An unset highlight equals no index. The highlighted line is pushed a second time, over its
    // normal colour.
    if (st.prompt_highlight == k) push_text(frame, x, y, line, PROMPT_HIGHLIGHT);
  }
}

void draw_journal(gfx::FrameBuilder& frame, const FrameState& st, FrameAdvance& out) {
  draw_picture(frame, gfx::SLOT_LOGO, gfx::BLEND_ONE, gfx::BLEND_ONE, WHITE);
  const size_t first = st.journal_first_line;
  // At most two columns, 76 lines. A first line past the end of the journal leaves `end` below it,
  // and the loop draws nothing.
  const size_t end = std::min(st.journal_lines.size(), first + 2 * JOURNAL_COLUMN_LINES);
  for (size_t i = first; i < end; ++i) {
    // The 41st line shown has i - first = 40, giving row 2 of the right column: x 512, y 100 + 32
    // = 132.
    const size_t row = (i - first) % JOURNAL_COLUMN_LINES;
    const float x = i - first < JOURNAL_COLUMN_LINES ? 32.0f : 512.0f;
    push_text(frame, x, 100 + 16 * static_cast<float>(row), st.journal_lines[i], {0, 0, 0, 1});
  }
  out.fade = draw_fade(frame, out.fade, st.frame_step, st.settings->fade_speed);
}

void draw_captions(gfx::FrameBuilder& frame, const FrameState& st, FrameAdvance& out) {
  const Settings& s = *st.settings;
  const ui::CaptionFrame caption = ui::caption_frame(*st.caption, s.TXT_SPEED, st.frame_step, st.fx.now);
  ui::for_each_placed_caption(caption.lines, s.port.LARGE_SUBTITLES, s.port.SUBTITLE_BOX,
                              [&](const ui::PlacedCaption& placed) { ui::push_caption(frame, placed); });
  // Handed back instead of stored, since the state is read-only here; it stays unset in frames
  // that draw no captions.
  out.caption = caption.step;
}

void draw_history(gfx::FrameBuilder& frame, const FrameState& st) {
  std::optional<ui::HistoryLayout> fresh;  // an empty deque allocates, so only when needed
  // `fresh` lives at function scope because `wrapped` may refer into it until the last line is
  // pushed.
  const auto& wrapped = st.history_lines ? *st.history_lines : fresh.emplace().lines(*st.message_history);
  const size_t first = first_history_entry(wrapped);
  push_full_target(frame, gfx::SLOT_WHITE, gfx::BLEND_SRC_ALPHA, gfx::BLEND_ONE_MINUS_SRC_ALPHA, {0, 0, 0, 0.85f});
  if (first == wrapped.size()) {
    push_text(frame, 32, 384, "no messages yet", {0.6f, 0.6f, 0.6f, 1});
    return;
  }
  float y = 24;
  // Lines are 17 units apart, with 4 more after each entry, so a page of 32 one-line entries ends
  // at 24 + 32 * 21 = 696. The newest entry is white, older ones grey.
  for (size_t e = first; e < wrapped.size(); ++e) {
    const gfx::Color color = e + 1 == wrapped.size() ? WHITE : gfx::Color{0.7f, 0.7f, 0.7f, 1};
    for (const std::string& line : wrapped[e]) {
      push_text(frame, 32, y, line, color);
      y += 17;
    }
    y += 4;
  }
}

}  // namespace

void advance_fov(float& fov, uint32_t& swing_dir, bool swing, float base_fov) {
  if (!swing) {
    // The direction is left alone, so a later swing resumes the way it was last going.
    fov = base_fov;
    return;
  }
  if (swing_dir == 1) {
    fov += FOV_SWING_STEP;
    // The limit is tested after the step, so the angle can pass it by up to one step before
    // turning. A full sweep from 35 to 55 takes about 4000 calls.
    if (fov > FOV_SWING_MAX) swing_dir = 2;
  } else {
    fov -= FOV_SWING_STEP;
    if (fov < FOV_SWING_MIN) swing_dir = 1;
  }
}

bool shows_node_view(ViewState view) {
  // Mirrors the switch in compose_frame: a view given its own case there must be listed here too,
  // or the free look would keep turning the camera behind it.
  switch (view) {
    case VIEW_CUTSCENE:
    case VIEW_ZOOM:
    case VIEW_INVENTORY:
    case VIEW_OVERLAY:
    case VIEW_MENU:
    case VIEW_PROMPT:
    case VIEW_JOURNAL:
      return false;
    default:
      return true;
  }
}

void step_look(CameraState& camera, const gfx::FrameBuilder& frame, const FrameState& st) {
  const Settings& s = *st.settings;
  if (!shows_node_view(st.world->view_state) || !st.motion_enabled || s.QUICKMODE || st.input_locked) return;
  const float scale = frame.ui_scale;
  // update_look works in logical units, so window pixels are divided by the scale. The width is
  // that of the whole target: 2048 pixels at scale 2 give 1024.
  const LookPointer pointer{st.cursor_pos.x / scale, (st.cursor_pos.y - frame.ui_offset.y) / scale,
                            frame.target_size.x / scale};
  // A grabbed mouse gives mouse-look only with ALT_CONTROL set; otherwise the pointer's place near
  // an edge turns the camera.
  update_look(camera, pointer, s.ALT_CONTROL && st.mouse_grabbed, static_cast<uint32_t>(s.CAM_SPEED), st.frame_step);
}

void step_face_clocks(const FrameState& st, FxClock::time_point& lightning_start, FxClock::time_point& flicker_start) {
  if (draws_node_faces(*st.world)) restart_face_clocks(face_effects(st), lightning_start, flicker_start);
}

float gamma_boost(int32_t gamma) {
  constexpr std::array<float, 4> BOOSTS = {0.0f, 0.33f, 0.66f, 1.0f};
  // Clamping keeps the index inside the table: -1 gives 0 and 7 gives 1.0.
  return BOOSTS[static_cast<size_t>(std::clamp(gamma, 0, 3))];
}

size_t first_history_entry(const std::vector<std::vector<std::string>>& wrapped) {
  size_t lines = 0;
  size_t first = wrapped.size();
  // Walks back from the newest entry and stops at the first that would overflow the page, even if
  // a shorter, older one would fit. Entries of 10, 20 and 8 lines give 8, then 28, then 38, which
  // is over 32, so the result is 1.
  while (first > 0 && lines + wrapped[first - 1].size() <= HISTORY_PAGE_LINES) {
    lines += wrapped[first - 1].size();
    --first;
  }
  return first;
}

FrameAdvance compose_frame(gfx::FrameBuilder& frame, const FrameState& st) {
  const Settings& s = *st.settings;
  FrameAdvance out;
  // Seeded from the state, so a view that steps neither value returns it unchanged.
  out.fade = st.fade;
  out.sky_blend = st.sky.blend;
  const bool cursor_visible = !st.input_locked || st.waiting;
  bool captions = true;
  bool cursor = cursor_visible;
  switch (st.world->view_state) {
    case VIEW_CUTSCENE:
      draw_cutscene(frame, st, out);
      cursor = false;
      break;
    case VIEW_ZOOM:
      draw_zoom(frame, st, out);
      break;
    case VIEW_INVENTORY:
      draw_inventory(frame, st, out);
      break;
    case VIEW_OVERLAY:
      draw_overlay(frame, st, out);
      // Unlike the other views, the overlay hides the pointer during locked input even while
      // waiting.
      cursor = !st.input_locked;
      break;
    case VIEW_MENU:
      draw_menu_view(frame, st, out);
      break;
    case VIEW_PROMPT:
      draw_underneath(frame, st, out);
      draw_prompt(frame, st);
      captions = false;
      // A prompt shows the pointer whatever the lock says.
      cursor = true;
      break;
    case VIEW_JOURNAL:
      draw_journal(frame, st, out);
      break;
    default:
      draw_node(frame, st, out);
      break;
  }
  if (captions && st.caption) draw_captions(frame, st, out);
  if (cursor) draw_cursor(frame, st.cursor_pos, st.cursor_code, st.cursor_state);
  // Pushed last, so the page covers the captions and the pointer as well.
  if (st.history_key_held && s.port.HISTORY && st.message_history) draw_history(frame, st);
  out.boost = gamma_boost(s.GAMMA);
  return out;
}

}  // namespace quorin::render
