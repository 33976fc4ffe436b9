#include "imgload/tga_decoder.h"

#include <fmt/format.h>

#include <bit>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace quorin {
namespace {

constexpr size_t HEADER_SIZE = 18;

// BGRA to RGBA is a swap of bytes 0 and 2 in each little-endian word.
inline uint32_t swap_red_blue(uint32_t v) { return (v & 0xFF00FF00u) | (v >> 16 & 0xFFu) | (v & 0xFFu) << 16; }

// Four pixels per step in one SSE2-sized vector; the compiler does not vectorise the scalar loop at -O2.
using Words = uint32_t __attribute__((vector_size(16)));

// Expands n stored pixels of p bytes into RGBA; p is the template argument so each loop is tight.
template <unsigned P>
void expand(const uint8_t* in, uint8_t* out, size_t n) {
  if constexpr (P == 4) {
    static_assert(std::endian::native == std::endian::little);
    size_t i = 0;
    for (; i + 4 <= n; i += 4) {
      Words v;
      std::memcpy(&v, in + i * 4, sizeof v);
      v = (v & 0xFF00FF00u) | (v >> 16 & 0xFFu) | (v & 0xFFu) << 16;
      std::memcpy(out + i * 4, &v, sizeof v);
    }
    for (; i < n; ++i) {
      uint32_t v;
      std::memcpy(&v, in + i * 4, 4);
      v = swap_red_blue(v);
      std::memcpy(out + i * 4, &v, 4);
    }
    return;
  }
  for (size_t i = 0; i < n; ++i, in += P, out += 4) {
    if constexpr (P == 1) {
      out[0] = out[1] = out[2] = in[0];
      out[3] = 255;
    } else {
      out[0] = in[2];
      out[1] = in[1];
      out[2] = in[0];
      out[3] = 255;
    }
  }
}

constexpr uint64_t MAX_PACKET_PIXELS = 128;

inline void put_bgra_words(const uint8_t* src, uint8_t* dst) {
  Words v;
  std::memcpy(&v, src, sizeof v);
  v = (v & 0xFF00FF00u) | (v >> 16 & 0xFFu) | (v & 0xFFu) << 16;
  std::memcpy(dst, &v, sizeof v);
}

// Most packets of real pictures are a few pixels long, so the per-packet cost decides the speed.
// While a whole packet of the longest kind fits in both the output and the input, each packet is
// written in steps of four pixels, at least eight pixels, without bounds checks or a scalar tail:
// up to seven pixels past the packet may be written, which the next packets overwrite, and up to
// 28 bytes past its data read, which the input still holds. Returns the input position and
// advances `done`.
const uint8_t* decode_rle_bulk_bgra(const uint8_t* in, const uint8_t* end, uint8_t* out, uint64_t pixels,
                                    uint64_t& done_pixels) {
  if (pixels < MAX_PACKET_PIXELS || static_cast<uint64_t>(end - in) <= MAX_PACKET_PIXELS * 4) return in;
  const uint64_t last_done = pixels - MAX_PACKET_PIXELS;
  const uint8_t* const last_in = end - MAX_PACKET_PIXELS * 4 - 1;
  uint64_t done = done_pixels;  // a local, or every store to the output would make it reload
  while (done <= last_done && in <= last_in) {
    const uint8_t c = in[0];
    const uint64_t n = (c & 0x7Fu) + 1;
    const uintptr_t run_mask = uintptr_t{0} - (c >> 7);  // all ones for a run packet
    // Runs and raw packets share one path (a run reads its pixel four at a time over and over), so
    // that the lengths, which vary from packet to packet, never choose between two loops.
    uint32_t first;
    std::memcpy(&first, in + 1, 4);
    const Words splat = Words{} + first;
    // The next packet's position is the loop's critical path. A branch on the packet's kind (a raw
    // packet, c = n - 1, takes 1 + 4n bytes, a run 5) lets the processor step past a run before its
    // byte is read; the kinds follow each other in patterns it predicts well (runs after runs in
    // flat areas, raw and run packets in turn in grain), where a value computed from c would make
    // every step wait for the load.
    const uint64_t advance = (c & 0x80u) != 0 ? 5 : uint64_t{c} * 4 + 5;
    // Chosen by mask: the copy needs no branch of its own.
    const auto* src = reinterpret_cast<const uint8_t*>((reinterpret_cast<uintptr_t>(&splat) & run_mask) |
                                                       (reinterpret_cast<uintptr_t>(in + 1) & ~run_mask));
    const uint64_t step = sizeof(Words) & ~run_mask;
    uint8_t* dst = out + done * 4;
    put_bgra_words(src, dst);
    put_bgra_words(src + step, dst + sizeof(Words));
    for (uint64_t k = 8; k < n; k += 4) put_bgra_words(src + k / 4 * step, dst + k * 4);
    in += advance;
    done += n;
  }
  done_pixels = done;
  return in;
}

#if defined(__x86_64__) || defined(__i386__)
// The same walk with AVX2, eight pixels per step, one byte shuffle swapping red and blue. Here runs
// and raw packets take paths of their own, chosen by a branch on the packet's kind, which the
// processor predicts well (runs after runs in flat areas, raw and run packets in turn in grain): a
// run is one broadcast and a store per eight pixels, a raw packet a load, shuffle and store. Up to
// 15 pixels past a raw packet and seven past a run may be written, and 60 bytes past a raw packet's
// data read, within the same bounds as above. Every x86-64 processor of the last decade has it; the
// walk above serves the others.
__attribute__((target("avx2"))) const uint8_t* decode_rle_bulk_bgra_avx2(const uint8_t* in, const uint8_t* end,
                                                                         uint8_t* out, uint64_t pixels,
                                                                         uint64_t& done_pixels) {
  if (pixels < MAX_PACKET_PIXELS || static_cast<uint64_t>(end - in) <= MAX_PACKET_PIXELS * 4) return in;
  const __m256i swap = _mm256_setr_epi8(2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15, 2, 1, 0, 3, 6, 5, 4, 7,
                                        10, 9, 8, 11, 14, 13, 12, 15);
  const uint64_t last_done = pixels - MAX_PACKET_PIXELS;
  const uint8_t* const last_in = end - MAX_PACKET_PIXELS * 4 - 1;
  uint64_t done = done_pixels;
  while (done <= last_done && in <= last_in) {
    const uint8_t c = in[0];
    const uint64_t n = (c & 0x7Fu) + 1;
    uint8_t* dst = out + done * 4;
    if ((c & 0x80u) != 0) {
      int32_t pixel;
      std::memcpy(&pixel, in + 1, 4);
      const __m256i v = _mm256_shuffle_epi8(_mm256_set1_epi32(pixel), swap);
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst), v);
      for (uint64_t k = 8; k < n; k += 8) _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + k * 4), v);
      in += 5;
    } else {
      // The first sixteen pixels are always written: a loop that ends after one or two steps by the
      // packet's length mispredicts its exit on most packets, which costs more than the spare store.
      const uint8_t* src = in + 1;
      for (uint64_t k = 0; k < 16; k += 8) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + k * 4));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + k * 4), _mm256_shuffle_epi8(v, swap));
      }
      for (uint64_t k = 16; k < n; k += 8) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + k * 4));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + k * 4), _mm256_shuffle_epi8(v, swap));
      }
      in += uint64_t{c} * 4 + 5;
    }
    done += n;
  }
  done_pixels = done;
  return in;
}

bool has_avx2() {
  static const bool yes = __builtin_cpu_supports("avx2");
  return yes;
}

#endif

// Templated on the pixel size so that the per-packet expansion inlines into the packet loop.
template <unsigned P>
bool decode_rle(const uint8_t* in, const uint8_t* end, uint8_t* out, uint64_t pixels, bool portable) {
  uint64_t done = 0;
  if constexpr (P == 4) {
#if defined(__x86_64__) || defined(__i386__)
    in = !portable && has_avx2() ? decode_rle_bulk_bgra_avx2(in, end, out, pixels, done)
                                 : decode_rle_bulk_bgra(in, end, out, pixels, done);
#else
    in = decode_rle_bulk_bgra(in, end, out, pixels, done);
#endif
  }
  while (done < pixels) {
    if (in == end) return false;
    const uint8_t c = *in++;
    const uint64_t n = (c & 0x7Fu) + 1;
    const uint64_t keep = n < pixels - done ? n : pixels - done;
    uint8_t* dst = out + done * 4;
    if (c & 0x80u) {
      if (static_cast<size_t>(end - in) < P) return false;
      uint32_t px;
      expand<P>(in, reinterpret_cast<uint8_t*>(&px), 1);
      in += P;
      for (uint64_t i = 0; i < keep; ++i) std::memcpy(dst + i * 4, &px, 4);
    } else {
      if (static_cast<uint64_t>(end - in) < n * P) return false;
      expand<P>(in, dst, keep);
      in += n * P;
    }
    done += keep;
  }
  return true;
}

template <unsigned P>
bool decode_pixels(uint8_t type, std::span<const uint8_t> data, uint8_t* out, uint64_t pixels, bool portable) {
  if (type == 2) {
    expand<P>(data.data(), out, pixels);
    return true;
  }
  return decode_rle<P>(data.data(), data.data() + data.size(), out, pixels, portable);
}

Result<CheckedPicture> decode(std::span<const uint8_t> bytes, PixelBuffer spare, bool portable) {
  const auto size = probe_tga(bytes);
  if (!size) return size.error();
  const uint8_t type = bytes[2];
  const unsigned p = bytes[16] / 8u;
  const uint64_t pixels = uint64_t{size->width} * size->height;

  CheckedPicture pic;
  pic.width = size->width;
  pic.height = size->height;
  pic.rgba = reuse_buffer(std::move(spare), pixels * 4);
  const auto data = bytes.subspan(HEADER_SIZE);
  const bool ok = p == 1   ? decode_pixels<1>(type, data, pic.rgba.data(), pixels, portable)
                  : p == 3 ? decode_pixels<3>(type, data, pic.rgba.data(), pixels, portable)
                           : decode_pixels<4>(type, data, pic.rgba.data(), pixels, portable);
  if (!ok) return Error("TGA pixel data ends early");
  return pic;
}

}  // namespace

Result<PictureSize> probe_tga(std::span<const uint8_t> bytes) {
  if (bytes.size() < HEADER_SIZE) return Error(fmt::format("TGA of {} bytes has no whole header", bytes.size()));
  const uint8_t type = bytes[2];
  const uint32_t width = bytes[12] | uint32_t(bytes[13]) << 8;
  const uint32_t height = bytes[14] | uint32_t(bytes[15]) << 8;
  const unsigned bits = bytes[16];
  const unsigned p = bits / 8;
  if (type != 2 && type != 10 && type != 11) return Error(fmt::format("TGA image type {} is not supported", type));
  if (bits >= 40 || (p != 1 && p != 3 && p != 4) || (type == 2 && p == 1)) {
    return Error(fmt::format("TGA image type {} at {} bits per pixel is not supported", type, bits));
  }
  if (width == 0 || height == 0) return Error(fmt::format("TGA of {}x{} pixels is empty", width, height));

  // Refuse sizes the data could never fill before allocating: raw pixels take p bytes each, and an
  // RLE packet of at least 1 + p bytes yields at most 128 pixels.
  const uint64_t pixels = uint64_t{width} * height;
  const uint64_t data_size = bytes.size() - HEADER_SIZE;
  const uint64_t most = type == 2 ? data_size / p : data_size / (1 + p) * 128;
  if (pixels > most) {
    return Error(fmt::format("TGA of {}x{} pixels cannot come from {} bytes of pixel data", width, height, data_size));
  }
  if (pixels * 4 > MAX_PICTURE_BYTES) {
    return Error(
        fmt::format("TGA of {}x{} pixels is above the {} MiB picture limit", width, height, MAX_PICTURE_BYTES >> 20));
  }
  return PictureSize{width, height};
}

Result<CheckedPicture> decode_tga(std::span<const uint8_t> bytes, PixelBuffer spare) {
  return decode(bytes, std::move(spare), false);
}

Result<CheckedPicture> decode_tga_portable(std::span<const uint8_t> bytes) { return decode(bytes, {}, true); }

}  // namespace quorin
