// Which stream the device's default sample format gets.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace quorin::audio {

enum class StreamKind { F32, I16 };

// A default format that no stream takes as it is, by its short name ("U8", "I8", "U16", "I32").
struct UnsupportedFormat {
  std::string name;
};

// The stream that matches an SDL_AudioFormat exactly: F32 and S16 of either byte order.
std::variant<StreamKind, UnsupportedFormat> stream_for_format(std::uint16_t sdl_format);

// "unsupported sample format {}".
std::string unsupported_format_error(const UnsupportedFormat& format);

// The stream actually opened. SDL converts from any format, so a default that matches no stream opens
// as F32 rather than leaving the game silent.
StreamKind choose_stream(std::uint16_t sdl_format);

}  // namespace quorin::audio
