/*
 * Pushes the tinted capture and then the items over it, both with an opacity taken from the
 * incoming fade, and returns the fade stepped for the next frame. The fade ends at one half here,
 * so alphas are scaled to that end.
 */
#include "render/inventory_screen.h"

#include <algorithm>

namespace quorin::render {

namespace {

// The screen's own fade one frame on: it dims toward half and stops there.
FadeProgress step_inventory_fade(FadeProgress fade, float frame_step, int32_t fade_speed) {
  if (!fade.fade_active) return fade;
  // A fade speed of 20 at a frame step of 1 adds 0.02 a frame, so the dimming takes about 25
  // frames from zero.
  fade.fade_alpha += frame_step * (static_cast<float>(fade_speed) * 0.001f);
  if (fade.fade_alpha >= INVENTORY_FADE_END) return {INVENTORY_FADE_END, false};
  return fade;
}

}  // namespace

uint32_t item_picture_slot(uint64_t item_id) {
  constexpr uint64_t ITEM_SLOTS = gfx::TEXTURE_SLOT_COUNT - gfx::SLOT_ITEM_BASE;
  // Compared in 64 bits before the cast, so a huge id cannot be cut down to a valid slot.
  if (item_id >= ITEM_SLOTS) return gfx::TEXTURE_SLOT_COUNT;
  return gfx::SLOT_ITEM_BASE + static_cast<uint32_t>(item_id);
}

FadeProgress draw_inventory(gfx::FrameBuilder& frame, const InventoryView& view, FadeProgress fade, float frame_step,
                            int32_t fade_speed) {
  const float a = std::min(fade.fade_alpha, INVENTORY_FADE_END);
  push_full_target(frame, gfx::SLOT_CAPTURE, gfx::BLEND_SRC_ALPHA, gfx::BLEND_ONE_MINUS_SRC_ALPHA,
                   {0.9f, 0.75f, 0.5f, 1 - a});
  // Doubled so that items become fully opaque just as the fade reaches 0.5.
  const gfx::Color item_color = {1, 1, 1, std::min(2 * a, 1.0f)};
  // Entry 0 is not drawn, so the 70 cells are entries 1 to 70.
  const size_t end = std::min(view.items.size(), INVENTORY_DRAWN_CELLS + 1);
  // Items keep their list position, so a held item leaves its cell empty.
  for (size_t n = 1; n < end; ++n) {
    const uint64_t id = view.items[n];
    if (id == 0 || id == view.held_item) continue;
    // Entry 13 falls in column 2, row 1, at x 224, y 162.
    const float c = static_cast<float>((n - 1) % INVENTORY_COLUMNS),
                r = static_cast<float>((n - 1) / INVENTORY_COLUMNS);
    const float x = 32 + 96 * c, y = 66 + 96 * r;
    frame.push_screen_rect(item_picture_slot(id), gfx::BLEND_SRC_ALPHA, gfx::BLEND_ONE_MINUS_SRC_ALPHA, item_color,
                           {x, y, x + 64, y + 64}, {0, 0, 1, 1});
  }
  return step_inventory_fade(fade, frame_step, fade_speed);
}

}  // namespace quorin::render
