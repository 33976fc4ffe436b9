// Which texture slot holds the pointer picture of each pointer kind: qrCursor loads into it and the
// hover over a spot shows it.
#pragma once

#include <cstdint>
#include <optional>

namespace quorin {

// The texture slots of the pointer pictures.
inline constexpr uint32_t SLOT_POINTER_MENU = 18;
inline constexpr uint32_t SLOT_POINTER_DEFAULT = 19;
inline constexpr uint32_t SLOT_POINTER_CHOICE = 20;
inline constexpr uint32_t SLOT_HOVER_FIRST = 19;  // 19..23 the hover shapes, 22 and 23 also the journal's halves
inline constexpr uint32_t SLOT_HOVER_LAST = 23;
inline constexpr uint32_t SLOT_POINTER_WAIT = 57;
inline constexpr uint32_t SLOT_ARROW_LEFT = 58;  // 58..61 the slideshow arrows left, right, up, down
inline constexpr uint32_t SLOT_ARROW_RIGHT = 59;
inline constexpr uint32_t SLOT_ARROW_UP = 60;
inline constexpr uint32_t SLOT_ARROW_DOWN = 61;

// The texture slot qrCursor loads for a pointer kind; none for a kind it does not know.
std::optional<uint32_t> cursor_slot(int32_t kind);

}  // namespace quorin
