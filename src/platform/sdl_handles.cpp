/*
 * Takes and gives back one SDL subsystem reference; zero flags mark an owner that holds none.
 */
#include "platform/sdl_handles.h"

namespace quorin {

Result<SdlSubsystem> SdlSubsystem::start(uint32_t flags) {
  if (SDL_InitSubSystem(flags) != 0) return Error(SDL_GetError());
  return SdlSubsystem(flags);
}

void SdlSubsystem::release() {
  if (flags_ != 0) SDL_QuitSubSystem(flags_);
  flags_ = 0;
}

}  // namespace quorin
