// Reads arbitrary bytes as a settings file, as load_settings does; whatever the writer makes of the
// result must read back to the same file.
#include "base/unicode.h"
#include "options/settings.h"

#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (!quorin::is_valid_utf8(text)) return 0;
  quorin::Settings settings = quorin::default_settings();
  quorin::parse_settings(settings, text);
  const std::string written = quorin::format_game_options(settings);
  quorin::Settings again = quorin::default_settings();
  quorin::parse_settings(again, written);
  if (quorin::format_game_options(again) != written) std::abort();
  return 0;
}
