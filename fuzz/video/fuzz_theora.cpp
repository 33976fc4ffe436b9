#include <cstdlib>

#include "video/video_player.h"

// Decodes the input to its end: header, every frame (taken as fast as they come) and the thread's exit.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto player = quorin::start_video({data, data + size});
  if (!player) return 0;
  while (auto frame = player->frames.receive()) {
    if (frame->pixels.size() != std::size_t{frame->width} * frame->height * 4) std::abort();
  }
  return 0;
}
