// Music tracks, effects, voices and the sounds of rooms and zooms.
#pragma once

#include <cstdint>
#include <string_view>

namespace quorin {

struct Engine;

// qrAudio: 40 the current room's sound, 2002 the bound zoom's zoom-in sound, 32 or 33 its zoom-out.
void set_scene_sound(Engine& engine, int32_t kind, std::string_view file);
// A one-shot effect on the first free channel of 14 to 17.
void play_fx(Engine& engine, std::string_view file);
// A sound on a chosen channel, optionally waited for.
void play_effect(Engine& engine, uint32_t channel, std::string_view file, bool wait, bool loop);
void track_play(Engine& engine, std::string_view name);
void track_stop(Engine& engine);
void track_fade_out(Engine& engine, int32_t seconds);

}  // namespace quorin
