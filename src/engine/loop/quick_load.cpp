/*
 * Hands quick_load a callback that fades the sound channels, switches to black, holds it through
 * wait_seconds and then switches out again.
 */
#include "engine/loop/quick_load.h"

#include "audio/channel_ops.h"
#include "engine/loop/waiting.h"
#include "engine/scene/view_switch.h"
#include "engine/screens/save_slots.h"
#include "engine/sound/sound_handlers.h"
#include "engine/state/engine.h"

namespace quorin {
namespace {

constexpr int32_t SWITCH_ZOOM = 2002;
constexpr int32_t SWITCH_ZOOM_OUT = 32;
constexpr double BLACK_SECONDS = 1.0;

}  // namespace

void quick_load_behind_black(Engine& engine) {
  quick_load(engine, [&engine] {
    audio::SharedMixer& mixer = engine_mixer(engine);
    for (uint32_t channel = 1; channel <= sound::CHANNEL_LAST; ++channel) audio::fade_out_sound(mixer, channel, 1);
    switch_view(engine, SWITCH_ZOOM, "black");
    // Frames keep running during this wait, and a skip or a quit request ends it early.
    wait_seconds(engine, BLACK_SECONDS);
    switch_view(engine, SWITCH_ZOOM_OUT, "");
  });
}

}  // namespace quorin
