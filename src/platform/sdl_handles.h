// Owners of the SDL resources the window shell holds.
#pragma once

#include "base/error.h"

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <utility>

namespace quorin {

// One reference on a set of SDL subsystems. SDL counts references per subsystem, so the audio and
// gamepad layers can start and stop their own subsystems independently of the window shell.
class SdlSubsystem {
 public:
  static Result<SdlSubsystem> start(uint32_t flags);

  SdlSubsystem() = default;
  SdlSubsystem(SdlSubsystem&& other) noexcept : flags_(std::exchange(other.flags_, 0)) {}
  SdlSubsystem& operator=(SdlSubsystem&& other) noexcept {
    if (this != &other) {
      release();
      flags_ = std::exchange(other.flags_, 0);
    }
    return *this;
  }
  SdlSubsystem(const SdlSubsystem&) = delete;
  SdlSubsystem& operator=(const SdlSubsystem&) = delete;
  ~SdlSubsystem() { release(); }

  bool active() const { return flags_ != 0; }

 private:
  explicit SdlSubsystem(uint32_t flags) : flags_(flags) {}
  void release();

  uint32_t flags_ = 0;
};

struct SdlWindowDeleter {
  void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
};
using SdlWindowPtr = std::unique_ptr<SDL_Window, SdlWindowDeleter>;

}  // namespace quorin
