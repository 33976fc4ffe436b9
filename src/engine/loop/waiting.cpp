/*
 * Keeps the game running inside a call that has to wait. Each wait loop alternates frame_tick with
 * pump_while_waiting, which takes the place of the normal input handling: clicks and keys can skip
 * or set held-key flags but do not reach the scene. A skip or a quit request ends the wait early.
 */
#include "engine/loop/waiting.h"

#include "audio/channel_ops.h"
#include "engine/loop/engine_exit.h"
#include "engine/loop/frame_tick.h"
#include "engine/loop/key_commands.h"
#include "engine/sound/sound_handlers.h"
#include "engine/state/engine.h"

#include <chrono>

namespace quorin {
namespace {

constexpr uint64_t FIRST_FX_CHANNEL = sound::CHANNEL_FX_FIRST;
constexpr uint64_t LAST_FX_CHANNEL = sound::CHANNEL_FX_LAST;

}  // namespace

bool pump_while_waiting(Engine& engine) {
  const PortOptions& po = engine.settings.port;
  bool skip = false;
  // The whole batch is handled even after a skip, so later key releases and resizes are not lost.
  for (const InputRecord& record : pump_platform_events(engine.platform)) {
    switch (record.kind) {
      case INPUT_CURSOR:
        if (!engine.mouse_grabbed) engine.cursor_pos = {record.a, record.b};
        break;
      case INPUT_RELEASE:
        if (record.code == BUTTON_LEFT && po.CLICK_SKIP) skip = true;
        break;
      case INPUT_KEY_DOWN: {
        const KeyAction action = wait_key_action(record.code, po);
        if (action == KeyAction::SKIP) skip = true;
        hold_key(engine, action, true);
        break;
      }
      case INPUT_KEY_UP:
        hold_key(engine, wait_key_action(record.code, po), false);
        break;
      case INPUT_RESIZE:
        gfx::resize_surface(engine.renderer, record.a_u32(), record.b_u32());
        break;
      case INPUT_QUIT:
        quit_on_request(engine);
        // Counts as a skip too, so the waiting loop ends in this pass.
        skip = true;
        break;
      default:
        break;
    }
  }
  return skip;
}

void wait_for_channel(Engine& engine, uint32_t channel) {
  audio::SharedMixer& mixer = engine_mixer(engine);
  while (audio::is_sound_playing(mixer, channel)) {
    if (engine.engine_flags.quit_requested) return;
    frame_tick(engine);
    if (pump_while_waiting(engine)) {
      // A skip must also stop the sound, or it would play on after the wait.
      free_channel(engine, channel);
      return;
    }
  }
}

void play_effect_waiting(Engine& engine, uint32_t channel, std::string_view file, bool wait, bool loop) {
  // The effect is started whether or not a wait is wanted; only a successful start is waited for.
  if (play_effect(engine, channel, file, loop) && wait) wait_for_channel(engine, channel);
}

WaitPointer::WaitPointer(Engine& engine) : engine_(engine), on_(engine.settings.wait_cursor) {
  if (!on_) return;
  engine_.engine_flags.waiting = true;
  engine_.cursor_code = CURSOR_WAIT;
}

WaitPointer::~WaitPointer() {
  if (!on_) return;
  engine_.engine_flags.waiting = false;
  const uint64_t item = engine_.world.held_item;
  // Holding item 3 gives CURSOR_ITEM_BASE + 3, so the pointer shows the held item again after the
  // wait.
  engine_.cursor_code = item != 0 ? static_cast<uint32_t>(CURSOR_ITEM_BASE + item) : CURSOR_DEFAULT;
}

void wait_seconds(Engine& engine, double seconds) {
  const WaitPointer pointer(engine);
  engine.engine_flags.motion_enabled = false;

  const Clock::time_point start = engine.clock_now();
  while (std::chrono::duration<double>(engine.clock_now() - start).count() < seconds) {
    // Leaves by break, not return, so that motion is switched back on below.
    if (engine.engine_flags.quit_requested) break;
    frame_tick(engine);
    if (pump_while_waiting(engine)) {
      audio::SharedMixer& mixer = engine_mixer(engine);
      for (uint64_t channel = FIRST_FX_CHANNEL; channel <= LAST_FX_CHANNEL; ++channel) {
        // Rewinds the effects still playing, where a skipped wait_for_channel frees its channel.
        if (audio::is_sound_playing(mixer, channel)) audio::rewind_sound(mixer, channel);
      }
      break;
    }
  }

  engine.engine_flags.motion_enabled = true;
}

}  // namespace quorin
