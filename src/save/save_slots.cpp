#include "save/save_slots.h"

#include <fmt/format.h>

namespace quorin {

std::filesystem::path save_file_path(const std::filesystem::path& settings_dir, uint32_t slot) {
  return settings_dir / fmt::format("quorin.{:03}", slot);
}

}  // namespace quorin
