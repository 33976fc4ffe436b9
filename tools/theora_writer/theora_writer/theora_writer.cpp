/*
 * Renders clips pixel by pixel through a painter callback, encodes them with libtheora and returns
 * Ogg bytes, and also edits finished clips at page level. The encoding path is encode_theora, for
 * which solid_colours and moving_bars only supply painters. It drains the header packets before
 * the first frame and ends the page after each frame. mux and patch_identification_header work on
 * such finished bytes and rely on that page layout, above all on the identification header sitting
 * alone on the first page. Nothing is shared between calls.
 */
#include "theora_writer/theora_writer.h"

#include <ogg/ogg.h>
#include <theora/theoraenc.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace quorin::theora_writer {

namespace {

void append_page(std::vector<std::uint8_t>& out, const ogg_page& page) {
  out.insert(out.end(), page.header, page.header + page.header_len);
  out.insert(out.end(), page.body, page.body + page.body_len);
}

struct Pages {
  std::vector<std::vector<std::uint8_t>> pages;
};

// The page that libogg hands out points into the sync buffer, so each one is copied before the
// next call. The loop stops at the first result other than 1, which means either that the input is
// used up or that bytes had to be skipped to find a page.
Pages split_pages(std::span<const std::uint8_t> bytes) {
  Pages result;
  ogg_sync_state sync;
  ogg_sync_init(&sync);
  char* buffer = ogg_sync_buffer(&sync, static_cast<long>(bytes.size()));
  std::memcpy(buffer, bytes.data(), bytes.size());
  ogg_sync_wrote(&sync, static_cast<long>(bytes.size()));
  ogg_page page;
  while (ogg_sync_pageout(&sync, &page) == 1) {
    std::vector<std::uint8_t> one;
    append_page(one, page);
    result.pages.push_back(std::move(one));
  }
  ogg_sync_clear(&sync);
  return result;
}

// Rounds to nearest, then clamps before narrowing, because a value outside 0 to 255 would
// otherwise wrap.
std::uint8_t byte_of(double v) { return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

}  // namespace

void rgb_to_ycbcr(Rgb rgb, std::uint8_t& y, std::uint8_t& cb, std::uint8_t& cr) {
  const double r = rgb.r, g = rgb.g, b = rgb.b;
  // The luma weights sum to 0.859, so white gives 16 + 219.045, stored as 235, and black gives 16.
  // Each chroma row's weights sum to zero, so any grey gives exactly 128.
  y = byte_of(16.0 + 0.257 * r + 0.504 * g + 0.098 * b);
  cb = byte_of(128.0 - 0.148 * r - 0.291 * g + 0.439 * b);
  cr = byte_of(128.0 + 0.439 * r - 0.368 * g - 0.071 * b);
}

std::vector<std::uint8_t> encode_theora(const ClipSpec& spec, const Painter& paint) {
  th_info info;
  th_info_init(&info);
  // Theora codes whole 16-pixel macroblocks, so offset plus size is rounded up to a multiple of
  // 16: width 50 at pic_x 3 gives 68 & ~15 = 64.
  const std::uint32_t frame_w = (spec.width + spec.pic_x + 15) & ~15u;
  const std::uint32_t frame_h = (spec.height + spec.pic_y + 15) & ~15u;
  info.frame_width = frame_w;
  info.frame_height = frame_h;
  info.pic_width = spec.width;
  info.pic_height = spec.height;
  info.pic_x = spec.pic_x;
  info.pic_y = spec.pic_y;
  info.fps_numerator = spec.fps_numerator;
  info.fps_denominator = spec.fps_denominator;
  info.aspect_numerator = 1;
  info.aspect_denominator = 1;
  info.colorspace = TH_CS_UNSPECIFIED;
  info.pixel_fmt = spec.chroma == Chroma::Full444 ? TH_PF_444 : TH_PF_420;
  info.quality = spec.quality;
  // A zero bitrate makes the encoder work from the quality value instead.
  info.target_bitrate = 0;
  // Leaves the low six bits of a granule position for the distance from the last keyframe, 0 to
  // 63.
  info.keyframe_granule_shift = 6;
  th_enc_ctx* enc = th_encode_alloc(&info);
  // The encoder keeps its own copy of the settings, so they are released here for the null return
  // as well.
  th_info_clear(&info);
  if (enc == nullptr) return {};

  std::vector<std::uint8_t> out;
  ogg_stream_state stream;
  ogg_stream_init(&stream, static_cast<int>(spec.serial));
  ogg_page page;
  ogg_packet packet;
  th_comment comment;
  th_comment_init(&comment);
  bool ok = true;
  bool first = true;
  // Yields one header packet per call until none are left; the encoder needs this finished before
  // it takes a frame. The packets after the first stay queued until the flush below the loop, so
  // video data starts on a fresh page.
  while (th_encode_flushheader(enc, &comment, &packet) > 0) {
    ogg_stream_packetin(&stream, &packet);
    // The identification header gets a page of its own, as every Ogg stream's first page must.
    if (first) {
      while (ogg_stream_flush(&stream, &page) != 0) append_page(out, page);
      first = false;
    }
  }
  while (ogg_stream_flush(&stream, &page) != 0) append_page(out, page);
  th_comment_clear(&comment);

  // Halving is exact because the frame sides are multiples of 16. sx and sy become the chroma
  // steps, 2 for 4:2:0 and 1 for 4:4:4.
  const std::uint32_t cw = spec.chroma == Chroma::Full444 ? frame_w : frame_w / 2;
  const std::uint32_t ch = spec.chroma == Chroma::Full444 ? frame_h : frame_h / 2;
  const std::uint32_t sx = frame_w / cw, sy = frame_h / ch;
  std::vector<std::uint8_t> ys(std::size_t{frame_w} * frame_h), cbs(std::size_t{cw} * ch), crs(std::size_t{cw} * ch);
  for (std::uint32_t f = 0; ok && f < spec.frames; ++f) {
    for (std::uint32_t y = 0; y < frame_h; ++y) {
      for (std::uint32_t x = 0; x < frame_w; ++x) {
        const bool inside =
            x >= spec.pic_x && x < spec.pic_x + spec.width && y >= spec.pic_y && y < spec.pic_y + spec.height;
        // The painter sees coordinates relative to the picture, so with pic_x 3 the coded column 3
        // is its x = 0. It is never called for the border.
        const Rgb rgb = inside ? paint(f, x - spec.pic_x, y - spec.pic_y) : spec.outside;
        std::uint8_t yy, cb, cr;
        rgb_to_ycbcr(rgb, yy, cb, cr);
        ys[std::size_t{y} * frame_w + x] = yy;
        // The top-left sample of each chroma block stands for the block.
        if (x % sx == 0 && y % sy == 0) {
          // With a 64-wide 4:2:0 frame, pixel (6, 4) lands at 2 * 32 + 3 = 67.
          cbs[std::size_t{y / sy} * cw + x / sx] = cb;
          crs[std::size_t{y / sy} * cw + x / sx] = cr;
        }
      }
    }
    th_ycbcr_buffer buffer;
    // Planes go in as Y, Cb, Cr. The third number is the stride, equal to the width because rows
    // are packed without padding.
    buffer[0] = {static_cast<int>(frame_w), static_cast<int>(frame_h), static_cast<int>(frame_w), ys.data()};
    buffer[1] = {static_cast<int>(cw), static_cast<int>(ch), static_cast<int>(cw), cbs.data()};
    buffer[2] = {static_cast<int>(cw), static_cast<int>(ch), static_cast<int>(cw), crs.data()};
    if (th_encode_ycbcr_in(enc, buffer) != 0) {
      // Leaves through the common cleanup below, after which the partly written clip is dropped.
      ok = false;
      break;
    }
    // Lets the encoder mark the final packet as end of stream: with 10 frames this is true at f =
    // 9.
    const bool last = f + 1 == spec.frames;
    while (th_encode_packetout(enc, last ? 1 : 0, &packet) > 0) ogg_stream_packetin(&stream, &packet);
    // A page per frame keeps the clip easy to cut and interleave.
    while (ogg_stream_flush(&stream, &page) != 0) append_page(out, page);
  }
  while (ogg_stream_flush(&stream, &page) != 0) append_page(out, page);
  ogg_stream_clear(&stream);
  th_encode_free(enc);
  if (!ok) return {};
  return out;
}

std::vector<std::uint8_t> solid_colours(const ClipSpec& spec, std::span<const Rgb> colours) {
  // Guards the modulo below against a zero divisor.
  if (colours.empty()) return {};
  return encode_theora(spec,
                       [&](std::uint32_t f, std::uint32_t, std::uint32_t) { return colours[f % colours.size()]; });
}

std::vector<std::uint8_t> moving_bars(const ClipSpec& spec) {
  static constexpr Rgb BARS[8] = {{235, 235, 235}, {235, 235, 16}, {16, 235, 235}, {16, 235, 16},
                                  {235, 16, 235},  {235, 16, 16},  {16, 16, 235},  {16, 16, 16}};
  // At least one pixel, so a picture narrower than 8 does not divide by zero.
  const std::uint32_t bar = std::max(1u, spec.width / 8);
  return encode_theora(spec, [&](std::uint32_t f, std::uint32_t x, std::uint32_t) {
    // Adding four widths before subtracting the shift keeps the unsigned value from going below
    // zero. At width 64 a bar is 8 wide; by frame 4 the shift is 8, so x = 8 gives 256 / 8 % 8 =
    // 0, the bar that began at x = 0.
    return BARS[((x + spec.width * 4 - (f * 2) % (spec.width * 4)) / bar) % 8];
  });
}

std::vector<std::uint8_t> mux(std::span<const std::uint8_t> first, std::span<const std::uint8_t> second) {
  const auto a = split_pages(first).pages;
  const auto b = split_pages(second).pages;
  std::vector<std::uint8_t> out;
  // Every stream's opening page comes before any other page.
  if (!a.empty()) out.insert(out.end(), a[0].begin(), a[0].end());
  if (!b.empty()) out.insert(out.end(), b[0].begin(), b[0].end());
  // Alternates by page index, not by timestamp; once the shorter stream ends, the rest of the
  // longer one follows. Three and two pages give a0 b0 a1 b1 a2. Pages are copied whole, so their
  // checksums stay valid.
  for (std::size_t i = 1; i < std::max(a.size(), b.size()); ++i) {
    if (i < a.size()) out.insert(out.end(), a[i].begin(), a[i].end());
    if (i < b.size()) out.insert(out.end(), b[i].begin(), b[i].end());
  }
  return out;
}

std::vector<std::uint8_t> patch_identification_header(std::vector<std::uint8_t> clip, std::size_t at,
                                                      std::span<const std::uint8_t> bytes) {
  if (clip.size() < 27 || std::memcmp(clip.data(), "OggS", 4) != 0) return clip;
  // Byte 26 holds the number of segment sizes that follow the 27 fixed bytes; their sum is the
  // body length.
  const std::size_t segments = clip[26];
  const std::size_t header_len = 27 + segments;
  if (clip.size() < header_len) return clip;
  std::size_t body_len = 0;
  for (std::size_t i = 0; i < segments; ++i) body_len += clip[27 + i];
  if (clip.size() < header_len + body_len || body_len < at + bytes.size()) return clip;
  // `at` counts from the page body: with one segment the header is 28 bytes, so offset 22 is clip
  // byte 50.
  std::memcpy(clip.data() + header_len + at, bytes.data(), bytes.size());
  // This page is only a view into `clip`, so the new checksum is written straight into its header.
  // It covers the body too and must therefore come after the copy.
  ogg_page page;
  page.header = clip.data();
  page.header_len = static_cast<long>(header_len);
  page.body = clip.data() + header_len;
  page.body_len = static_cast<long>(body_len);
  ogg_page_checksum_set(&page);
  return clip;
}

std::vector<std::uint8_t> with_frame_rate(std::vector<std::uint8_t> clip, std::uint32_t numerator,
                                          std::uint32_t denominator) {
  std::uint8_t fps[8];
  const std::uint32_t values[2] = {numerator, denominator};
  for (int i = 0; i < 2; ++i) {
    // Most significant byte first, as Theora headers store integers: 25 becomes 0, 0, 0, 25.
    for (int k = 0; k < 4; ++k) fps[i * 4 + k] = static_cast<std::uint8_t>(values[i] >> (24 - 8 * k));
  }
  return patch_identification_header(std::move(clip), FRAME_RATE_AT, fps);
}

}  // namespace quorin::theora_writer
