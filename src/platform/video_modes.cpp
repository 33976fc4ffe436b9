/*
 * Picks a mode for a wanted size in two passes, the first match and then the best from there on,
 * and separately filters and orders sizes for a list. The functions share no state, so results
 * depend on the arguments alone.
 */
#include "platform/video_modes.h"

#include <algorithm>

namespace quorin {
namespace {

bool has_size(const VideoMode& mode, std::pair<uint32_t, uint32_t> size) {
  return mode.width == size.first && mode.height == size.second;
}

// Refresh rate outranks bit depth: 60000 mHz at 32 bits is worse than 75000 mHz at 16. The
// comparison is strict, so equal modes are not worse than each other.
bool worse_than(const VideoMode& candidate, const VideoMode& best) {
  if (candidate.refresh_millihertz != best.refresh_millihertz) {
    return candidate.refresh_millihertz < best.refresh_millihertz;
  }
  return candidate.bit_depth < best.bit_depth;
}

}  // namespace

std::vector<std::pair<uint32_t, uint32_t>> collect_mode_sizes(std::span<const VideoMode> modes) {
  std::vector<std::pair<uint32_t, uint32_t>> sizes;
  sizes.reserve(modes.size());
  for (const VideoMode& mode : modes) sizes.emplace_back(mode.width, mode.height);
  return sizes;
}

std::optional<size_t> find_video_mode(std::span<const VideoMode> modes, std::pair<uint32_t, uint32_t> size) {
  for (size_t i = 0; i < modes.size(); ++i) {
    if (has_size(modes[i], size)) return i;
  }
  return std::nullopt;
}

// `start` must be a valid index of a mode that already has `size`: it is neither range-checked nor
// compared with `size` here. choose_video_mode gets it from find_video_mode.
size_t best_video_mode(std::span<const VideoMode> modes, size_t start, std::pair<uint32_t, uint32_t> size) {
  size_t best = start;
  for (size_t i = start + 1; i < modes.size(); ++i) {
    if (has_size(modes[i], size) && !worse_than(modes[i], modes[best])) best = i;
  }
  return best;
}

std::optional<size_t> choose_video_mode(std::span<const VideoMode> modes, std::pair<uint32_t, uint32_t> size) {
  const auto first = find_video_mode(modes, size);
  if (!first) return std::nullopt;
  return best_video_mode(modes, *first, size);
}

std::vector<std::pair<uint32_t, uint32_t>> selectable_resolutions(std::vector<std::pair<uint32_t, uint32_t>> sizes) {
  std::erase_if(sizes, [](const auto& s) { return s.first < MIN_LISTED_WIDTH || s.second < MIN_LISTED_HEIGHT; });
  std::sort(sizes.begin(), sizes.end(), [](const auto& l, const auto& r) {
    // The product is taken in 64 bits because two 32-bit factors can overflow 32. The width
    // tie-break puts 1600 x 900 before 1200 x 1200 and makes equal sizes neighbours, which
    // std::unique needs.
    const uint64_t lp = uint64_t{l.first} * l.second;
    const uint64_t rp = uint64_t{r.first} * r.second;
    if (lp != rp) return lp > rp;
    return l.first > r.first;
  });
  sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
  return sizes;
}

}  // namespace quorin
