// The inventory screen: the captured scene dimmed toward half brightness, and the carried items on
// a grid of 10 columns by 7 rows.
#pragma once

#include "gfx/frame_builder.h"
#include "render/menu_view.h"
#include "render/panorama_layers.h"

#include <cstdint>

namespace quorin::render {

inline constexpr size_t INVENTORY_COLUMNS = 10;
inline constexpr size_t INVENTORY_DRAWN_CELLS = 70;
inline constexpr float INVENTORY_FADE_END = 0.5f;

// The texture slot of an item's picture; an id whose slot would lie past the table gets an invalid
// slot number, which draws white.
uint32_t item_picture_slot(uint64_t item_id);

// Pushes the background, dimmed by the fade before this frame's step, and the items. Returns the
// fade one step on.
[[nodiscard]] FadeProgress draw_inventory(gfx::FrameBuilder& frame, const InventoryView& view, FadeProgress fade,
                                          float frame_step, int32_t fade_speed);

}  // namespace quorin::render
