/*
 * Gathers the engine's state into one FrameState, composes the frame from it and writes the
 * advanced fade, sky blend, boost and caption back, so the next call starts from them. In the
 * cutscene view the due video picture goes into its slot before composing. Once the video is over,
 * the view is switched back after composing but before presenting.
 */
#include "engine/scene/render_frame.h"

#include "engine/state/engine.h"
#include "engine/state/screen_transitions.h"
#include "render/frame_composer.h"

namespace quorin {

namespace {

// Takes the newest due cutscene frame into the video slot; true once the cutscene has ended.
bool advance_cutscene(Engine& engine) {
  // Without a player the cutscene counts as over, so its view is left at the end of this same
  // frame.
  if (!engine.video_player) return true;
  VideoPlayer& player = *engine.video_player;
  const LateFrames late = engine.clock.follows_frames() ? LateFrames::Wait : LateFrames::Skip;
  if (std::optional<VideoFrame> frame = poll_video_frame(player, engine.clock_now(), late)) {
    gfx::upload_texture(engine.renderer, gfx::SLOT_VIDEO, {frame->pixels, frame->width, frame->height});
  }
  // The player having ended is not enough: while a frame is still pending, the cutscene stays up
  // so that the last picture gets its turn.
  return player.ended && !player.pending;
}

// The frame being composed becomes the cross-fade source and the view from before the cutscene
// comes back.
void end_cutscene(Engine& engine) {
  engine.renderer.capture_requested = true;
  engine.fade_state.fade_active = true;
  engine.fade_state.fade_alpha = 0;
  return_from_screen(engine);
}

render::MenuView menu_view(const Engine& engine) {
  const MenuState& menu = engine.menu_state;
  render::MenuView view;
  view.page = menu.page;
  view.hovered_item = menu.hovered_item;
  view.game_running = menu.game_running;
  view.load_disabled = menu.load_disabled;
  view.save_disabled = menu.save_disabled;
  view.has_menu_picture = menu.menu_picture.has_value();
  if (menu.page == PAGE_LOAD || menu.page == PAGE_SAVE) {
    view.rows = menu.slot_lines;
  } else {
    view.rows = menu.option_rows;
  }
  view.slot_has_save = menu.slot_has_save;
  return view;
}

}  // namespace

void render_frame(Engine& engine, bool present) {
  const bool cutscene = engine.world.view_state == VIEW_CUTSCENE;
  const Settings& settings = engine.settings;
  // Moved before state copies engine.fov below, so the frame is composed with the angle of this
  // step.
  render::advance_fov(engine.fov, engine.render_fx.fov_swing_dir, settings.fx[FX_FOV_SWING], settings.base_fov);

  render::FrameState state;
  state.world = &engine.world;
  state.settings = &engine.settings;
  state.camera = &engine.camera;
  state.fov = engine.fov;
  state.fade = engine.fade_state;
  state.sky = {engine.ambience_blend, engine.ambience_ids, engine.sky_dome};
  state.fx.now = engine.clock_now();
  state.fx.lightning_start = engine.render_fx.lightning_start;
  state.fx.flicker_start = engine.render_fx.flicker_start;
  state.wall_seconds = engine.clock.calendar_seconds();
  state.input_locked = engine.engine_flags.input_locked;
  state.waiting = engine.engine_flags.waiting;
  state.motion_enabled = engine.engine_flags.motion_enabled;
  state.mouse_grabbed = engine.mouse_grabbed;
  state.hotspot_key_held = engine.hotspot_key_held;
  state.history_key_held = engine.history_key_held;
  state.cursor_pos = {engine.cursor_pos.x, engine.cursor_pos.y};
  state.cursor_code = engine.cursor_code;
  state.cursor_state = engine.cursor_state;
  state.frame_step = engine.frame_step;
  state.prompt_lines = engine.prompt_state.lines;
  state.prompt_highlight = engine.prompt_state.highlight;
  state.menu = menu_view(engine);
  state.journal_lines = engine.journal_state.lines;
  state.journal_first_line = engine.journal_state.first_line;
  state.message_history = &engine.message_history;
  // The lines are laid out only while the key is held and the option is on; otherwise
  // history_lines keeps its default.
  if (state.history_key_held && settings.port.HISTORY) {
    state.history_lines = &engine.history_layout.lines(engine.message_history);
  }
  state.caption = &engine.caption_state;
  // Outside a cutscene the player is not polled at all. The upload has to come before
  // compose_frame for the new picture to be in this frame.
  const bool cutscene_ended = cutscene && advance_cutscene(engine);
  render::step_look(engine.camera, engine.renderer.frame, state);
  const render::FrameAdvance advance = render::compose_frame(engine.renderer.frame, state);
  engine.renderer.boost = advance.boost;
  engine.fade_state = advance.fade;
  engine.ambience_blend = advance.sky_blend;
  if (advance.caption) ui::apply_caption_step(engine.caption_state, *advance.caption);
  // This frame is already composed, so a start time changed here counts from the next one.
  render::step_face_clocks(state, engine.render_fx.lightning_start, engine.render_fx.flicker_start);
  // Must follow the write-back above, which would overwrite the fade it starts, and the composing,
  // which reads the view through state.world.
  if (cutscene_ended) end_cutscene(engine);
  gfx::present_frame(engine.renderer, present);
}

}  // namespace quorin
