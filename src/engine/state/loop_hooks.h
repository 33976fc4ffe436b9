// The few loop services the screens need (waits, the program's end, key commands). The loop room
// sits above the screens, so it hands them in when it starts; before that they are absent and the
// screens go on without them.
#pragma once

#include <cstdint>

namespace quorin {

struct Engine;

struct LoopHooks {
  void (*wait_seconds)(Engine&, double) = nullptr;
  void (*terminate)(Engine&) = nullptr;
  void (*handle_key)(Engine&, uint8_t) = nullptr;
};

}  // namespace quorin
