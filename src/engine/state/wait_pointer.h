// The wait pointer shown while the game pauses, and the pointer that comes back after it.
#pragma once

#include "engine/state/game_state.h"

#include <cstdint>

namespace quorin {

// The pointer of the item in hand (any id is kept; slots past the table are checked where the
// pointer is drawn), else the default one.
uint32_t hand_pointer(uint64_t held_item);

// qrWait and qrGo: only while the wait_cursor setting is on; qrGo gives back the hand's pointer.
void show_wait_pointer(GameState& state);
void end_wait_pointer(GameState& state);

// The wait pointer for as long as it lives, when the wait_cursor setting is on as it starts; then
// the hand's pointer.
class WaitPointer {
 public:
  explicit WaitPointer(GameState& state);
  ~WaitPointer();
  WaitPointer(const WaitPointer&) = delete;
  WaitPointer& operator=(const WaitPointer&) = delete;

 private:
  GameState& state_;
  bool on_;
};

}  // namespace quorin
