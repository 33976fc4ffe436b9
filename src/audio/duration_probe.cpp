#include "audio/duration_probe.h"

#include <algorithm>
#include <cstring>

namespace quorin::audio {
namespace {

template <typename T>
T read_le(const std::uint8_t* p) {
  std::uint64_t value = 0;
  for (std::size_t i = sizeof(T); i-- > 0;) value = (value << 8) | p[i];
  return static_cast<T>(value);
}

}  // namespace

float probe_duration(std::span<const std::uint8_t> bytes) {
  static constexpr std::uint8_t ID_HEADER[] = {0x01, 'v', 'o', 'r', 'b', 'i', 's'};
  const std::size_t n = bytes.size();
  if (n < sizeof ID_HEADER) return 0.0f;
  const auto found = std::search(bytes.begin(), bytes.end(), std::begin(ID_HEADER), std::end(ID_HEADER));
  if (found == bytes.end()) return 0.0f;
  const auto k = static_cast<std::size_t>(found - bytes.begin());
  if (k + 16 > n) return 0.0f;
  const auto rate = read_le<std::uint32_t>(bytes.data() + k + 12);
  if (rate == 0) return 0.0f;
  // The first page is never the last one worth reading, so offset 0 is not examined.
  for (std::size_t offset = n - 4; offset >= 1; --offset) {
    if (std::memcmp(bytes.data() + offset, "OggS", 4) != 0 || offset + 14 > n) continue;
    const auto granule = read_le<std::int64_t>(bytes.data() + offset + 6);
    if (granule > 0) return static_cast<float>(granule) / static_cast<float>(rate);
  }
  return 0.0f;
}

}  // namespace quorin::audio
