/*
 * Carries out the script's sound requests on fixed mixer channels, mostly as free, load, play in
 * that order because loading needs an idle channel. Music uses three channels that are stopped,
 * set and faded together, and track_play binds its track so that a later fade-out can find that
 * track's own length. Scene sounds are different: set_scene_sound only stores a file name in the
 * room or zoom and plays nothing.
 */
#include "engine/sound/sound_handlers.h"

#include "audio/channel_ops.h"
#include "engine/state/engine.h"
#include "engine/state/report_failure.h"
#include "world/world_ops.h"

#include <algorithm>
#include <array>
#include <string>

namespace quorin {
namespace {

constexpr int32_t KIND_ROOM_SOUND = 40;

// Shared by play, stop and fade, which keeps the side channels in step with the main one.
constexpr std::array<uint32_t, 3> TRACK_CHANNELS = {sound::CHANNEL_TRACK, sound::CHANNEL_TRACK_LEFT,
                                                    sound::CHANNEL_TRACK_RIGHT};

// What track_play needs of the track, copied so that no world reference outlives the lookup.
struct TrackCopy {
  std::string file;
  std::string left_file;
  std::string right_file;
  int32_t volume = 10;
  int32_t fade_in = 0;
  bool looped = false;
};

// Channels count from 1, so 0 is refused.
bool valid_channel(uint32_t channel) { return channel >= 1 && channel <= sound::CHANNEL_LAST; }

}  // namespace

void free_channel(Engine& engine, uint32_t channel) { audio::free_sound(engine_mixer(engine), channel); }

void load_channel(Engine& engine, uint32_t channel, std::string_view file) {
  const AssetSource& assets = engine.archive;
  // The loader borrows the asset source by reference and is called with the name to read.
  audio::load_sound(engine_mixer(engine), channel, file,
                    [&assets](std::string_view name) { return assets.read_asset(name); });
}

bool play_effect(Engine& engine, uint32_t channel, std::string_view file, bool loop) {
  if (!valid_channel(channel)) return false;
  // Whatever played here is cut off, even if the new file then fails to load.
  free_channel(engine, channel);
  load_channel(engine, channel, file);
  audio::play_sound(engine_mixer(engine), channel, loop);
  return true;
}

void play_fx(Engine& engine, std::string_view file) {
  if (file.empty()) return;
  audio::SharedMixer& mixer = engine_mixer(engine);
  for (uint32_t channel = sound::CHANNEL_FX_FIRST; channel <= sound::CHANNEL_FX_LAST; ++channel) {
    if (audio::is_sound_playing(mixer, channel)) continue;
    // A finished effect can still be loaded, and it must go before the channel takes a new file.
    if (audio::is_sound_loaded(mixer, channel)) audio::unload_sound(mixer, channel);
    load_channel(engine, channel, file);
    audio::play_sound(mixer, channel, false);
    return;
  }
}

void track_play(Engine& engine, std::string_view name) {
  TrackCopy track;
  {
    World& world = engine.world;
    // The lookup comes before track_stop, so an unknown name leaves the current music playing.
    const Result<uint64_t> id = retrieve_id(world, TYPE_TRACK, name);
    if (!id) {
      report_failure("qrTrackPlay", id.error());
      return;
    }
    world.binds[type_index(TYPE_TRACK)] = *id;
    const Track& found = world.tracks[*id];
    track = {found.file, found.left_file, found.right_file, found.volume, found.fade_in, found.looped};
  }

  // Read once, so loading and playing agree on whether the side channels take part.
  const bool surround = engine.settings.SURROUND;
  audio::SharedMixer& mixer = engine_mixer(engine);
  track_stop(engine);
  load_channel(engine, sound::CHANNEL_TRACK, track.file);
  if (surround) {
    load_channel(engine, sound::CHANNEL_TRACK_LEFT, track.left_file);
    load_channel(engine, sound::CHANNEL_TRACK_RIGHT, track.right_file);
  }
  // The side channels take the volume and fade even when idle, so a later load starts from them.
  for (uint32_t channel : TRACK_CHANNELS) {
    // Track volumes are in tenths: 10 becomes 1.0 and 5 becomes 0.5.
    audio::set_sound_volume(mixer, channel, static_cast<float>(track.volume) * 0.1f);
    // A negative length from the script means no fade, like 0, not an endless one.
    if (track.fade_in > 0) audio::fade_in_sound(mixer, channel, static_cast<uint32_t>(track.fade_in));
  }
  // Started only after volume and fade are set, so the track does not begin at the wrong loudness.
  audio::play_sound(mixer, sound::CHANNEL_TRACK, track.looped);
  if (surround) {
    audio::play_sound(mixer, sound::CHANNEL_TRACK_LEFT, track.looped);
    audio::play_sound(mixer, sound::CHANNEL_TRACK_RIGHT, track.looped);
  }
}

void track_stop(Engine& engine) {
  for (uint32_t channel : TRACK_CHANNELS) free_channel(engine, channel);
}

void track_fade_out(Engine& engine, int32_t seconds) {
  if (seconds < 0) {
    const World& world = engine.world;
    const uint64_t bound = world.bound(TYPE_TRACK);
    // A binding outside the list falls back to entry 0.
    seconds = bound < world.tracks.size() ? world.tracks[bound].fade_out : world.tracks[0].fade_out;
    // A negative stored length becomes 0; the unsigned cast below would otherwise make it
    // enormous.
    seconds = std::max(seconds, 0);
  }
  audio::SharedMixer& mixer = engine_mixer(engine);
  // A fade longer than the rest of the track is cut to 1: with 3 remaining and 5 asked for, it
  // becomes 1. The main channel decides for the side channels too.
  if (audio::sound_time(mixer, sound::CHANNEL_TRACK, audio::TIME_REMAINING) < seconds) seconds = 1;
  for (uint32_t channel : TRACK_CHANNELS) audio::fade_out_sound(mixer, channel, static_cast<uint32_t>(seconds));
}

void set_scene_sound(Engine& engine, int32_t kind, std::string_view file) {
  World& world = engine.world;
  if (kind == CLICK_ZOOM_OUT || kind == CLICK_ZOOM_BACK || kind == TYPE_ZOOM) {
    const uint64_t zoom = world.bound(TYPE_ZOOM);
    // Entry 0 stands for no bound zoom, so it is reported rather than written to.
    if (zoom == 0 || zoom >= world.zooms.size()) {
      report_failure("qrAudio", not_bound(TYPE_ZOOM));
      return;
    }
    (kind == TYPE_ZOOM ? world.zooms[zoom].zoom_in_sound : world.zooms[zoom].zoom_out_sound) = std::string(file);
  } else if (kind == KIND_ROOM_SOUND) {
    // A room index outside the list is ignored without a report, unlike a missing zoom.
    if (world.current_room < world.rooms.size()) world.rooms[world.current_room].sound = std::string(file);
  }
}

}  // namespace quorin
