#include "save/save_file.h"

#include "base/file_io.h"
#include "base/unicode.h"
#include "save/save_check.h"
#include "save/save_reader.h"

#include <fmt/format.h>

#include <string_view>
#include <system_error>

namespace quorin {
namespace {

Error refused(const std::filesystem::path& path, std::string reason) {
  return Error(path.string()).with_cause(std::move(reason));
}

}  // namespace

Result<SaveData> read_save_file(const std::filesystem::path& path, const World* world) {
  static_assert(MAX_SAVE_FILE_BYTES == 16u << 20, "the refusal below names the cap");
  std::error_code ec;
  const uintmax_t size = std::filesystem::file_size(path, ec);
  if (!ec && size > MAX_SAVE_FILE_BYTES) return refused(path, "larger than 16 MiB");
  auto bytes = read_file(path, FileKind::Save);
  if (!bytes) {
    const auto& causes = bytes.error().causes();
    return refused(path, causes.empty() ? bytes.error().message() : causes.back());
  }
  const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  if (bytes->size() > MAX_SAVE_FILE_BYTES) return refused(path, "larger than 16 MiB");
  if (const size_t bad = first_invalid_utf8(text); bad != std::string_view::npos)
    return refused(path, fmt::format("not UTF-8 at byte {}", bad));
  auto data = parse_save_data(text);
  if (!data) return data;
  if (auto st = check_save_data(*data, world); !st) return std::move(st).error();
  return data;
}

}  // namespace quorin
