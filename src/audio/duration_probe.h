// A sound's length read from its bytes without decoding: the rate of the Vorbis identification header
// and the granule position of the last Ogg page.
#pragma once

#include <cstdint>
#include <span>

namespace quorin::audio {

// Seconds, or 0 when the file does not tell. Page checksums are not verified.
float probe_duration(std::span<const std::uint8_t> bytes);

}  // namespace quorin::audio
