/*
 * Goes through read_save_file, keeping the label on success and dropping the reason on failure.
 */
#include "save/slot_labels.h"

#include "save/save_file.h"

namespace quorin {

std::optional<std::string> read_save_label(const std::filesystem::path& path, const World* world) {
  auto data = read_save_file(path, world);
  if (!data) return std::nullopt;
  return std::move(data->label);
}

}  // namespace quorin
