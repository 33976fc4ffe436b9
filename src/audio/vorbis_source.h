// Ogg Vorbis packets through libogg and libvorbis over bytes in memory.
#pragma once

#include "audio/packet_source.h"

namespace quorin::audio {

// Parses the headers and sets the decoder up once; a rewind only resets it and jumps back to the first
// audio page, so that a loop restart on the audio thread neither parses nor allocates. Streams of
// other codecs multiplexed beside the Vorbis one are passed over; a chained stream goes on while its
// links keep the first link's channels and rate.
std::unique_ptr<PacketSource> open_vorbis_source(const SoundBytes& file);

}  // namespace quorin::audio
