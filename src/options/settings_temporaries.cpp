/*
 * Clears the settings folder of temporary files left by an interrupted write, and logs how many
 * went. The search itself is done by remove_stale_temporaries, which is handed engine_file as its
 * test for file names.
 */
#include "base/file_io.h"
#include "base/log.h"
#include "options/settings.h"

#include <algorithm>
#include <cctype>

namespace quorin {
namespace {

// quorin.cfg, and the save slots quorin.000 to quorin.999 that share the folder.
bool engine_file(std::string_view name) {
  if (name == "quorin.cfg") return true;
  constexpr std::string_view SAVE_PREFIX = "quorin.";
  // The prefix has 7 characters, so only names of 10 reach the digit test: quorin.007 passes,
  // quorin.07 and quorin.0070 do not.
  if (name.size() != SAVE_PREFIX.size() + 3 || !name.starts_with(SAVE_PREFIX)) return false;
  const std::string_view digits = name.substr(SAVE_PREFIX.size());
  return std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

}  // namespace

void remove_stale_settings_temporaries(const std::filesystem::path& settings_folder) {
  const size_t removed = remove_stale_temporaries(settings_folder, engine_file);
  if (removed > 0) {
    log::info(log::Target::Engine, "settings: removed {} temporary file(s) left by an interrupted write", removed);
  }
}

}  // namespace quorin
