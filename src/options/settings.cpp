/*
 * Supplies the default settings and copies a text into one of four fields chosen by number,
 * leaving the settings unchanged for other numbers.
 */
#include "options/settings.h"

namespace quorin {

Settings default_settings() { return Settings{}; }

void set_string_setting(Settings& s, int32_t number, std::string_view text) {
  switch (number) {
    case 1014:
      s.PATH = text;
      break;
    case 1015:
      s.RESOURCE = text;
      break;
    case 1028:
      s.logo_file = text;
      break;
    case 1038:
      s.LANGUAGE = text;
      break;
    default:
      break;
  }
}

}  // namespace quorin
