/*
 * Sets the waiting flag and the cursor code together, either through a pair of calls or for the
 * lifetime of a WaitPointer. The hand's pointer is worked out when the wait ends, so an item
 * changed meanwhile shows correctly.
 */
#include "engine/state/wait_pointer.h"

#include <algorithm>
#include <limits>

namespace quorin {
namespace {

void set_waiting(GameState& state, bool waiting) {
  state.engine_flags.waiting = waiting;
  state.cursor_code = waiting ? CURSOR_WAIT : hand_pointer(state.world.held_item);
}

}  // namespace

uint32_t hand_pointer(uint64_t held_item) {
  if (held_item == 0) return CURSOR_DEFAULT;
  // Clamped before narrowing, so a sum past 32 bits becomes the largest code instead of wrapping
  // to a small one.
  return static_cast<uint32_t>(std::min<uint64_t>(CURSOR_ITEM_BASE + held_item, std::numeric_limits<uint32_t>::max()));
}

void show_wait_pointer(GameState& state) {
  if (state.settings.wait_cursor) set_waiting(state, true);
}

void end_wait_pointer(GameState& state) {
  if (state.settings.wait_cursor) set_waiting(state, false);
}

// The setting is remembered, so switching it off during the wait still lets the destructor end it.
WaitPointer::WaitPointer(GameState& state) : state_(state), on_(state.settings.wait_cursor) {
  if (on_) set_waiting(state_, true);
}

WaitPointer::~WaitPointer() {
  if (on_) set_waiting(state_, false);
}

}  // namespace quorin
