#include "video/ycbcr_to_rgba.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace quorin::video {

namespace {

// 16.16 fixed point: every term is off the exact product by far less than a step, so a byte differs
// from the float formula's by at most one, and only where that lands next to a whole number.
constexpr int SHIFT = 16;
constexpr std::int32_t fixed(double v) { return static_cast<std::int32_t>(v * (1 << SHIFT) + 0.5); }
constexpr std::int32_t Y_GAIN = fixed(1.164);
constexpr std::int32_t R_FROM_CR = fixed(1.596);
constexpr std::int32_t G_FROM_CB = fixed(0.392);
constexpr std::int32_t G_FROM_CR = fixed(0.813);
constexpr std::int32_t B_FROM_CB = fixed(2.017);
constexpr std::int32_t MISSING_LUMA = fixed(130.368);  // Y = 128 in video range

// Rows are cut into runs this long so expanded chroma stays on the stack.
constexpr std::size_t RUN = 256;

inline std::uint32_t to_byte(std::int32_t v) {
  v >>= SHIFT;
  return static_cast<std::uint32_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
}

// One RGBA pixel as it lies in memory.
inline std::uint32_t pixel(std::int32_t yv, std::int32_t u, std::int32_t v) {
  const std::uint32_t r = to_byte(yv + R_FROM_CR * v);
  const std::uint32_t g = to_byte(yv - G_FROM_CB * u - G_FROM_CR * v);
  const std::uint32_t b = to_byte(yv + B_FROM_CB * u);
  if constexpr (std::endian::native == std::endian::big) return (r << 24) | (g << 16) | (b << 8) | 0xFFu;
  return r | (g << 8) | (b << 16) | 0xFF000000u;
}

inline void store(std::uint8_t* out, std::uint32_t px) { std::memcpy(out, &px, 4); }

// Wider vectors where the processor has them, chosen once at load time.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define QUORIN_VECTOR_CLONES __attribute__((target_clones("avx2", "sse4.1", "default")))
#else
#define QUORIN_VECTOR_CLONES
#endif

// Kept free of branches and lookups so the compiler can work on many pixels at once.
QUORIN_VECTOR_CLONES void convert_run(const std::uint8_t* __restrict y, const std::uint8_t* __restrict cb,
                                      const std::uint8_t* __restrict cr, std::size_t n, std::uint8_t* __restrict out) {
  for (std::size_t i = 0; i < n; ++i) {
    const std::int32_t yv = (std::int32_t{y[i]} - 16) * Y_GAIN;
    store(out + 4 * i, pixel(yv, std::int32_t{cb[i]} - 128, std::int32_t{cr[i]} - 128));
  }
}

// Chroma at half the luma width: one chroma pair serves two pixels; `n` is even.
QUORIN_VECTOR_CLONES void convert_run_halved(const std::uint8_t* __restrict y, const std::uint8_t* __restrict cb,
                                             const std::uint8_t* __restrict cr, std::size_t n,
                                             std::uint8_t* __restrict out) {
  for (std::size_t k = 0; k < n / 2; ++k) {
    const std::int32_t u = std::int32_t{cb[k]} - 128, v = std::int32_t{cr[k]} - 128;
    store(out + 8 * k, pixel((std::int32_t{y[2 * k]} - 16) * Y_GAIN, u, v));
    store(out + 8 * k + 4, pixel((std::int32_t{y[2 * k + 1]} - 16) * Y_GAIN, u, v));
  }
}

struct Plane {
  const PlaneView& view;
  std::int64_t size = static_cast<std::int64_t>(view.data.size());

  std::int64_t index(std::int64_t row, std::int64_t col) const { return view.offset + row * view.stride + col; }
  bool holds(std::int64_t first, std::int64_t last) const { return first >= 0 && last < size; }
  // Negative indices read the first byte: the decoder's planes never produce them for valid headers.
  const std::uint8_t* at(std::int64_t row, std::int64_t col) const {
    std::int64_t i = index(row, col);
    if (i < 0) i = 0;
    return i < size ? &view.data[static_cast<std::size_t>(i)] : nullptr;
  }
};

// A row that reaches outside a plane: every sample checked on its own.
void convert_row_checked(const Plane& luma, const Plane& cb, const Plane& cr, std::int64_t r, std::int64_t cr_row,
                         std::int64_t c0, std::uint32_t w, std::uint32_t hdiv, std::uint8_t* out) {
  for (std::uint32_t x = 0; x < w; ++x) {
    const std::int64_t c = c0 + x;
    const std::uint8_t* ys = luma.at(r, c);
    const std::uint8_t* cbs = cb.at(cr_row, c / hdiv);
    const std::uint8_t* crs = cr.at(cr_row, c / hdiv);
    const std::int32_t yv = ys ? (std::int32_t{*ys} - 16) * Y_GAIN : MISSING_LUMA;
    store(out + 4 * std::size_t{x}, pixel(yv, cbs ? std::int32_t{*cbs} - 128 : 0, crs ? std::int32_t{*crs} - 128 : 0));
  }
}

void convert_row(const std::uint8_t* y, const std::uint8_t* cb, const std::uint8_t* cr, std::int64_t c0,
                 std::uint32_t w, std::uint32_t hdiv, std::uint8_t* out) {
  if (hdiv == 1) return convert_run(y, cb, cr, w, out);
  std::size_t x = 0;
  if (hdiv == 2) {
    if (c0 % 2 != 0) {  // the first pixel shares its chroma with a column left of the region
      convert_run(y, cb, cr, 1, out);
      x = 1;
    }
    const std::size_t pairs = (w - x) / 2 * 2;
    convert_run_halved(y + x, cb + x, cr + x, pairs, out + 4 * x);
    x += pairs;
    if (x == w) return;
  }
  // Any other step, and a last odd pixel: chroma expanded per pixel, the step counted, not divided.
  std::uint8_t ue[RUN], ve[RUN];
  std::size_t cc = static_cast<std::size_t>((c0 + x) / hdiv - c0 / hdiv);
  std::uint32_t phase = static_cast<std::uint32_t>((c0 + x) % hdiv);
  while (x < w) {
    const std::size_t n = std::min<std::size_t>(RUN, w - x);
    for (std::size_t i = 0; i < n; ++i) {
      ue[i] = cb[cc];
      ve[i] = cr[cc];
      if (++phase == hdiv) {
        phase = 0;
        ++cc;
      }
    }
    convert_run(y + x, ue, ve, n, out + 4 * x);
    x += n;
  }
}

}  // namespace

void ycbcr_to_rgba(const YCbCrPicture& picture, const PictureRegion& region, std::vector<std::uint8_t>& rgba) {
  const std::uint32_t w = region.width;
  const std::uint32_t h = region.height;
  rgba.resize(std::size_t{w} * h * 4);
  if (w == 0) return;
  const std::uint32_t hdiv = std::max(1u, picture.y.width / std::max(1u, picture.cb.width));
  const std::uint32_t vdiv = std::max(1u, picture.y.height / std::max(1u, picture.cb.height));
  const Plane luma{picture.y};
  const Plane cb{picture.cb};
  const Plane cr{picture.cr};
  const std::int64_t c0 = region.x;
  const std::int64_t cc0 = c0 / hdiv;
  const std::int64_t cc1 = (c0 + w - 1) / hdiv;
  std::uint8_t* out = rgba.data();
  for (std::uint32_t y = 0; y < h; ++y, out += 4 * std::size_t{w}) {
    const std::int64_t r = std::int64_t{y} + region.y;
    const std::int64_t chroma_row = r / vdiv;
    const std::int64_t yi = luma.index(r, c0);
    const std::int64_t cbi = cb.index(chroma_row, cc0);
    const std::int64_t cri = cr.index(chroma_row, cc0);
    if (!luma.holds(yi, yi + w - 1) || !cb.holds(cbi, cbi + cc1 - cc0) || !cr.holds(cri, cri + cc1 - cc0)) {
      convert_row_checked(luma, cb, cr, r, chroma_row, c0, w, hdiv, out);
      continue;
    }
    convert_row(&picture.y.data[static_cast<std::size_t>(yi)], &picture.cb.data[static_cast<std::size_t>(cbi)],
                &picture.cr.data[static_cast<std::size_t>(cri)], c0, w, hdiv, out);
  }
}

}  // namespace quorin::video
