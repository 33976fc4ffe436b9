/*
 * Turns pointer events on the inventory grid into picking up, putting back and using items. A
 * click becomes a grid cell, then an item id from world.inventory, and its effect depends on
 * world.held_item, where 0 means empty hands. Hints run alongside: hints_set stores their texts,
 * and show_hint shows one only while hints are on and that hint is still armed. Item definitions
 * go to the world first, because the picture slot is worked out from the bound item.
 */
#include "engine/screens/inventory.h"

#include "base/log.h"
#include "engine/scene/click_actions.h"
#include "engine/scene/texture_loading.h"
#include "engine/screens/journal.h"
#include "engine/sound/feedback.h"
#include "engine/state/engine.h"
#include "engine/state/report_failure.h"
#include "engine/state/screen_transitions.h"
#include "engine/state/wait_pointer.h"
#include "render/inventory_screen.h"
#include "world/world_ops.h"

#include <optional>
#include <string>
#include <vector>

namespace quorin {
namespace {

// Cells are 64 wide with a 32 gap: column 0 covers x 32 to 96 and column 1 covers 128 to 192, so x
// = 100 hits nothing.
constexpr float CELL_PITCH = 96.0f;
constexpr float CELL_SIZE = 64.0f;
constexpr float GRID_LEFT = 32.0f;
constexpr float GRID_TOP = 64.0f;
constexpr uint32_t GRID_COLUMNS = 10;
constexpr uint32_t GRID_ROWS = 11;

// The 0-based band of a coordinate: bands of CELL_SIZE every CELL_PITCH from `start`, edges included.
std::optional<uint32_t> band_at(float v, float start, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) {
    const float low = start + CELL_PITCH * static_cast<float>(i);
    if (v >= low && v <= low + CELL_SIZE) return i;
  }
  return std::nullopt;
}

// Id 0 stands for no item, so empty hands never match, and an id past the item table is rejected
// before the lookup.
bool is_hint_item(const GameState& state, uint64_t item) {
  const World& world = state.world;
  return item != 0 && item < world.items.size() && world.items[item].name == state.hint_state.hint_item;
}

void show_hint_text(GameState& state, bool& armed, const std::string& text) {
  // Disarmed before the text is checked, so a hint with an empty text still uses up its arming.
  armed = false;
  if (!text.empty()) show_feedback(state, text);
}

void pick_up(Engine& engine, uint64_t item) {
  const World& world = engine.world;
  // The journal opens instead of going into the hand, so held_item stays as it was and no pick
  // hint is tried.
  if (item < world.items.size() && world.items[item].name == "journal") {
    show_journal(engine);
    return;
  }
  engine.world.held_item = item;
  engine.cursor_code = hand_pointer(item);
  engine.cursor_state = render::CURSOR_STATE_HOLDING;
  // Must follow the change of held_item, because HINT_PICK tests the item in hand.
  show_hint(engine, HINT_PICK);
}

// Only the target's reactions count; the held item goes back first, so that whatever the reaction
// runs finds empty hands.
void use_on(Engine& engine, uint64_t held, uint64_t target) {
  const World& world = engine.world;
  // Holds a copy of the first matching reaction, so running it does not depend on the target's
  // list staying unchanged.
  std::optional<Reaction> found;
  if (target < world.items.size()) {
    for (const Reaction& reaction : world.items[target].reactions) {
      if (reaction.item == held) {
        found = reaction;
        break;
      }
    }
  }
  drop_held_item(engine);
  if (found) {
    // The player's own action: a switch or a list its function asks for leaves the inventory
    // first, where a timer's would wait or go beneath it.
    const PlayerAction action(engine, VIEW_INVENTORY);
    run_spot_reaction(engine, *found);
  } else {
    // The item is named by the id passed in, since held_item is already 0 here.
    show_item_refusal(engine, held);
  }
}

}  // namespace

// For x = 130, y = 170 the column is 1 (128 to 192) and the row is 1 (160 to 224), giving 10 * 1 +
// 1 + 1 = 12. The added 1 keeps 0 free to mean no cell.
uint32_t inventory_cell_at(float x, float y) {
  const auto column = band_at(x, GRID_LEFT, GRID_COLUMNS);
  const auto row = band_at(y, GRID_TOP, GRID_ROWS);
  if (!column || !row) return 0;
  return GRID_COLUMNS * *row + *column + 1;
}

void drop_held_item(GameState& state) {
  // With empty hands the cursor is left alone, so callers need not check first.
  if (state.world.held_item == 0) return;
  state.world.held_item = 0;
  state.cursor_code = CURSOR_DEFAULT;
  state.cursor_state = render::CURSOR_STATE_PUT_BACK;
}

void inventory_click(Engine& engine, bool click) {
  const gfx::FrameBuilder& frame = engine.renderer.frame;
  // Removes the interface's offset and scale, because the grid constants are in logical units.
  const uint32_t cell = inventory_cell_at((engine.cursor_pos.x - frame.ui_offset.x) / frame.ui_scale,
                                          (engine.cursor_pos.y - frame.ui_offset.y) / frame.ui_scale);
  World& world = engine.world;
  // A gap, a point off the grid and a cell beyond the end of the inventory all give item 0, which
  // counts as empty below.
  const uint64_t item = cell != 0 && cell < world.inventory.size() ? world.inventory[cell] : 0;
  const uint64_t held = world.held_item;
  const bool over_item = item != 0;

  if (held != 0) {
    engine.cursor_state = over_item && item != held ? render::CURSOR_STATE_TARGET : render::CURSOR_STATE_HOLDING;
    if (!over_item) {
      if (click) drop_held_item(engine);
      return;
    }
  } else {
    engine.cursor_state = render::CURSOR_STATE_PLAIN;
    if (!over_item) return;
    engine.cursor_code = CURSOR_OVER_ITEM;
  }
  // Hovering is enough to bind the item; no click is needed.
  if (item < world.items.size()) world.binds[type_index(TYPE_ITEM)] = item;
  if (!click) return;

  if (held == 0) {
    pick_up(engine, item);
  } else if (item == held) {
    drop_held_item(engine);
  } else {
    use_on(engine, held, item);
  }
}

void show_hint(GameState& state, int32_t kind) {
  HintState& hints = state.hint_state;
  // The two switches are handled before the check for active hints, otherwise hints that are off
  // could never be turned on.
  if (kind == HINTS_OFF) {
    hints.hints_active = false;
    return;
  }
  if (kind == HINTS_ON) {
    hints.hints_active = true;
    return;
  }
  // Arming needs hints on too, so a script must switch them on (1) before arming (6).
  if (!state.settings.HINTS || !hints.hints_active) return;
  const bool holding_hint_item = is_hint_item(state, state.world.held_item);
  switch (kind) {
    case HINT_OPEN:
      if (hints.armed_a) show_hint_text(state, hints.armed_a, hints.hint_a);
      break;
    case HINT_PICK:
      if (hints.armed_b && holding_hint_item) show_hint_text(state, hints.armed_b, hints.hint_b);
      break;
    case HINT_LEAVE:
      if (hints.armed_c && holding_hint_item) show_hint_text(state, hints.armed_c, hints.hint_c);
      break;
    case HINTS_ARM:
      hints.armed_a = hints.armed_b = hints.armed_c = true;
      break;
    default:
      break;
  }
}

// Only stores the text or name: a hint shows it once show_hint has armed that hint.
void hints_set(GameState& state, int32_t kind, std::string_view text) {
  HintState& hints = state.hint_state;
  switch (kind) {
    case HINT_OPEN:
      hints.hint_a = text;
      break;
    case HINT_PICK:
      hints.hint_b = text;
      break;
    case HINT_LEAVE:
      hints.hint_c = text;
      break;
    case HINT_ITEM:
      hints.hint_item = text;
      break;
    default:
      break;
  }
}

void inventory_set_item(Engine& engine, std::string_view icon, std::string_view title, std::string_view refusal,
                        std::string_view refusal_audio) {
  if (const Status set = inventory_set(engine.world, icon, title, refusal, refusal_audio); !set) {
    report_failure("qrInventorySet", set);
    return;
  }
  const uint32_t slot = render::item_picture_slot(engine.world.bound(TYPE_ITEM));
  // The item's texts are already stored at this point, so an item without a slot only goes without
  // its picture.
  if (slot >= gfx::TEXTURE_SLOT_COUNT) {
    log::error(log::Target::Engine, "qrInventorySet: item {} has no picture slot", engine.world.bound(TYPE_ITEM));
    return;
  }
  load_texture(engine, slot, icon);
}

}  // namespace quorin
