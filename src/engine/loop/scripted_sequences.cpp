#include "engine/loop/scripted_sequences.h"

#include "audio/channel_ops.h"
#include "audio/channel_roles.h"
#include "base/log.h"
#include "engine/loop/frame_tick.h"
#include "engine/loop/waiting.h"
#include "engine/scene/fade_capture.h"
#include "engine/sound/channel_sound.h"
#include "engine/sound/feedback.h"
#include "engine/sound/sound_handlers.h"
#include "engine/state/engine.h"
#include "engine/state/screen_transitions.h"
#include "engine/state/wait_pointer.h"
#include "render/camera_state.h"
#include "world/world_ops.h"

#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace quorin {
namespace {

constexpr float TURN_RATE = 0.01f;
constexpr float HALF_TURN = 3.14f;
constexpr float MUSIC_DUCK = 0.25f;

struct LookTarget {
  float yaw;
  float pitch;
};

// Literal values as the game's scripts expect them, not multiples of pi.
constexpr std::array<LookTarget, 6> LOOK_TARGETS = {{
    {3.14f, 0.0f},
    {0.0f, 0.0f},
    {1.57f, 0.0f},
    {4.71f, 0.0f},
    {3.14f, 6.28f},
    {3.14f, -1.57f},
}};

void turn_animated(Engine& engine, int32_t direction, LookTarget target) {
  const WaitPointer pointer(engine);
  render::CameraState& camera = engine.camera;
  camera.yaw = std::fmod(camera.yaw, render::FULL_TURN);
  if (camera.yaw < 0.0f) camera.yaw += render::FULL_TURN;
  if (direction == 2 && camera.yaw >= HALF_TURN) target.yaw = render::YAW_WRAP;

  bool& locked = engine.engine_flags.input_locked;
  const bool was_locked = locked;
  bool yaw_done = false;
  bool pitch_done = false;
  while (!engine.engine_flags.quit_requested) {
    if (!yaw_done) yaw_done = step_toward(camera.yaw, target.yaw, engine.frame_step);
    if (!pitch_done) pitch_done = step_toward(camera.pitch, target.pitch, engine.frame_step);
    if (yaw_done && pitch_done) break;
    // Held on every pass: a cross-fade in a timer function clears it, and edge scrolling would then
    // fight the turn.
    locked = true;
    frame_tick(engine);
    pump_while_waiting(engine);
  }
  locked = was_locked;
}

// Moves the music channels' volumes by `delta` from their targets, unclamped: the mixer silences a
// negative volume.
void shift_music(Engine& engine, float delta) {
  audio::SharedMixer& mixer = engine_mixer(engine);
  for (uint32_t channel = sound::CHANNEL_FIRST; channel <= sound::CHANNEL_MUSIC_LAST; ++channel) {
    audio::set_sound_volume(mixer, channel, audio::channel_snapshot(mixer, channel).target_volume + delta);
  }
}

}  // namespace

bool step_toward(float& value, float target, float frame_step) {
  const float d = target - value;
  if (d > 0.0f) {
    value += frame_step * (d + 1.0f) * TURN_RATE;
    if (value < target) return false;
  } else if (d < 0.0f) {
    value -= frame_step * (-d + 1.0f) * TURN_RATE;
    if (value > target) return false;
  }
  value = target;
  return true;
}

void look_at(Engine& engine, int32_t direction, int32_t mode) {
  if (direction < 1 || direction > static_cast<int32_t>(LOOK_TARGETS.size()) || (mode != 1 && mode != 2)) return;
  const LookTarget target = LOOK_TARGETS[static_cast<size_t>(direction - 1)];
  if (mode == 1) {
    engine.camera.yaw = target.yaw;
    engine.camera.pitch = target.pitch;
    return;
  }
  turn_animated(engine, direction, target);
}

void play_cutscene(Engine& engine, std::string_view file) {
  if (engine.launch_options.skip_videos) return;
  std::optional<std::vector<uint8_t>> bytes;
  if (!file.empty()) bytes = engine.archive.read_asset(file);
  if (!bytes) {
    log::warn(log::Target::Engine, "Load: file {} not loaded", file);
    return;
  }
  Result<VideoPlayer> started = start_video(std::move(*bytes));
  if (!started.ok()) {
    log::warn(log::Target::Engine, "{}: {}", file, started.error().message());
    return;
  }
  engine.video_player.reset();
  engine.video_player.emplace(std::move(started).value());

  World& world = engine.world;
  // A film started during another replaces it: both loops then end with this one, back in the
  // view from before the first. Over a screen it returns to that screen.
  open_screen(engine, VIEW_CUTSCENE);
  gfx::free_texture(engine.renderer, gfx::SLOT_VIDEO);
  // The frame composition swaps the view back once the film has ended.
  while (world.view_state == VIEW_CUTSCENE && !engine.engine_flags.quit_requested) {
    frame_tick(engine);
    const bool skip = pump_while_waiting(engine);
    // A skip in the very frame the film ended must not swap the views back again.
    if (skip && world.view_state == VIEW_CUTSCENE) {
      capture_fade_source(engine, false);
      return_from_screen(engine);
      free_channel(engine, sound::CHANNEL_ZOOM);
      break;
    }
  }
  engine.video_player.reset();
}

void script_go(Engine& engine, std::string_view name) {
  World& world = engine.world;
  const Result<uint64_t> id = retrieve_id(world, TYPE_SCRIPT, name);
  if (!id.ok()) {
    log::error(log::Target::Engine, "qrScriptGo: {}", id.error().message());
    return;
  }
  world.binds[type_index(TYPE_SCRIPT)] = *id;
  // A copy: a timer function run between the lines may redefine scripts.
  const std::vector<ScriptLine> lines = world.scripts[*id].lines;

  shift_music(engine, -MUSIC_DUCK);
  for (const ScriptLine& line : lines) {
    if (engine.engine_flags.quit_requested) break;
    if (line.condition != 0 && !engine.settings.HINTS) continue;
    play_on_channel(engine, sound::CHANNEL_VOICE, line.sound);
    if (!line.text.empty()) show_feedback(engine, line.text);
    wait_for_channel(engine, sound::CHANNEL_VOICE);
  }
  shift_music(engine, MUSIC_DUCK);
  show_feedback(engine, "");
}

}  // namespace quorin
