/*
 * Replaces the sound on a mixer channel: the old one is freed first, so an empty name just leaves
 * the channel unloaded.
 */
#include "engine/channel_sound.h"

#include "audio/channel_ops.h"
#include "engine/engine.h"

namespace quorin {

void play_on_channel(Engine& engine, uint32_t channel, std::string_view name) {
  audio::SharedMixer& mixer = engine_mixer(engine);
  audio::free_sound(mixer, channel);
  if (name.empty()) return;
  audio::load_sound(mixer, channel, name, engine.archive.read_asset(name));
  audio::play_sound(mixer, channel, false);
}

}  // namespace quorin
