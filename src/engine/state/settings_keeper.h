// The settings a game closing without its main thread would write back. That thread owns the
// settings; another may only take the copy it keeps here.
#pragma once

#include "options/settings.h"

#include <filesystem>
#include <mutex>
#include <optional>

namespace quorin {

class SettingsKeeper {
 public:
  struct Copy {
    Settings settings;
    std::filesystem::path file;
  };

  // Main thread: `settings` as they stand now, to be written to `file`.
  void keep(const Settings& settings, const std::filesystem::path& file);

  // Main thread: the engine took a quit and wrote back what it writes. An older copy must never
  // overwrite that, so none is kept from now on.
  void retire();

  // Any thread: the copy last kept, unless retired.
  std::optional<Copy> take() const;

 private:
  mutable std::mutex mutex_;
  std::optional<Copy> copy_;
  bool retired_ = false;
};

}  // namespace quorin
