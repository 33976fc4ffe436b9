// Music tracks, effects, voices and the sounds of rooms and zooms.
//
// Nothing is kept here: what plays lives in the mixer's channels, whose roles are fixed in audio/channel_roles.h. Every
// file is read through the engine's asset source (the mounted archive, else loose files).
#pragma once

#include "audio/channel_roles.h"

#include <cstdint>
#include <string_view>

namespace quorin {

struct Engine;

// qrAudio: 40 the current room's sound, 2002 the bound zoom's zoom-in sound, 32 or 33 its zoom-out.
void set_scene_sound(Engine& engine, int32_t kind, std::string_view file);
// A one-shot effect on the first of channels 14 to 17 that is not playing; dropped when all play.
void play_fx(Engine& engine, std::string_view file);
// A sound on a chosen channel (1 to 17, else nothing and false). Waiting for it is the loop's job
// (wait_for_channel), so that sound code never runs frames.
bool play_effect(Engine& engine, uint32_t channel, std::string_view file, bool loop);
// Plays a defined track on channel 1, with its side files on 2 and 3 while SURROUND is on.
void track_play(Engine& engine, std::string_view name);
// Stops and empties channels 1 to 3; the bound track stays.
void track_stop(Engine& engine);
// Fades channels 1 to 3 out; a negative time takes the bound track's own fade-out.
void track_fade_out(Engine& engine, int32_t seconds);

// Stops and empties a channel that holds a sound.
void free_channel(Engine& engine, uint32_t channel);
// Loads a sound file into an idle channel; an empty name does nothing. A missing or undecodable
// file is logged by the channel operations and leaves the channel idle.
void load_channel(Engine& engine, uint32_t channel, std::string_view file);

}  // namespace quorin
