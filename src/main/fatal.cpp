/*
 * Writes and flushes the message to standard error first, so it is already out while the modal box
 * blocks the program.
 */
#include "main/fatal.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace quorin {

void fatal(std::string_view message) {
  std::fwrite(message.data(), 1, message.size(), stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
  // SDL needs a terminated string, which a string_view does not promise.
  const std::string text(message);
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "quorin-run", text.c_str(), nullptr);
  std::exit(1);
}

}  // namespace quorin
