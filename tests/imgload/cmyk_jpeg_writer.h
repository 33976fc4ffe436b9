// CMYK JPEGs stored without a colour transform, as Photoshop (Adobe segment, inverted samples) or
// a plain writer (no segment, samples as ink) leaves them.
#pragma once

#include <cstdint>
#include <vector>

namespace quorin::testing {

// `samples` holds width * height * 4 bytes, written as they are.
std::vector<uint8_t> encode_cmyk_jpeg(const std::vector<uint8_t>& samples, uint32_t width, uint32_t height,
                                      bool adobe_segment);

}  // namespace quorin::testing
