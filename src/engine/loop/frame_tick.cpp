/*
 * Carries out one frame: it advances the clocks, draws, then serves subtitles, timers, scripted
 * input and screenshots. Timer functions and replayed input may wait, and a wait runs nested ticks
 * through this same code. Lists and pictures needed after such a call are therefore held in
 * locals, and clocks are set before the calls. The frame number decides which scripted events and
 * screenshots are due, and the final shot also requests the quit.
 */
#include "engine/loop/frame_tick.h"

#include "base/log.h"
#include "engine/loop/key_commands.h"
#include "engine/loop/pointer_routing.h"
#include "engine/loop/screenshot.h"
#include "engine/scene/click_actions.h"
#include "engine/scene/render_frame.h"
#include "engine/scene/view_switch.h"
#include "engine/screens/main_menu.h"
#include "engine/sound/feedback.h"
#include "engine/state/screen_transitions.h"
#include "script/lua_call.h"

#include <algorithm>
#include <chrono>
#include <optional>

namespace quorin {
namespace {

constexpr auto TIMER_PERIOD = std::chrono::seconds(1);

// Adds one to each enabled timer and collects the functions of those that are due. With an
// interval of 3 a timer fires on the third tick, then is disabled with its count at 0, so it fires
// once until something enables it again.
void count_timers(std::vector<Timer>& timers, std::vector<std::string>& fired) {
  for (Timer& timer : timers) {
    if (!timer.enabled) continue;
    timer.elapsed += 1;
    if (timer.elapsed >= timer.interval) {
      timer.elapsed = 0;
      timer.enabled = false;
      fired.push_back(timer.func);
    }
  }
}

void update_grab(Engine& engine) {
  const EngineFlags& flags = engine.engine_flags;
  // Slideshow mode turns by clicks on the window's edges, which a pinned pointer never reaches.
  const bool grab = engine.world.view_state == VIEW_NODE && engine.settings.ALT_CONTROL && !engine.settings.QUICKMODE &&
                    !flags.input_locked && flags.motion_enabled;
  // Only a change of state reaches the platform. The look velocities are cleared with it, so
  // motion left from one mode does not carry on in the other.
  if (grab != engine.mouse_grabbed) {
    set_cursor_grab(engine.platform, grab);
    engine.camera.accel = 0.0f;
    engine.camera.vel_yaw = 0.0f;
    engine.camera.vel_pitch = 0.0f;
  }
  // Set again on each frame while grabbed, as the centre depends on the scale, the offset and the
  // target size.
  if (grab) engine.cursor_pos = grab_centre(engine.renderer.frame);
  engine.mouse_grabbed = grab;
}

void show_due_subtitle(Engine& engine, Clock::time_point now) {
  SubtitleCues& subtitles = engine.subtitle_cues;
  if (!subtitles.clock) return;
  const double t = std::chrono::duration<double>(now - *subtitles.clock).count();
  // No index means that no cue has been shown yet, so the search starts at 0. At most one cue is
  // shown per call: if two are overdue, the second waits for the next frame.
  const size_t next = subtitles.shown_index ? *subtitles.shown_index + 1 : 0;
  if (next >= subtitles.cues.size() || t < subtitles.cues[next].start) return;
  subtitles.shown_index = next;
  // A copy, so the text does not depend on the cue list while show_feedback works.
  const std::string text = subtitles.cues[next].text;
  show_feedback(engine, text);
}

void run_timers(Engine& engine, Clock::time_point now) {
  if (now - engine.timer_clock < TIMER_PERIOD) return;
  // Set before any function runs, so a nested tick does not count the same second again. It is set
  // to `now` rather than moved on by one period: after a gap of 3 seconds the timers count one
  // tick, not three.
  engine.timer_clock = now;
  // The names are gathered before the first call, as a timer function may change the timers or the
  // current room. Global timers count only in the node view; the room's timers count in every
  // view.
  const std::vector<std::string> fired = count_timer_tick(engine.world, engine.world.view_state == VIEW_NODE);
  // Whatever a timer brings waits or goes beneath, even during a function the player's action runs.
  const PlayerAction not_the_players(engine, std::nullopt);
  for (const std::string& name : fired) {
    log::debug(log::Target::Engine, "timer -> {}", name);
    call_lua_function(engine.L(), name);
    resolve_current_ids(engine);
  }
  // A timer function may change what the options page shows.
  if (!fired.empty() && engine.world.view_state == VIEW_MENU) refresh_option_rows(engine);
}

void replay_test_input(Engine& engine, const ScriptedInputEvent& event) {
  const gfx::FrameBuilder& frame = engine.renderer.frame;
  // The same mapping from interface units to window pixels as for __post; Look uses x and y
  // unmapped, as yaw and pitch.
  const CursorPos mapped{event.x * frame.ui_scale + frame.ui_offset.x, event.y * frame.ui_scale + frame.ui_offset.y};
  switch (event.kind) {
    case ScriptedInputKind::Click:
      // The position is set before routing, since route_mouse is given only the event and no
      // coordinates.
      engine.cursor_pos = mapped;
      route_mouse(engine, PointerEvent::Move);
      route_mouse(engine, PointerEvent::LeftPress);
      route_mouse(engine, PointerEvent::LeftRelease);
      break;
    case ScriptedInputKind::RightClick:
      engine.cursor_pos = mapped;
      route_mouse(engine, PointerEvent::RightPress);
      route_mouse(engine, PointerEvent::RightRelease);
      break;
    case ScriptedInputKind::Move:
      engine.cursor_pos = mapped;
      route_mouse(engine, PointerEvent::Move);
      break;
    case ScriptedInputKind::Key:
      key_down(engine, event.key);
      break;
    case ScriptedInputKind::KeyUp:
      key_up(engine, event.key);
      break;
    case ScriptedInputKind::Look:
      engine.camera.yaw = event.x;
      engine.camera.pitch = event.y;
      break;
  }
}

bool screenshot_due(const LaunchOptions& options, uint32_t frame) {
  if (options.shot && options.shot->frame == frame) return true;
  return std::any_of(options.snaps.begin(), options.snaps.end(),
                     [frame](const SnapRequest& snap) { return snap.frame == frame; });
}

// False (with the error logged) when the picture could not be written.
bool write_requested(const std::optional<gfx::ReadbackImage>& image, const std::string& path) {
  // A missing picture becomes an error of its own, so it is logged along the same path as a failed
  // write.
  Status written = image ? write_screenshot(path, *image) : Status(Error("no frame was read back"));
  if (!written) log::error(log::Target::Engine, "screenshot {}: {}", path, written.error().full());
  return written.ok();
}

}  // namespace

float frame_step_for(double dt_seconds, float factor) {
  // The cap limits the step after a long pause. The factor is applied after the clamp, so the
  // result itself may lie outside FRAME_STEP_MIN to FRAME_STEP_MAX.
  const double steps = std::min(dt_seconds, FRAME_STEP_CAP_SECONDS) * STEPS_PER_SECOND;
  return std::clamp(static_cast<float>(steps), FRAME_STEP_MIN, FRAME_STEP_MAX) * factor;
}

std::vector<std::string> count_timer_tick(World& world, bool include_global) {
  std::vector<std::string> fired;
  if (include_global) count_timers(world.global_timers, fired);
  // Room 0 has no timers counted, and an index past the end of the list is skipped instead of
  // read.
  if (world.current_room != 0 && world.current_room < world.rooms.size()) {
    count_timers(world.rooms[world.current_room].timers, fired);
  }
  return fired;
}

// The point a grabbed pointer is held at, in window pixels. With a scale of 1 and no offset
// CLASSIC gives (512, 384); FULL takes the middle of the target, and the other views mix the
// target's middle x with the scene's y.
CursorPos grab_centre(const gfx::FrameBuilder& frame) {
  const float s = frame.ui_scale;
  const float scene_y = frame.ui_offset.y + (64.0f + 320.0f) * s;
  switch (frame.view_mode) {
    case DisplayView::CLASSIC:
      return {frame.ui_offset.x + 512.0f * s, scene_y};
    case DisplayView::FULL:
      return {frame.target_size.x * 0.5f, frame.target_size.y * 0.5f};
    default:
      return {frame.target_size.x * 0.5f, scene_y};
  }
}

void frame_tick(Engine& engine) {
  // Both are stepped before the time is read, so `now` already belongs to this frame.
  engine.clock.step_frame();
  engine.audio->step_frame();
  const Clock::time_point now = engine.clock_now();
  // When the clock follows frames, each one counts as a single step's time, so the outcome does
  // not depend on how fast the machine draws.
  const double elapsed = engine.clock.follows_frames()
                             ? 1.0 / STEPS_PER_SECOND
                             : std::chrono::duration<double>(now - engine.frame_clock).count();
  engine.frame_step = frame_step_for(elapsed, engine.settings.frame_step_factor);
  engine.frame_clock = now;

  update_grab(engine);
  // Passes false for the click, so this only updates what lies under the pointer; it runs before
  // the drawing so that the frame can show it.
  handle_scene_pointer(engine, engine.cursor_pos.x, engine.cursor_pos.y, false);
  render_frame(engine, true);

  // Read back now: this frame's input may draw other frames (captures, nested ticks of a wait)
  // before its screenshots are written.
  std::optional<gfx::ReadbackImage> picture;
  // The number this frame will get if no timer runs nested ticks; it is compared with the real one
  // further down.
  const uint32_t drawn_as = engine.frame_counter + 1;
  if (screenshot_due(engine.launch_options, drawn_as)) picture = gfx::read_back_frame(engine.renderer);

  show_due_subtitle(engine, now);
  run_timers(engine, now);

  // Kept local: nested ticks advance the counter while this frame's requests are served.
  const uint32_t frame = ++engine.frame_counter;
  // A timer's wait ticked frames of its own, so this one took a later number than the one it was
  // drawn as: its pictures are what the screen shows now, the wait's last frame.
  if (frame != drawn_as && screenshot_due(engine.launch_options, frame)) {
    picture = gfx::read_back_frame(engine.renderer);
  }

  // Goes by index and copies the event, because replaying it can run scripts and nested ticks; no
  // iterator or reference is held across that.
  for (size_t i = 0; i < engine.launch_options.input_events.size(); ++i) {
    const ScriptedInputEvent event = engine.launch_options.input_events[i];
    if (event.frame != frame) continue;
    log::debug(log::Target::Engine, "test input @{}: {}", frame, describe_test_input(event));
    replay_test_input(engine, event);
  }
  for (size_t i = 0; i < engine.launch_options.snaps.size(); ++i) {
    if (engine.launch_options.snaps[i].frame != frame) continue;
    const std::string path = engine.launch_options.snaps[i].path;
    if (write_requested(picture, path)) log::info(log::Target::Engine, "screenshot {}", path);
  }
  // Comes after the input and the snaps, so those due on this same frame are still served. The
  // quit is requested even when the write fails, so the run ends either way.
  if (engine.launch_options.shot && engine.launch_options.shot->frame == frame) {
    const std::string path = engine.launch_options.shot->path;
    if (write_requested(picture, path)) log::info(log::Target::Engine, "screenshot written to {}", path);
    engine.engine_flags.quit_requested = true;
  }
}

}  // namespace quorin
