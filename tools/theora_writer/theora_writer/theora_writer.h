// Writes short Ogg Theora clips in memory with libtheoraenc: test fixtures and the sample game's
// cutscene.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace quorin::theora_writer {

inline constexpr std::uint32_t DEFAULT_SERIAL = 0x51524e56;  // fixed, so output is reproducible

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

enum class Chroma { Subsampled420, Full444 };

struct ClipSpec {
  std::uint32_t width = 64;  // the picture region
  std::uint32_t height = 48;
  std::uint32_t pic_x = 0;  // the region's offset in the coded frame (at most 255 each)
  std::uint32_t pic_y = 0;
  std::uint32_t fps_numerator = 25;
  std::uint32_t fps_denominator = 1;
  std::uint32_t frames = 10;
  Chroma chroma = Chroma::Subsampled420;
  int quality = 48;  // 0 to 63
  Rgb outside{};     // colour of the coded frame around the picture region
  std::uint32_t serial = DEFAULT_SERIAL;
};

// The colour of picture pixel (x, y) of frame `frame`.
using Painter = std::function<Rgb(std::uint32_t frame, std::uint32_t x, std::uint32_t y)>;

// BT.601 video range, the inverse of the player's conversion.
void rgb_to_ycbcr(Rgb rgb, std::uint8_t& y, std::uint8_t& cb, std::uint8_t& cr);

// One logical Ogg Theora stream. Empty on an encoder error (e.g. a zero frame rate).
std::vector<std::uint8_t> encode_theora(const ClipSpec& spec, const Painter& paint);

// Frame i is filled with colours[i % colours.size()].
std::vector<std::uint8_t> solid_colours(const ClipSpec& spec, std::span<const Rgb> colours);

// Vertical bars of eight colours that move right by two pixels per frame.
std::vector<std::uint8_t> moving_bars(const ClipSpec& spec);

// Interleaves two single-stream Ogg files page by page; `first`'s opening page leads. Both need
// different serials.
std::vector<std::uint8_t> mux(std::span<const std::uint8_t> first, std::span<const std::uint8_t> second);

// Overwrites bytes of a clip's identification header (the first page's packet) from `at` on and fixes
// the page checksum, for streams the encoder would refuse to write. Unchanged when out of range.
std::vector<std::uint8_t> patch_identification_header(std::vector<std::uint8_t> clip, std::size_t at,
                                                      std::span<const std::uint8_t> bytes);

// Offsets of fields in the identification header.
inline constexpr std::size_t FRAME_MB_WIDTH_AT = 10;  // 16 bits each, in macroblocks
inline constexpr std::size_t FRAME_RATE_AT = 22;      // numerator and denominator, 32 bits each

std::vector<std::uint8_t> with_frame_rate(std::vector<std::uint8_t> clip, std::uint32_t numerator,
                                          std::uint32_t denominator);

}  // namespace quorin::theora_writer
