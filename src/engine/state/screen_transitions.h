// The one owner of view_state and prev_view_state: every screen that opens and every exit goes
// through here, so that a screen arriving over another never overwrites a return still owed.
//
// The game's own views are the node and zoom views; every other view is a screen covering them,
// returning to prev_view_state when left. A screen opened over another screen keeps the covered
// screen's return in ScreenStack::owed, so each exit lands where its screen was opened from.
#pragma once

#include "engine/state/game_state.h"

#include <optional>
#include <string_view>

namespace quorin {

// Node and zoom views (and 0 before the first view): nothing to return to.
bool is_game_view(ViewState view);

// Opens `screen` (a covering view):
// - over the same screen: nothing changes (the new content replaces the old, the return stays);
// - over a film: the screen goes beneath it, so that the film ends into it;
// - over another screen: on top of it, that screen's return kept;
// - over a game view: prev_view_state := view_state. An overlay keeps prev_view_state when that
//   is a game view itself (an overlay from a zoom closes to the view before the zoom); a return
//   already used is never kept.
void open_screen(GameState& state, ViewState screen);

// Leaves the screen on top for the view it covers, which gets back its own return. A zoom view
// whose room has no zoom open any more gives way to the node view. With an item in hand, a game
// view, the inventory or an overlay coming back on top shows the item as the pointer again.
void return_from_screen(GameState& state);

// A switch to a node or zoom view. Over a game view it is entered at once; under screens it
// replaces the game's view beneath them, which their exits then reach. A switch the player's own
// action asks for leaves the screen it was taken on first (see PlayerAction). The engine's own
// pass through black enters its black zoom over the screens, which it drops with their returns
// (the menu's pass out drops only the menu).
void enter_game_view(GameState& state, ViewState view);

// Leaving the menu, after its pass through black, for the view it was opened from: VIEW_BACK
// returns, an overlay opens again, another screen comes back with its own return, and a game view
// is switched to. The item in hand is the pointer again, as after any screen.
void return_to_menu_origin(GameState& state, ViewState origin);

// New game and loads: every screen is dropped, with the switches waiting for a pass through black,
// and the game's node view is on top.
void close_all_screens(GameState& state);

// True while a choice list must wait: a screen, a film or the menu is up, or the engine's own pass
// through black is under way.
bool screens_hold_lists(const GameState& state);

// What a waiting list waits for, for the log: "the inventory closes", "the film ends", ...
std::string_view list_wait_reason(const GameState& state);

// Before a choice list is asked for: a list the player's own action asks for leads, so the screen
// that action was taken on is left first (see PlayerAction).
void player_action_leads(GameState& state);

// Marks the engine's own pass through black for as long as it lives.
class Handover {
 public:
  explicit Handover(GameState& state);
  ~Handover();
  Handover(const Handover&) = delete;
  Handover& operator=(const Handover&) = delete;

 private:
  GameState& state_;
  std::optional<ViewState> outer_;
};

// Marks, for as long as it lives, the script functions that the player's own action on `screen`
// runs (a combination in the inventory): a switch or a choice list they ask for leads at once, the
// screen being left first as its own exit would. Without a screen it marks a timer's function,
// whose arrivals wait or go beneath as any other, even while the player's action runs.
class PlayerAction {
 public:
  PlayerAction(GameState& state, std::optional<ViewState> screen);
  ~PlayerAction();
  PlayerAction(const PlayerAction&) = delete;
  PlayerAction& operator=(const PlayerAction&) = delete;

 private:
  GameState& state_;
  std::optional<ViewState> outer_;
};

}  // namespace quorin
