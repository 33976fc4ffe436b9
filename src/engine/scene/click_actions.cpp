/*
 * Turns a pointer position into a pointer shape and, on a click, into an action.
 * handle_scene_pointer picks a spot according to the view, resets the shape and checks the scene
 * band; act_on_spot then binds the spot and either tries the held item on it or runs its click
 * action. Spot clicks and item reactions share run_action, but reactions may not switch the view.
 * The held item and the cursor fields are the state they share, and an item id of 0 means an empty
 * hand.
 */
#include "engine/scene/click_actions.h"

#include "base/log.h"
#include "engine/scene/cursor_slots.h"
#include "engine/scene/fade_capture.h"
#include "engine/scene/slideshow_edges.h"
#include "engine/scene/spot_picking.h"
#include "engine/scene/view_switch.h"
#include "engine/sound/channel_sound.h"
#include "engine/sound/feedback.h"
#include "engine/sound/sound_handlers.h"
#include "engine/state/engine.h"
#include "engine/state/report_failure.h"
#include "engine/state/screen_transitions.h"
#include "gfx/quad_types.h"
#include "render/camera_projection.h"
#include "script/lua_call.h"
#include "world/world_ops.h"

#include <optional>
#include <string>
#include <vector>

namespace quorin {
namespace {

using sound::CHANNEL_VOICE;

// In scene units, compared after the window position is mapped back: 64 itself is outside, 703
// still inside.
constexpr float ZOOM_BAND_TOP = 64.0f;
constexpr float ZOOM_BAND_BOTTOM = 703.0f;

// Other click kinds never look at their reactions: a click there with an item only puts it back.
bool takes_items(int32_t click_kind) {
  return click_kind == CLICK_TEXT || click_kind == CLICK_LUA || click_kind == CLICK_TEXT_VOICE;
}

std::optional<uint32_t> hover_shape(int32_t hover_kind) {
  // A hover kind names the pointer picture qrCursor loads for the same kind; only the hover shapes count.
  const std::optional<uint32_t> slot = cursor_slot(hover_kind);
  // Kind 21 gives slot 19 and passes; kind 3 gives 58, a slideshow arrow, and is dropped.
  if (slot && *slot >= SLOT_HOVER_FIRST && *slot <= SLOT_HOVER_LAST) return slot;
  return std::nullopt;
}

void put_item_back(Engine& engine) {
  engine.world.held_item = 0;
  engine.cursor_code = CURSOR_DEFAULT;
  engine.cursor_state = render::CURSOR_STATE_PUT_BACK;
}

// With no item in hand and slideshow mode on, the scene's edges show the arrows that a click there
// turns by.
std::optional<uint32_t> slideshow_arrow(const Engine& engine) {
  const std::optional<uint8_t> edge = slideshow_edge(engine);
  if (!edge) return std::nullopt;
  // Edges count from 1: edge 1 gives slot 58, the left arrow, and edge 4 gives 61, the down arrow.
  return SLOT_ARROW_LEFT + *edge - 1;
}

bool in_scene_band(const Engine& engine, float y) {
  const gfx::FrameBuilder& f = engine.renderer.frame;
  // The top bound is excluded and the bottom one included: at a target height of 1080, 0 is
  // outside and 1080 inside.
  if (f.view_mode == DisplayView::FULL) return y > 0 && y <= f.target_size.y;
  const float top = render::SCENE_TOP * f.ui_scale + f.ui_offset.y;
  return y > top && y <= top + render::SCENE_HEIGHT * f.ui_scale;
}

void set_hover_state(Engine& engine) {
  // Sets the starting shape, which act_on_spot may then override, so it has to run first. With an
  // item in hand cursor_code stays as it is.
  if (engine.world.held_item != 0) {
    engine.cursor_state = render::CURSOR_STATE_HOLDING;
  } else {
    engine.cursor_code = CURSOR_DEFAULT;
    engine.cursor_state = render::CURSOR_STATE_PLAIN;
  }
}

void play_voice(Engine& engine, const std::string& sound) { play_on_channel(engine, CHANNEL_VOICE, sound); }

// What a spot click or an item reaction runs; only a click may switch the view.
void run_action(Engine& engine, int32_t kind, const std::string& arg, const std::string& sound, bool may_switch) {
  // The kind decides what arg means: a feedback text, the name of a script function or the name
  // for switch_view. Unknown kinds do nothing.
  switch (kind) {
    case CLICK_TEXT:
      show_feedback(engine, arg);
      break;
    case CLICK_LUA:
      call_lua_function(engine.L(), arg);
      // The script function may have changed the world, so this has to follow the call.
      resolve_current_ids(engine);
      break;
    case CLICK_ZOOM_OUT:
    case CLICK_ZOOM_BACK:
    case TYPE_ROOM:
    case TYPE_NODE:
    case TYPE_ZOOM:
    case TYPE_OVERLAY:
      // For a reaction the view kinds end here without effect.
      if (may_switch) switch_view(engine, kind, arg);
      break;
    case CLICK_TEXT_VOICE:
      show_feedback(engine, arg);
      play_voice(engine, sound);
      break;
    default:
      break;
  }
}

// Hovering only reads the spot; a click copies it out first, so that the world is free for whatever
// the click runs.
void act_on_spot(Engine& engine, uint64_t id, bool click) {
  World& world = engine.world;
  if (id >= world.spots.size()) return;
  // Hovering binds too, so the bound spot follows the pointer and is already set when a click runs
  // a script.
  world.binds[type_index(TYPE_SPOT)] = id;
  const int32_t hover_kind = world.spots[id].hover_kind;
  const int32_t click_kind = world.spots[id].click_kind;

  if (const uint64_t item = world.held_item; item != 0) {
    const bool target = takes_items(click_kind);
    if (target) engine.cursor_state = render::CURSOR_STATE_TARGET;
    if (!click) return;
    const std::vector<Reaction> reactions = target ? world.spots[id].reactions : std::vector<Reaction>{};
    // Sets held_item to 0, which is why the search below compares with the local copy. The hand is
    // emptied whether or not a reaction matches, and the first match wins.
    put_item_back(engine);
    if (!target) return;
    for (const Reaction& reaction : reactions) {
      if (reaction.item == item) {
        run_spot_reaction(engine, reaction);
        return;
      }
    }
    show_item_refusal(engine, item);
    return;
  }

  // A spot without a hover shape keeps the default that set_hover_state chose.
  if (const auto shape = hover_shape(hover_kind)) engine.cursor_code = *shape;
  if (!click) return;
  const Spot& spot = world.spots[id];
  const std::string arg = spot.click_arg;
  const std::string sound = spot.click_sound;
  log::debug(log::Target::Engine, "Clicked on {}", spot.name);
  // From here on the spot reference may dangle, as a script or a view switch can change the spots;
  // only the copies are passed.
  run_action(engine, click_kind, arg, sound, true);
}

}  // namespace

void handle_scene_pointer(Engine& engine, float x, float y, bool click) {
  if (engine.engine_flags.input_locked || engine.engine_flags.waiting) return;

  // 0 means that no spot was picked; the overlay and default cases never change it.
  uint64_t picked = 0;
  switch (engine.world.view_state) {
    case VIEW_NODE: {
      // Only hovering with an empty hand shows an arrow, and it returns before any spot is picked
      // or bound. A click goes on to the spots.
      if (!click && engine.world.held_item == 0 && engine.settings.QUICKMODE) {
        if (const auto arrow = slideshow_arrow(engine)) {
          engine.cursor_code = *arrow;
          return;
        }
      }
      picked = pick_spot(engine, x, y);
      // Comes before the band check, so that a pointer leaving the scene loses its hover shape.
      set_hover_state(engine);
      if (!in_scene_band(engine, y)) return;
      break;
    }
    case VIEW_ZOOM: {
      picked = pick_spot(engine, x, y);
      set_hover_state(engine);
      const ZoomMapping m = window_to_scene(engine);
      // Undoes the scaling and shift of the zoom picture: with ty 20 and sy 2, a window y of 148
      // gives 64, just outside the band, and 150 gives 65, inside.
      const float scene_y = (y - m.ty) / m.sy;
      if (!(scene_y > ZOOM_BAND_TOP && scene_y <= ZOOM_BAND_BOTTOM)) return;
      break;
    }
    case VIEW_OVERLAY:
      if (click) close_overlay(engine);
      return;
    default:
      if (!in_scene_band(engine, y)) return;
      break;
  }

  if (picked != 0) {
    act_on_spot(engine, picked, click);
  } else if (click && engine.world.held_item != 0) {
    // A click on empty scene puts the item back.
    put_item_back(engine);
  }
}

void close_overlay(Engine& engine) {
  // Must come first: the capture composes the current view, which still has to be the overlay.
  capture_fade_source(engine, false);
  World& world = engine.world;
  const uint64_t overlay = world.bound(TYPE_OVERLAY);
  // Copied before return_from_screen, which may change what is bound.
  const std::string sound = overlay < world.overlays.size() ? world.overlays[overlay].close_sound : std::string();
  return_from_screen(engine);
  play_fx(engine, sound);
}

void run_spot_reaction(Engine& engine, const Reaction& reaction) {
  run_action(engine, reaction.kind, reaction.arg, reaction.sound, false);
}

void show_item_refusal(Engine& engine, uint64_t item) {
  const World& world = engine.world;
  // An id past the end falls back to entry 0, so the list must hold at least that one.
  const Item& found = world.items[item < world.items.size() ? item : 0];
  const std::string refusal = found.refusal;
  const std::string voice = found.refusal_audio;
  show_feedback(engine, refusal);
  play_voice(engine, voice);
}

void set_on_click(Engine& engine, int32_t kind, std::string_view arg, std::string_view sound) {
  World& world = engine.world;
  const uint64_t id = world.bound(TYPE_SPOT);
  // Spot 0 stands for no spot, as in the picking, so it cannot be given an action.
  if (id == 0 || id >= world.spots.size()) {
    report_failure("qrOnClick", not_bound(TYPE_SPOT));
    return;
  }
  Spot& spot = world.spots[id];
  spot.click_kind = static_cast<ClickKind>(kind);  // any number a script gives is kept
  switch (kind) {
    case CLICK_TEXT_VOICE:
      // Only this kind stores a sound. Other kinds leave the old one in place, which does no harm
      // because run_action plays it for this kind alone.
      spot.click_sound = sound;
      [[fallthrough]];
    case CLICK_TEXT:
    case CLICK_LUA:
    case CLICK_ZOOM_OUT:
    case CLICK_ZOOM_BACK:
    case TYPE_ROOM:
    case TYPE_NODE:
    case TYPE_ZOOM:
    case TYPE_OVERLAY:
      spot.click_arg = arg;
      break;
    default:
      break;
  }
}

}  // namespace quorin
