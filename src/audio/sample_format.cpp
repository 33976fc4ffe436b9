/*
 * Maps an SDL format code to a stream kind, or to a name fit for an error text. choose_stream runs
 * the same mapping but drops the name, so it has a kind for every input.
 */
#include "audio/sample_format.h"

#include <SDL_audio.h>
#include <fmt/format.h>

namespace quorin::audio {

std::variant<StreamKind, UnsupportedFormat> stream_for_format(std::uint16_t sdl_format) {
  switch (sdl_format) {
    case AUDIO_F32LSB:
    case AUDIO_F32MSB:
      return StreamKind::F32;
    case AUDIO_S16LSB:
    case AUDIO_S16MSB:
      return StreamKind::I16;
    case AUDIO_U8:
      return UnsupportedFormat{"U8"};
    case AUDIO_S8:
      return UnsupportedFormat{"I8"};
    case AUDIO_U16LSB:
    case AUDIO_U16MSB:
      return UnsupportedFormat{"U16"};
    case AUDIO_S32LSB:
    case AUDIO_S32MSB:
      return UnsupportedFormat{"I32"};
    default:
      // The width of 6 counts the 0x prefix, so a code is padded to four hex digits: 0x12 reads
      // "0x0012".
      return UnsupportedFormat{fmt::format("{:#06x}", sdl_format)};
  }
}

std::string unsupported_format_error(const UnsupportedFormat& format) {
  return fmt::format("unsupported sample format {}", format.name);
}

StreamKind choose_stream(std::uint16_t sdl_format) {
  const auto stream = stream_for_format(sdl_format);
  const auto* kind = std::get_if<StreamKind>(&stream);
  return kind != nullptr ? *kind : StreamKind::F32;
}

}  // namespace quorin::audio
