/*
 * Runs the acceptance steps from cheapest to dearest and stops at the first refusal.
 */
#include "save/save_acceptance.h"

#include "base/unicode.h"
#include "save/save_reader.h"

#include <fmt/format.h>

#include <utility>

namespace quorin {

Result<SaveData> accept_save_text(std::string_view text, const std::filesystem::path& path,
                                  std::optional<WorldCounts> world) {
  static_assert(MAX_SAVE_FILE_BYTES == 16u << 20, "the refusal below names the cap");
  // Comes first so that the scan and the parser never work on more than the cap.
  if (text.size() > MAX_SAVE_FILE_BYTES) return Error(path.string()).with_cause("larger than 16 MiB");
  if (const size_t bad = first_invalid_utf8(text); bad != std::string_view::npos)
    return Error(path.string()).with_cause(fmt::format("not UTF-8 at byte {}", bad));
  auto data = parse_save_data(text);
  if (!data) return data;
  // Parsing proves just the form; this judges the values.
  if (auto st = check_save_data(*data, world); !st) return std::move(st).error();
  return data;
}

}  // namespace quorin
