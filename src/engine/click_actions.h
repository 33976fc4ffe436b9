// Spot picking and the actions of a click.
#pragma once

#include <cstdint>
#include <string_view>

namespace quorin {

struct Engine;

// qrOnClick: the click action of the bound spot.
void set_on_click(Engine& engine, int32_t kind, std::string_view arg, std::string_view sound);

}  // namespace quorin
