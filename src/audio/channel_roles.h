// The mixer's channels and the part each plays in the game; channel 0 is never used. Scripts and
// saves name channels by these numbers.
#pragma once

#include <cstdint>

namespace quorin::sound {

inline constexpr uint32_t CHANNEL_FIRST = 1;
inline constexpr uint32_t CHANNEL_TRACK = 1;       // a track's main file
inline constexpr uint32_t CHANNEL_TRACK_LEFT = 2;  // its side files, with SURROUND on
inline constexpr uint32_t CHANNEL_TRACK_RIGHT = 3;
inline constexpr uint32_t CHANNEL_MENU_MUSIC = 7;
inline constexpr uint32_t CHANNEL_MUSIC_LAST = 7;  // channels 1 up to here carry music
inline constexpr uint32_t CHANNEL_FOOTSTEP = 8;
inline constexpr uint32_t CHANNEL_VOICE = 13;
inline constexpr uint32_t CHANNEL_ZOOM = 14;      // zoom-in and zoom-out sounds
inline constexpr uint32_t CHANNEL_FX_FIRST = 14;  // the pool of one-shot effects
inline constexpr uint32_t CHANNEL_FX_LAST = 17;
inline constexpr uint32_t CHANNEL_LAST = 17;

}  // namespace quorin::sound
