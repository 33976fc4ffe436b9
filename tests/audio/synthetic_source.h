// Exact PCM for mixer tests: a tiny stand-in format decoded by a PacketSource, since Vorbis is lossy.
#pragma once

#include "audio/mixer.h"

#include <cstdint>
#include <vector>

namespace quorin::audio::testing {

// Bytes "PCM!", channels, rate and frames per packet (u32 LE each), then i16 LE interleaved samples.
SoundBytes synthetic_pcm(std::uint32_t channels, std::uint32_t rate, const std::vector<std::int16_t>& samples,
                         std::uint32_t packet_frames = 64);
std::unique_ptr<PacketSource> open_synthetic_source(const SoundBytes& file);

// A channel playing the given synthetic PCM at full volume.
Channel playing_channel(const SoundBytes& file, float pan = 0.0f);

}  // namespace quorin::audio::testing
