/*
 * Loads the bytes of a slot file and leaves the verdict on them to accept_save_text.
 */
#include "save/save_file.h"

#include "base/file_io.h"
#include "world/world.h"

#include <optional>
#include <string_view>
#include <system_error>

namespace quorin {

Result<SaveData> read_save_file(const std::filesystem::path& path, const World* world) {
  std::error_code ec;
  const uintmax_t size = std::filesystem::file_size(path, ec);
  // A failed size query is passed over, so that read_file reports the reason.
  if (!ec && size > MAX_SAVE_FILE_BYTES) return Error(path.string()).with_cause("larger than 16 MiB");
  auto bytes = read_file(path, FileKind::Save);
  if (!bytes) {
    const auto& causes = bytes.error().causes();
    // Keeps the innermost cause and puts the path in front as the message.
    return Error(path.string()).with_cause(causes.empty() ? bytes.error().message() : causes.back());
  }
  const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  return accept_save_text(text, path, world ? std::optional(world_counts(*world)) : std::nullopt);
}

}  // namespace quorin
