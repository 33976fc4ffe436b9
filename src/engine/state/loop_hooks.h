// The few loop services the rooms below it need (waits, the program's end). The loop room sits
// above the saving room and the screens, so it hands them in when it starts; before that they are
// absent and those rooms go on without them.
#pragma once

#include <cstdint>

namespace quorin {

struct Engine;

struct LoopHooks {
  void (*wait_seconds)(Engine&, double) = nullptr;
  void (*terminate)(Engine&) = nullptr;
};

}  // namespace quorin
