// The inventory screen, item definitions and hints.
#pragma once

#include <cstdint>
#include <string_view>

namespace quorin {

struct Engine;

void show_hint(Engine& engine, int32_t kind);
void hints_set(Engine& engine, int32_t kind, std::string_view text);
// qrInventorySet: the bound item's texts and its icon picture.
void inventory_set_item(Engine& engine, std::string_view icon, std::string_view title, std::string_view refusal,
                        std::string_view refusal_audio);

}  // namespace quorin
