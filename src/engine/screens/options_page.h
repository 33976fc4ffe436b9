// The options pages of the menu: what a pick on each row changes, and what of the running program
// follows at once. Also settings files named by the script.
#pragma once

#include "options/port_options.h"

#include <cstdint>
#include <string_view>

namespace quorin {

struct Engine;

// A left pick on a row of the options page.
void toggle_option(Engine& engine, uint32_t row);
// A pick on a row of a port-option page (5 or 6): rows 0..9 step their option by `step` (+1 left,
// -1 right), row 10 turns to the other page.
void display_options_action(Engine& engine, uint32_t page, uint32_t row, int step);
// Brings the window, renderer, gamepad or mixer in line with port option `item`.
void apply_setting(Engine& engine, OptionItem item);

// qrLoadSettings: the file in the settings folder over the current settings; nothing is applied to
// the devices, and a file that cannot be read changes nothing, silently.
void load_settings_from(Engine& engine, std::string_view name);

}  // namespace quorin
