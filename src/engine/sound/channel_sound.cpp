/*
 * Replaces a channel's contents with one unlooped sound; freeing comes first, so an empty name
 * just silences the channel.
 */
#include "engine/sound/channel_sound.h"

#include "audio/channel_ops.h"
#include "engine/sound/sound_handlers.h"
#include "engine/state/engine.h"

namespace quorin {

void play_on_channel(Engine& engine, uint32_t channel, std::string_view name) {
  free_channel(engine, channel);
  if (name.empty()) return;
  load_channel(engine, channel, name);
  audio::play_sound(engine_mixer(engine), channel, false);
}

}  // namespace quorin
