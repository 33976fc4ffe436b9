#include "engine/scene/cursor_slots.h"

namespace quorin {

std::optional<uint32_t> cursor_slot(int32_t kind) {
  switch (kind) {
    case 3:
      return 58;
    case 4:
      return 59;
    case 5:
      return 60;
    case 6:
      return 61;
    case 21:
      return 19;
    case 22:
      return 20;
    case 23:
      return 21;
    case 24:
      return 22;
    case 25:
      return 57;
    case 32:
    case 33:
      return 23;
    case 3005:
      return 18;
    default:
      return std::nullopt;
  }
}

}  // namespace quorin
