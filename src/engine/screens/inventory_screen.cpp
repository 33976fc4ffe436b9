/*
 * Stores the bound item's texts in the world, then loads its icon into the texture slot that
 * belongs to the item's id.
 */
#include "engine/screens/inventory_screen.h"

#include "base/log.h"
#include "engine/scene/texture_loading.h"
#include "engine/state/engine.h"
#include "engine/state/not_built.h"
#include "gfx/quad_types.h"
#include "world/world_ops.h"

namespace quorin {

void show_hint(Engine&, int32_t) { log_not_built("show_hint"); }
void hints_set(Engine&, int32_t, std::string_view) { log_not_built("hints_set"); }

void inventory_set_item(Engine& engine, std::string_view icon, std::string_view title, std::string_view refusal,
                        std::string_view refusal_audio) {
  if (Status st = inventory_set(engine.world, icon, title, refusal, refusal_audio); !st) {
    log::error(log::Target::Engine, "qrInventorySet: {}", st.error().full());
    return;
  }
  const uint64_t id = engine.world.bound(TYPE_ITEM);
  // Scripts may define more items than there are icon slots.
  if (id >= gfx::TEXTURE_SLOT_COUNT - gfx::SLOT_ITEM_BASE) {
    log::warn(log::Target::Engine, "item {} has no texture slot for its icon {}", id, icon);
    return;
  }
  // Item 3 uses SLOT_ITEM_BASE + 3. The range check above compares the full 64-bit id, so the cast
  // loses nothing and the sum stays below TEXTURE_SLOT_COUNT.
  load_texture(engine, gfx::SLOT_ITEM_BASE + static_cast<uint32_t>(id), icon);
}

}  // namespace quorin
