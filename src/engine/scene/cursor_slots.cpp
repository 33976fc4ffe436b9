/*
 * A fixed table from pointer kinds to texture slots; kinds it does not list give no slot, which
 * callers must check.
 */
#include "engine/scene/cursor_slots.h"

namespace quorin {

std::optional<uint32_t> cursor_slot(int32_t kind) {
  switch (kind) {
    case 3:
      return SLOT_ARROW_LEFT;
    case 4:
      return SLOT_ARROW_RIGHT;
    case 5:
      return SLOT_ARROW_UP;
    case 6:
      return SLOT_ARROW_DOWN;
    case 21:
      return SLOT_HOVER_FIRST;
    case 22:
      return SLOT_POINTER_CHOICE;
    case 23:
      return SLOT_HOVER_FIRST + 2;
    case 24:
      return SLOT_HOVER_FIRST + 3;
    case 25:
      return SLOT_POINTER_WAIT;
    // Both kinds share slot 23, so a picture loaded for one also shows for the other.
    case 32:
    case 33:
      return SLOT_HOVER_LAST;
    case 3005:
      return SLOT_POINTER_MENU;
    default:
      return std::nullopt;
  }
}

}  // namespace quorin
