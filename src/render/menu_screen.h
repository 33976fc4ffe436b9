// The main menu screen: background, panel, the six buttons of the main page, and the title, rows
// and back button of the list and option pages.
#pragma once

#include "gfx/frame_builder.h"
#include "render/menu_view.h"
#include "render/panorama_layers.h"

#include <cstdint>

namespace quorin::render {

inline constexpr uint32_t SLOT_MENU_PANEL = 38;
inline constexpr uint32_t SLOT_MENU_CONTINUE = 39;  // also the back button; 39..44 are the six buttons
inline constexpr uint32_t SLOT_MENU_NEW_GAME = 40;
inline constexpr uint32_t SLOT_MENU_OPTIONS = 41;
inline constexpr uint32_t SLOT_MENU_LOAD = 42;
inline constexpr uint32_t SLOT_MENU_SAVE = 43;
inline constexpr size_t MENU_LIST_ROWS = 11;

// A slot's picture size in pixels; an empty slot counts as 128 x 128.
gfx::Vec2 menu_slot_size(const gfx::FrameBuilder& frame, uint32_t slot);

// One menu picture with its top-left at (x, y) in logical units, y down, sized (w * sx / 128,
// h * sy / 128). Disabled draws it half grey; selected and enabled adds an additive cyan copy.
void draw_menu_picture(gfx::FrameBuilder& frame, uint32_t slot, float x, float y, float sx, float sy, bool selected,
                       bool disabled);

// The whole menu screen of the view's page, then the running cross-fade. Returns the fade one step on.
[[nodiscard]] FadeProgress draw_menu(gfx::FrameBuilder& frame, const MenuView& view, FadeProgress fade,
                                     float frame_step, int32_t fade_speed);

}  // namespace quorin::render
