/*
 * Builds the finished row texts of an option page from the current settings. On the first page a
 * setting's row is a label filled up to a fixed column plus a value of eight characters, so the
 * values end in line. The two port pages take ten items each from collect_option_rows and close
 * with a row that leads to the other page.
 */
#include "render/option_page_rows.h"

#include "base/game_text.h"
#include "options/port_options.h"
#include "render/menu_view.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <string_view>

namespace quorin::render {

namespace {

constexpr int PORT_ROWS_PER_PAGE = 10;

std::string_view on_off(bool on) { return on ? "      ON" : "     OFF"; }

// Only the exact values 75 and 25 have words of their own; 60, for example, reads NORMAL.
std::string_view speed_word(int32_t speed) {
  if (speed == 75) return "    FAST";
  if (speed == 25) return "    SLOW";
  return "  NORMAL";
}

std::string_view gamma_word(int32_t gamma) {
  constexpr std::array<std::string_view, 4> WORDS = {"DISABLED", "     LOW", "  MEDIUM", "    HIGH"};
  // The clamp keeps the index inside WORDS: -1 reads DISABLED and 7 reads HIGH.
  return WORDS[static_cast<size_t>(std::clamp(gamma, 0, 3))];
}

// Padded by characters, not bytes: the language name may hold any text.
std::string pad_left(std::string_view text, size_t width) {
  const size_t n = character_count(text);
  // Tested before subtracting, since width - n is unsigned and would wrap. A text wider than the
  // column stays whole.
  std::string out(n < width ? width - n : 0, ' ');
  out += text;
  return out;
}

std::string option_row(std::string_view label, std::string_view value) {
  std::string row(label);
  // resize also shortens, so the max protects a label longer than the column; "hints" grows from 5
  // to 21.
  row.resize(std::max(row.size(), OPTION_LABEL_WIDTH), ' ');
  row += value;
  return row;
}

}  // namespace

std::vector<std::string> option_page_rows(uint32_t page, const Settings& s) {
  if (page == MENU_PAGE_OPTIONS) {
    return {
        option_row("hints", on_off(s.HINTS)),
        option_row("surround music", on_off(s.SURROUND)),
        option_row("camera speed", speed_word(s.CAM_SPEED)),
        option_row("text speed", speed_word(s.TXT_SPEED)),
        option_row("gamma correction", gamma_word(s.GAMMA)),
        option_row("slideshow mode", on_off(s.QUICKMODE)),
        option_row("alternate control", s.ALT_CONTROL ? " ENABLED" : "DISABLED"),
        option_row("language", pad_left(s.LANGUAGE, OPTION_VALUE_WIDTH)),
        "port options ...",
    };
  }
  if (page != MENU_PAGE_PORT_OPTIONS_1 && page != MENU_PAGE_PORT_OPTIONS_2) return {};
  std::array<int, PORT_ROWS_PER_PAGE> items{};
  // Items 0 to 9 on the first port page, 10 to 19 on the second.
  std::iota(items.begin(), items.end(), page == MENU_PAGE_PORT_OPTIONS_1 ? 0 : PORT_ROWS_PER_PAGE);
  std::vector<std::string> rows = collect_option_rows(items, s.port);
  rows.emplace_back(page == MENU_PAGE_PORT_OPTIONS_1 ? "more ..." : "previous page");
  return rows;
}

}  // namespace quorin::render
