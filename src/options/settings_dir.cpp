#include "options/settings.h"

#include <cstdlib>

namespace quorin {

std::filesystem::path settings_dir() {
  // The per-user data folder: $XDG_DATA_HOME, else ~/.local/share, else the current folder.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
    return std::filesystem::path(xdg) / "quorin-run";
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
    return std::filesystem::path(home) / ".local" / "share" / "quorin-run";
  }
  return std::filesystem::path("quorin-run");
}

}  // namespace quorin
