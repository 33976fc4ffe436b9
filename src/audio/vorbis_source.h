// Ogg Vorbis packets through libvorbisfile over bytes in memory.
#pragma once

#include "audio/packet_source.h"

namespace quorin::audio {

// Opens without seek callbacks so that only the three headers are parsed: a seekable open would scan
// the whole file, on the audio thread and under the mixer lock at every loop restart.
std::unique_ptr<PacketSource> open_vorbis_source(const SoundBytes& file);

}  // namespace quorin::audio
