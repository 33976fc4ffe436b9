// Choosing among a monitor's video modes. Pure, so the choices are testable without a monitor.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace quorin {

struct VideoMode {
  uint32_t width = 0;
  uint32_t height = 0;
  uint16_t bit_depth = 0;
  uint32_t refresh_millihertz = 0;
  friend bool operator==(const VideoMode&, const VideoMode&) = default;
};

// Smallest size the options page offers.
inline constexpr uint32_t MIN_LISTED_WIDTH = 640;
inline constexpr uint32_t MIN_LISTED_HEIGHT = 480;

// The modes' sizes in the order reported.
std::vector<std::pair<uint32_t, uint32_t>> collect_mode_sizes(std::span<const VideoMode> modes);

// Index of the first mode of `size`.
std::optional<size_t> find_video_mode(std::span<const VideoMode> modes, std::pair<uint32_t, uint32_t> size);

// Starting from modes[start], each later mode of `size` takes over unless it is worse: a lower refresh
// rate, or the same rate with a lower bit depth. Among equals the later one wins. Returns its index.
size_t best_video_mode(std::span<const VideoMode> modes, size_t start, std::pair<uint32_t, uint32_t> size);

// The exclusive mode for `size`, or none when the monitor has no mode of that size.
std::optional<size_t> choose_video_mode(std::span<const VideoMode> modes, std::pair<uint32_t, uint32_t> size);

// Sizes of at least 640 x 480, largest pixel count first (wider first among equal counts), no repeats.
std::vector<std::pair<uint32_t, uint32_t>> selectable_resolutions(std::vector<std::pair<uint32_t, uint32_t>> sizes);

}  // namespace quorin
