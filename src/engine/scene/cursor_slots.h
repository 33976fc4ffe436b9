// Which texture slot holds the pointer picture of each pointer kind: qrCursor loads into it and the
// hover over a spot shows it.
#pragma once

#include <cstdint>
#include <optional>

namespace quorin {

// The texture slot qrCursor loads for a pointer kind; none for a kind it does not know.
std::optional<uint32_t> cursor_slot(int32_t kind);

}  // namespace quorin
