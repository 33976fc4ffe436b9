#include "engine/state/screen_transitions.h"

#include "base/log.h"
#include "engine/state/wait_pointer.h"

#include <algorithm>
#include <iterator>

namespace quorin {
namespace {

ViewState& view(GameState& state) { return state.world.view_state; }
ViewState& previous(GameState& state) { return state.world.prev_view_state; }

void keep_return(GameState& state) {
  std::vector<ViewState>& owed = state.screen_stack.owed;
  if (owed.size() >= MAX_OWED_RETURNS) {
    log::warn(log::Target::Engine, "more than {} screens over one another: the oldest return is dropped",
              MAX_OWED_RETURNS);
    owed.erase(owed.begin() + 1);
  }
  owed.push_back(previous(state));
}

ViewState take_return(GameState& state, ViewState otherwise) {
  std::vector<ViewState>& owed = state.screen_stack.owed;
  if (owed.empty()) return otherwise;
  const ViewState back = owed.back();
  owed.pop_back();
  return back;
}

bool zoom_open(const World& world) {
  const uint64_t room = world.current_room;
  return room != 0 && room < world.rooms.size() && !world.rooms[room].zoom_stack.empty();
}

// The views whose pointer is the item in hand; the journal, the lists and the menu draw their own.
bool shows_hand(ViewState view) { return is_game_view(view) || view == VIEW_INVENTORY || view == VIEW_OVERLAY; }

// A screen such as the journal or the menu may have left its own pointer.
void show_hand(GameState& state) {
  if (const uint64_t held = state.world.held_item; held != 0 && shows_hand(view(state))) {
    state.cursor_code = hand_pointer(held);
  }
}

// Takes `screen` out of the screens on show, wherever it lies, as its own exit would: the screen
// that covered it then returns where it did.
void leave_screen(GameState& state, ViewState screen) {
  if (is_game_view(view(state))) return;
  if (view(state) == screen) {
    return_from_screen(state);
    return;
  }
  if (previous(state) == screen) {
    previous(state) = take_return(state, VIEW_NODE);
    return;
  }
  std::vector<ViewState>& owed = state.screen_stack.owed;
  const auto found = std::find(owed.rbegin(), owed.rend(), screen);
  if (found != owed.rend()) owed.erase(std::next(found).base());
}

}  // namespace

bool is_game_view(ViewState view) { return view == VIEW_NODE || view == VIEW_ZOOM || view == ViewState{0}; }

void open_screen(GameState& state, ViewState screen) {
  const ViewState top = view(state);
  if (top == screen) return;
  if (top == VIEW_CUTSCENE) {
    keep_return(state);
    previous(state) = screen;
    return;
  }
  if (!is_game_view(top)) {
    keep_return(state);
  } else if (screen == VIEW_OVERLAY && is_game_view(previous(state))) {
    view(state) = screen;
    return;
  }
  previous(state) = top;
  view(state) = screen;
}

void return_from_screen(GameState& state) {
  const ViewState closed = view(state);
  view(state) = previous(state);
  previous(state) = take_return(state, closed);
  if (view(state) == VIEW_ZOOM && !zoom_open(state.world)) view(state) = VIEW_NODE;
  show_hand(state);
}

void enter_game_view(GameState& state, ViewState game_view) {
  player_action_leads(state);
  const ViewState top = view(state);
  const bool own_pass = state.screen_stack.handover_from == top;
  if (is_game_view(top) || own_pass) {
    // A pass that drops the screens on top drops the returns they owed with them; the menu's own
    // pass out keeps what lies beneath the menu, which leaving it goes back to.
    if (own_pass && top != VIEW_MENU) state.screen_stack.owed.clear();
    previous(state) = top;
    view(state) = game_view;
    return;
  }
  std::vector<ViewState>& owed = state.screen_stack.owed;
  (owed.empty() ? previous(state) : owed.front()) = game_view;
  // The menu, once left, goes back to the game's view as it now is.
  MenuState& menu = state.menu_state;
  const bool menu_up =
      top == VIEW_MENU || previous(state) == VIEW_MENU || std::find(owed.begin(), owed.end(), VIEW_MENU) != owed.end();
  if (menu_up && is_game_view(static_cast<ViewState>(menu.saved_view_state))) menu.saved_view_state = game_view;
}

void return_to_menu_origin(GameState& state, ViewState origin) {
  if (origin == VIEW_BACK) {
    return_from_screen(state);
  } else if (origin == VIEW_OVERLAY) {
    open_screen(state, VIEW_OVERLAY);
  } else if (is_game_view(origin)) {
    enter_game_view(state, origin);
  } else if (is_game_view(view(state))) {
    // The menu was opened over this screen and kept its return.
    const ViewState under = view(state);
    view(state) = origin;
    previous(state) = take_return(state, under);
  } else {
    open_screen(state, origin);
  }
  show_hand(state);
}

void close_all_screens(GameState& state) {
  state.screen_stack.owed.clear();
  state.screen_stack.switches_after_pass.clear();
  if (is_game_view(view(state))) return;
  previous(state) = view(state);
  view(state) = VIEW_NODE;
}

bool screens_hold_lists(const GameState& state) {
  return !is_game_view(state.world.view_state) || state.menu_state.prompt_open ||
         state.screen_stack.handover_from.has_value();
}

std::string_view list_wait_reason(const GameState& state) {
  switch (state.world.view_state) {
    case VIEW_CUTSCENE:
      return "the film ends";
    case VIEW_INVENTORY:
      return "the inventory closes";
    case VIEW_OVERLAY:
      return "the overlay closes";
    case VIEW_JOURNAL:
      return "the journal closes";
    case VIEW_MENU:
    case VIEW_PROMPT:
      return "the menu closes";
    default:
      break;
  }
  if (state.menu_state.prompt_open) return "the menu closes";
  if (state.screen_stack.handover_from) return "the pass through black ends";
  return "the game's view is back";
}

void player_action_leads(GameState& state) {
  std::optional<ViewState>& acted_on = state.screen_stack.acted_on;
  if (!acted_on) return;
  const ViewState screen = *acted_on;
  acted_on.reset();
  leave_screen(state, screen);
}

Handover::Handover(GameState& state) : state_(state), outer_(state.screen_stack.handover_from) {
  state_.screen_stack.handover_from = state_.world.view_state;
}

Handover::~Handover() { state_.screen_stack.handover_from = outer_; }

PlayerAction::PlayerAction(GameState& state, std::optional<ViewState> screen)
    : state_(state), outer_(state.screen_stack.acted_on) {
  state_.screen_stack.acted_on = screen;
}

PlayerAction::~PlayerAction() { state_.screen_stack.acted_on = outer_; }

}  // namespace quorin
