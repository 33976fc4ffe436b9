// The returns owed by the screens shown over one another, beyond the one in prev_view_state.
#pragma once

#include "world/world.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quorin {

// More screens than this over one another drop the oldest return above the game's own view.
inline constexpr size_t MAX_OWED_RETURNS = 8;

// More switches than this asked for during one pass through black drop the later ones.
inline constexpr size_t MAX_SWITCHES_AFTER_PASS = 16;

// A switch of the game's view (room, node, zoom, out of a zoom) that a script asked for while the
// engine was passing through black.
struct PendingSwitch {
  int32_t kind = 0;
  std::string name;
};

struct ScreenStack {
  // What each covered screen returns to, the game's own view first. Empty while at most one screen
  // covers the game's view, which is the whole state in view_state and prev_view_state then.
  std::vector<ViewState> owed;
  // Set during the engine's own pass through black (the menu coming or going, a quick load): the
  // view it started from, whose switches are its own rather than arrivals.
  std::optional<ViewState> handover_from;
  // The script's switches that wait for the pass to end, so that the pass leaves only its own
  // black zoom; in the order asked. New game and loads drop them with the game they belonged to.
  std::vector<PendingSwitch> switches_after_pass;
  // Set while the player's own action on this screen runs (a combination in the inventory): a
  // switch or a choice list it asks for leaves the screen first. Cleared once it has been left.
  std::optional<ViewState> acted_on;
};

}  // namespace quorin
