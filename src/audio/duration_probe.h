// A sound's length read from its bytes without decoding: the rate of the Vorbis identification header
// and the granule position of the last Ogg page, summed over the links of a chained file.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace quorin::audio {

struct SoundProbe {
  float duration = 0.0f;  // seconds that play, or 0 when the file does not tell
  // Where a later link of a chain changes the sample rate or the channel count: the channel ends
  // there, since its decoder keeps the first link's layout.
  std::optional<float> layout_change_at;
};

// Page checksums are not verified. A file of one Vorbis stream takes its rate from the first
// identification header and its length from the last page with a positive granule position.
SoundProbe probe_sound(std::span<const std::uint8_t> bytes);
float probe_duration(std::span<const std::uint8_t> bytes);

}  // namespace quorin::audio
