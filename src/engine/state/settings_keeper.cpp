#include "engine/state/settings_keeper.h"

namespace quorin {

void SettingsKeeper::keep(const Settings& settings, const std::filesystem::path& file) {
  Copy copy{settings, file};  // copied outside the lock: the other side never waits on a copy
  const std::lock_guard lock(mutex_);
  if (!retired_) copy_ = std::move(copy);
}

void SettingsKeeper::retire() {
  const std::lock_guard lock(mutex_);
  retired_ = true;
  copy_.reset();
}

std::optional<SettingsKeeper::Copy> SettingsKeeper::take() const {
  const std::lock_guard lock(mutex_);
  return copy_;
}

}  // namespace quorin
