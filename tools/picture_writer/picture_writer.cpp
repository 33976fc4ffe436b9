/*
 * Serialises RGBA pixels into complete TGA or JPEG files held in memory. TGA output is assembled
 * byte by byte, with a header followed by raw pixels or run-length packets, both going through the
 * same pixel conversion. Ordinary JPEGs go to libturbojpeg, while arithmetic coding and CMYK share
 * a libjpeg routine that takes its settings and row source as callbacks.
 */
#include "picture_writer/picture_writer.h"

#include <turbojpeg.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

// jpeglib.h uses size_t and FILE without including their headers.
#include <jpeglib.h>

namespace quorin::picture_writer {
namespace {

// Appends one pixel of p stored bytes. The grey weights 77, 150 and 29 add up to 256, so the shift
// by 8 keeps white at 255; pure red becomes 19635 >> 8 = 76. Colour is stored blue first.
void put_pixel(std::vector<uint8_t>& out, const uint8_t* rgba, unsigned p) {
  if (p == 1) {
    out.push_back(static_cast<uint8_t>((rgba[0] * 77 + rgba[1] * 150 + rgba[2] * 29) >> 8));
    return;
  }
  out.push_back(rgba[2]);
  out.push_back(rgba[1]);
  out.push_back(rgba[0]);
  if (p == 4) out.push_back(rgba[3]);
}

// Compares pixels as they will be stored, not as they arrive: alpha is ignored at 3 bytes, and two
// colours of equal luma count as equal at 1 byte. The grey formula must stay the same as in
// put_pixel or runs would merge differing pixels.
bool same_stored(const uint8_t* a, const uint8_t* b, unsigned p) {
  if (p == 1) {
    return (a[0] * 77 + a[1] * 150 + a[2] * 29) >> 8 == (b[0] * 77 + b[1] * 150 + b[2] * 29) >> 8;
  }
  return std::memcmp(a, b, p == 4 ? 4 : 3) == 0;
}

// Runs of two or more equal pixels become run packets, everything else raw packets; packets may
// span rows, as the decoder allows.
void encode_rle(std::vector<uint8_t>& out, const uint8_t* px, size_t count, unsigned p) {
  size_t i = 0;
  while (i < count) {
    size_t run = 1;
    while (i + run < count && run < 128 && same_stored(px + i * 4, px + (i + run) * 4, p)) ++run;
    if (run >= 2) {
      // The high bit marks a run and the low seven bits hold the length minus one, which is why
      // packets stop at 128 pixels. A run of 5 is written as 0x84 and one pixel.
      out.push_back(static_cast<uint8_t>(0x80 | (run - 1)));
      put_pixel(out, px + i * 4, p);
      i += run;
      continue;
    }
    size_t raw = 1;
    // A raw packet ends just before a pixel that equals its successor, leaving that pair to a run
    // packet. For A B C C it takes A and B, then the next turn encodes C twice. The last pixel has
    // no successor and is simply taken.
    while (i + raw < count && raw < 128 &&
           !(i + raw + 1 < count && same_stored(px + (i + raw) * 4, px + (i + raw + 1) * 4, p))) {
      ++raw;
    }
    out.push_back(static_cast<uint8_t>(raw - 1));
    for (size_t k = 0; k < raw; ++k) put_pixel(out, px + (i + k) * 4, p);
    i += raw;
  }
}

struct TjDeleter {
  void operator()(void* handle) const { tjDestroy(handle); }
};

// Compresses with libjpeg, which can choose what libturbojpeg cannot. `configure(info)` runs after
// the defaults are set; `fill(y, row)` writes row y's samples.
template <typename Configure, typename Fill>
std::vector<uint8_t> compress_with_libjpeg(uint32_t width, uint32_t height, int components, J_COLOR_SPACE space,
                                           Configure configure, Fill fill) {
  std::vector<uint8_t> row(size_t{width} * static_cast<size_t>(components));
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  // libjpeg's standard handler ends the process on a fatal error, so there is no failure result to
  // return.
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  // Given a null buffer, libjpeg allocates one and enlarges it as needed. The pointer and size are
  // final only after jpeg_finish_compress, and the buffer is released with free.
  jpeg_mem_dest(&info, &out, &size);
  info.image_width = width;
  info.image_height = height;
  info.input_components = components;
  info.in_color_space = space;
  // The defaults depend on the input colour space set just above, and they overwrite earlier
  // settings, so configure has to come after them and before compression starts.
  jpeg_set_defaults(&info);
  configure(info);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < height) {
    fill(info.next_scanline, row.data());
    JSAMPROW rows[] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  std::vector<uint8_t> bytes(out, out + size);
  jpeg_destroy_compress(&info);
  std::free(out);
  return bytes;
}

// Samples 4:4:4, as the libturbojpeg path does.
std::vector<uint8_t> encode_arithmetic_jpeg(const RgbaPicture& picture, const JpegFormat& format) {
  const auto configure = [&](jpeg_compress_struct& info) {
    jpeg_set_quality(&info, format.quality, TRUE);
    info.arith_code = TRUE;
    // The colour defaults sample luma at 2 x 2 against chroma at 1 x 1; lowering luma to 1 x 1
    // gives all components full resolution.
    info.comp_info[0].h_samp_factor = info.comp_info[0].v_samp_factor = 1;
  };
  const auto fill = [&](uint32_t y, uint8_t* row) {
    const uint8_t* rgba = &picture.rgba[size_t{y} * picture.width * 4];
    for (size_t x = 0; x < picture.width; ++x) {
      if (format.grey) {
        row[x] = static_cast<uint8_t>((rgba[x * 4] * 77 + rgba[x * 4 + 1] * 150 + rgba[x * 4 + 2] * 29) >> 8);
      } else {
        std::memcpy(&row[x * 3], &rgba[x * 4], 3);
      }
    }
  };
  return compress_with_libjpeg(picture.width, picture.height, format.grey ? 1 : 3,
                               format.grey ? JCS_GRAYSCALE : JCS_RGB, configure, fill);
}

}  // namespace

std::vector<uint8_t> encode_tga(const RgbaPicture& picture, const TgaFormat& format) {
  const unsigned p = format.bits_per_pixel / 8;
  const size_t count = size_t{picture.width} * picture.height;
  std::vector<uint8_t> out(18, 0);
  out[2] = static_cast<uint8_t>(format.type);
  // Width and height are stored low byte first: 640 is 0x0280 and becomes 0x80, 0x02.
  out[12] = static_cast<uint8_t>(picture.width);
  out[13] = static_cast<uint8_t>(picture.width >> 8);
  out[14] = static_cast<uint8_t>(picture.height);
  out[15] = static_cast<uint8_t>(picture.height >> 8);
  out[16] = format.bits_per_pixel;
  // The low bits give the number of alpha bits per pixel, 8 only for 32-bit pictures; 0x20 marks
  // the first row as the top one.
  out[17] = static_cast<uint8_t>((p == 4 ? 8 : 0) | (format.top_left_origin ? 0x20 : 0));
  out.reserve(18 + count * p);
  if (format.type == TgaType::Raw) {
    for (size_t i = 0; i < count; ++i) put_pixel(out, picture.rgba.data() + i * 4, p);
  } else {
    encode_rle(out, picture.rgba.data(), count, p);
  }
  return out;
}

std::optional<std::vector<uint8_t>> encode_jpeg(const RgbaPicture& picture, const JpegFormat& format) {
  if (format.arithmetic) return encode_arithmetic_jpeg(picture, format);
  std::unique_ptr<void, TjDeleter> tj(tjInitCompress());
  if (!tj) return std::nullopt;
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  const int rc = tjCompress2(tj.get(), picture.rgba.data(), static_cast<int>(picture.width),
                             static_cast<int>(picture.width * 4), static_cast<int>(picture.height), TJPF_RGBA, &buffer,
                             &size, format.grey ? TJSAMP_GRAY : TJSAMP_444, format.quality, 0);
  // The library allocated the buffer, so tjFree must release it. Taking ownership before rc is
  // tested covers the failure return as well.
  std::unique_ptr<unsigned char, void (*)(unsigned char*)> owned(buffer, tjFree);
  if (rc != 0) return std::nullopt;
  return std::vector<uint8_t>(buffer, buffer + size);
}

std::vector<uint8_t> encode_cmyk_jpeg(std::span<const uint8_t> samples, uint32_t width, uint32_t height,
                                      bool adobe_segment) {
  const auto configure = [&](jpeg_compress_struct& info) {
    jpeg_set_colorspace(&info, JCS_CMYK);
    jpeg_set_quality(&info, 100, TRUE);
    // Must follow jpeg_set_colorspace, which turns the Adobe marker on for CMYK and would undo a
    // false set earlier.
    info.write_Adobe_marker = adobe_segment ? TRUE : FALSE;
  };
  const auto fill = [&](uint32_t y, uint8_t* row) { std::memcpy(row, &samples[size_t{y} * width * 4], width * 4); };
  return compress_with_libjpeg(width, height, 4, JCS_CMYK, configure, fill);
}

}  // namespace quorin::picture_writer
