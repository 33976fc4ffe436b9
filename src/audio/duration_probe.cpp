#include "audio/duration_probe.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace quorin::audio {
namespace {

template <typename T>
T read_le(const std::uint8_t* p) {
  std::uint64_t value = 0;
  for (std::size_t i = sizeof(T); i-- > 0;) value = (value << 8) | p[i];
  return static_cast<T>(value);
}

constexpr std::uint8_t CAPTURE[] = {'O', 'g', 'g', 'S'};
constexpr std::uint8_t ID_HEADER[] = {0x01, 'v', 'o', 'r', 'b', 'i', 's'};
constexpr std::size_t ID_HEADER_BYTES = 16;  // through the sample rate
constexpr std::size_t PAGE_HEADER_BYTES = 27;
constexpr std::uint8_t BEGINNING_OF_STREAM = 0x02;
constexpr std::uint8_t END_OF_STREAM = 0x04;

// The length of a file of one stream, by a byte search that needs no page structure.
float single_stream_duration(std::span<const std::uint8_t> bytes) {
  const std::size_t n = bytes.size();
  if (n < sizeof ID_HEADER) return 0.0f;
  const auto found = std::search(bytes.begin(), bytes.end(), std::begin(ID_HEADER), std::end(ID_HEADER));
  if (found == bytes.end()) return 0.0f;
  const auto k = static_cast<std::size_t>(found - bytes.begin());
  if (k + ID_HEADER_BYTES > n) return 0.0f;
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

// One Vorbis stream of a chain, in file order.
struct Link {
  std::uint32_t serial;
  std::uint8_t channels;
  std::uint32_t rate;
  std::int64_t last_granule = 0;
  bool ended = false;
};

bool is_vorbis_id_header(const std::uint8_t* body, std::size_t size) {
  return size >= ID_HEADER_BYTES && std::equal(std::begin(ID_HEADER), std::end(ID_HEADER), body);
}

// The links the decoder plays through, as it finds them: the first Vorbis stream, then each stream
// that begins after the previous one's last page; a link of another codec ends the chain. Pages of
// streams multiplexed beside the one playing are passed over.
std::vector<Link> vorbis_links(std::span<const std::uint8_t> bytes) {
  std::vector<Link> links;
  const std::uint8_t* p = bytes.data();
  const std::size_t n = bytes.size();
  std::size_t at = 0;
  while (at + PAGE_HEADER_BYTES <= n) {
    if (std::memcmp(p + at, CAPTURE, sizeof CAPTURE) != 0) {  // bytes between pages: find the next one
      at = static_cast<std::size_t>(std::search(p + at + 1, p + n, std::begin(CAPTURE), std::end(CAPTURE)) - p);
      continue;
    }
    const std::size_t segments = p[at + 26];
    const std::size_t body_at = at + PAGE_HEADER_BYTES + segments;
    if (body_at > n) break;
    std::size_t body = 0;
    for (std::size_t k = 0; k < segments; ++k) body += p[at + PAGE_HEADER_BYTES + k];
    if (body_at + body > n) break;
    const std::uint8_t flags = p[at + 5];
    const auto serial = read_le<std::uint32_t>(p + at + 14);
    if ((flags & BEGINNING_OF_STREAM) != 0) {
      if (links.empty() || links.back().ended) {
        if (is_vorbis_id_header(p + body_at, body)) {
          links.push_back({serial, p[body_at + 11], read_le<std::uint32_t>(p + body_at + 12)});
        } else if (!links.empty()) {
          break;
        }
      }
    } else if (!links.empty() && links.back().serial == serial) {
      const auto granule = read_le<std::int64_t>(p + at + 6);
      if (granule > 0) links.back().last_granule = granule;
      if ((flags & END_OF_STREAM) != 0) links.back().ended = true;
    }
    at = body_at + body;
  }
  return links;
}

}  // namespace

SoundProbe probe_sound(std::span<const std::uint8_t> bytes) {
  const std::vector<Link> links = vorbis_links(bytes);
  if (links.size() < 2) return {single_stream_duration(bytes), std::nullopt};
  SoundProbe probe;
  const Link& first = links.front();
  for (const Link& link : links) {
    if (link.channels != first.channels || link.rate != first.rate) {
      probe.layout_change_at = probe.duration;
      break;
    }
    if (link.rate != 0) probe.duration += static_cast<float>(link.last_granule) / static_cast<float>(link.rate);
  }
  return probe;
}

float probe_duration(std::span<const std::uint8_t> bytes) { return probe_sound(bytes).duration; }

}  // namespace quorin::audio
