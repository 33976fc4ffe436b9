#include "save/save_file.h"

#include "base/file_io.h"
#include "base/unicode.h"
#include "save/save_check.h"
#include "save/save_reader.h"

#include <string_view>
#include <system_error>

namespace quorin {

Result<SaveData> read_save_file(const std::filesystem::path& path, const World* world) {
  std::error_code ec;
  const uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec || size > MAX_SAVE_FILE_BYTES) return Error(path.string());
  auto bytes = read_file(path);
  if (!bytes) return Error(path.string());
  const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  if (bytes->size() > MAX_SAVE_FILE_BYTES || !is_valid_utf8(text)) return Error(path.string());
  auto data = parse_save_data(text);
  if (!data) return data;
  if (auto st = check_save_data(*data, world); !st) return std::move(st).error();
  return data;
}

}  // namespace quorin
