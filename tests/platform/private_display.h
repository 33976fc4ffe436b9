// An X server of the test program's own. The X pointer and its grab belong to a display, and the
// display the tests share is also used by every game run beside them: one of them warping the
// pointer or holding a grab between a test's request and its read would decide the outcome.
#pragma once

#include <sys/types.h>

#include <optional>

namespace quorin::testing {

class PrivateDisplay {
 public:
  // Starts Xvfb on a display nobody else uses and points DISPLAY at it. None where Xvfb cannot be
  // started: DISPLAY is left as it was.
  static std::optional<PrivateDisplay> start();

  PrivateDisplay(PrivateDisplay&& other) noexcept;
  PrivateDisplay& operator=(PrivateDisplay&& other) noexcept;
  PrivateDisplay(const PrivateDisplay&) = delete;
  PrivateDisplay& operator=(const PrivateDisplay&) = delete;
  // Ends the server.
  ~PrivateDisplay();

 private:
  explicit PrivateDisplay(pid_t server) : server_(server) {}
  pid_t server_ = -1;
};

}  // namespace quorin::testing
