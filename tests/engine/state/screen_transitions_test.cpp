// The rule for screens arriving over one another: whatever arrives, leaving each screen in turn
// lands where that screen was opened from and ends in the game's own view.
#include "engine/state/screen_transitions.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quorin {
namespace {

// ActOn starts the player's own action on a screen, Timer a timer's function inside it; End ends the
// innermost. ListAsked is a choice list asked for, up to the point where it would wait or show.
enum class Op { Open, Return, Enter, HandoverEnter, MenuOrigin, CloseAll, ActOn, Timer, End, ListAsked };

struct Step {
  Op op;
  ViewState view = ViewState{0};
};

Step open(ViewState v) { return {Op::Open, v}; }
Step leave() { return {Op::Return}; }
Step enter(ViewState v) { return {Op::Enter, v}; }
Step act_on(ViewState v) { return {Op::ActOn, v}; }
Step timer() { return {Op::Timer}; }
Step end() { return {Op::End}; }
Step list_asked() { return {Op::ListAsked}; }

// A room whose zoom stack holds one zoom: a return to the zoom view stays there.
GameState in_node_with_zoom_open(bool zoom_open) {
  GameState state;
  state.world.rooms.emplace_back();
  state.world.current_room = 1;
  if (zoom_open) state.world.rooms[1].zoom_stack.push_back(1);
  state.world.view_state = VIEW_NODE;
  state.world.prev_view_state = VIEW_NODE;
  return state;
}

using Scopes = std::vector<std::unique_ptr<PlayerAction>>;

void apply(GameState& state, Scopes& scopes, const Step& step) {
  switch (step.op) {
    case Op::ActOn:
      scopes.push_back(std::make_unique<PlayerAction>(state, step.view));
      return;
    case Op::Timer:
      scopes.push_back(std::make_unique<PlayerAction>(state, std::nullopt));
      return;
    case Op::End:
      scopes.pop_back();
      return;
    case Op::ListAsked:
      return player_action_leads(state);
    case Op::Open:
      return open_screen(state, step.view);
    case Op::Return:
      return return_from_screen(state);
    case Op::Enter:
      return enter_game_view(state, step.view);
    case Op::HandoverEnter: {
      const Handover handover(state);
      return enter_game_view(state, step.view);
    }
    case Op::MenuOrigin:
      return return_to_menu_origin(state, step.view);
    case Op::CloseAll:
      return close_all_screens(state);
  }
}

void apply_all(GameState& state, const std::vector<Step>& steps) {
  Scopes scopes;
  for (const Step& step : steps) apply(state, scopes, step);
}

// The views shown while every screen is left in turn, up to the first game view; a lock shows as
// a screen that comes back, cut off after a bound.
std::vector<ViewState> leave_everything(GameState& state) {
  std::vector<ViewState> shown;
  while (!is_game_view(state.world.view_state) && shown.size() < 2 * MAX_OWED_RETURNS + 4) {
    return_from_screen(state);
    shown.push_back(state.world.view_state);
  }
  return shown;
}

struct Case {
  std::string name;
  bool zoom_open;
  std::vector<Step> steps;
  ViewState top;                 // on screen after the steps
  std::vector<ViewState> exits;  // shown after each exit
};

TEST(ScreenTransitions, EveryExitLandsWhereItsScreenWasOpenedFrom) {
  const ViewState N = VIEW_NODE, Z = VIEW_ZOOM, FILM = VIEW_CUTSCENE, INV = VIEW_INVENTORY, OV = VIEW_OVERLAY,
                  MENU = VIEW_MENU, LIST = VIEW_PROMPT, J = VIEW_JOURNAL;
  const std::vector<Case> cases = {
      {"one screen", false, {open(INV)}, INV, {N}},
      {"film over the inventory", false, {open(INV), open(FILM), leave()}, INV, {N}},
      {"film over the journal", false, {open(J), open(FILM), leave()}, J, {N}},
      {"film over an overlay", false, {open(OV), open(FILM), leave()}, OV, {N}},
      {"film over a list", false, {open(LIST), open(FILM), leave()}, LIST, {N}},
      {"film over the menu's prompt", false, {open(MENU), open(LIST), open(FILM), leave()}, LIST, {MENU, N}},
      {"film over a film", false, {open(FILM), open(FILM)}, FILM, {N}},
      {"journal arriving during a film", false, {open(FILM), open(J)}, FILM, {J, N}},
      {"overlay arriving during a film", false, {open(FILM), open(OV)}, FILM, {OV, N}},
      {"journal over a list", false, {open(LIST), open(J)}, J, {LIST, N}},
      {"overlay over the inventory", false, {open(INV), open(OV)}, OV, {INV, N}},
      {"overlay over an overlay", false, {open(OV), open(OV)}, OV, {N}},
      {"overlay after a film ended", true, {enter(Z), open(FILM), leave(), open(OV)}, OV, {Z}},
      {"overlay after a pick", false, {open(LIST), leave(), open(OV)}, OV, {N}},
      {"overlay after zooming in and out", false, {enter(Z), enter(N), open(OV)}, OV, {N}},
      {"overlay from a zoom closes to the view before it", true, {enter(Z), open(OV)}, OV, {N}},
      {"switch beneath the inventory", true, {open(INV), enter(Z)}, INV, {Z}},
      {"switch beneath a film over the journal", true, {open(J), open(FILM), enter(Z)}, FILM, {J, Z}},
      {"switch beneath the menu", true, {open(MENU), enter(Z)}, MENU, {Z}},
      {"the menu's own pass through black", false, {open(MENU), {Op::HandoverEnter, Z}}, Z, {}},
      {"a screen arriving in the menu's pass",
       false,
       {open(MENU), {Op::HandoverEnter, Z}, open(J), enter(N), {Op::MenuOrigin, N}},
       J,
       {N}},
      {"the menu left for an overlay",
       false,
       {open(OV), open(MENU), {Op::HandoverEnter, Z}, enter(N), {Op::MenuOrigin, OV}},
       OV,
       {N}},
      {"the menu left for a screen it covered",
       false,
       {open(J), open(MENU), {Op::HandoverEnter, Z}, enter(N), {Op::MenuOrigin, J}},
       J,
       {N}},
      {"the menu's pass drops two screens and the returns they owed",
       true,
       {open(J),
        open(OV),
        {Op::HandoverEnter, Z},
        enter(N),
        open(MENU),
        {Op::HandoverEnter, Z},
        enter(N),
        {Op::MenuOrigin, N},
        open(INV),
        enter(Z)},
       INV,
       {Z}},
      {"a load drops every screen", false, {open(J), open(OV), open(FILM), {Op::CloseAll}}, N, {}},
      // What the player's own action in the inventory asks for leads; a timer's meanwhile does not.
      {"a combination's switch", true, {open(INV), act_on(INV), enter(Z), end()}, Z, {}},
      {"a combination's film, then its switch",
       true,
       {open(INV), act_on(INV), open(FILM), leave(), enter(Z), end()},
       Z,
       {}},
      {"a combination's switch during its film",
       true,
       {open(INV), act_on(INV), open(FILM), enter(Z), end()},
       FILM,
       {Z}},
      {"a combination's overlay, then its switch", true, {open(INV), act_on(INV), open(OV), enter(Z), end()}, OV, {Z}},
      {"a combination's list", false, {open(INV), act_on(INV), list_asked(), end()}, N, {}},
      {"a combination's two switches", true, {open(INV), act_on(INV), enter(N), enter(Z), end()}, Z, {}},
      {"a combination that only gives feedback", false, {open(INV), act_on(INV), end()}, INV, {N}},
      {"a timer's switch during a combination",
       true,
       {open(INV), act_on(INV), timer(), enter(Z), end(), end()},
       INV,
       {Z}},
      {"a timer's list during a combination",
       false,
       {open(INV), act_on(INV), timer(), list_asked(), end(), end()},
       INV,
       {N}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameState state = in_node_with_zoom_open(c.zoom_open);
    apply_all(state, c.steps);
    EXPECT_FALSE(state.screen_stack.acted_on.has_value());
    EXPECT_EQ(state.world.view_state, c.top);
    EXPECT_EQ(leave_everything(state), c.exits);
    EXPECT_TRUE(state.screen_stack.owed.empty());
  }
}

// A script that keeps opening screens over one another cannot grow the returns without end, and
// every screen can still be left.
TEST(ScreenTransitions, ASwitchBeneathTheMenuIsWhereTheMenuReturns) {
  GameState state = in_node_with_zoom_open(true);
  state.menu_state.saved_view_state = VIEW_NODE;
  open_screen(state, VIEW_MENU);
  open_screen(state, VIEW_PROMPT);
  enter_game_view(state, VIEW_ZOOM);
  EXPECT_EQ(state.menu_state.saved_view_state, VIEW_ZOOM);
}

TEST(ScreenTransitions, ALoadDropsTheSwitchesWaitingForAPassThroughBlack) {
  GameState state = in_node_with_zoom_open(false);
  state.screen_stack.switches_after_pass.push_back({2002, "desk_ledger"});
  close_all_screens(state);
  EXPECT_TRUE(state.screen_stack.switches_after_pass.empty());
}

TEST(ScreenTransitions, ScreensPiledWithoutEndStayBoundedAndCanAllBeLeft) {
  GameState state = in_node_with_zoom_open(false);
  for (int i = 0; i < 40; ++i) open_screen(state, i % 2 == 0 ? VIEW_JOURNAL : VIEW_OVERLAY);
  EXPECT_LE(state.screen_stack.owed.size(), MAX_OWED_RETURNS);
  const std::vector<ViewState> exits = leave_everything(state);
  ASSERT_FALSE(exits.empty());
  EXPECT_EQ(exits.back(), VIEW_NODE);
}

// A screen that drew its own pointer gives the item in hand its pointer back when it closes onto a
// view that shows the hand; the journal and the lists keep theirs.
TEST(ScreenTransitions, TheItemInHandIsThePointerWhereverTheHandShows) {
  const uint32_t OWN = 23;  // the journal's pointer
  const uint32_t HAND = CURSOR_ITEM_BASE + 2;
  struct PointerCase {
    std::string name;
    std::vector<ViewState> opened;   // over the node view, in order
    std::vector<uint32_t> pointers;  // after each exit
  };
  const std::vector<PointerCase> cases = {
      {"journal over an overlay over the inventory", {VIEW_INVENTORY, VIEW_OVERLAY, VIEW_JOURNAL}, {HAND, HAND, HAND}},
      {"journal over the node view", {VIEW_JOURNAL}, {HAND}},
      {"film over the journal", {VIEW_JOURNAL, VIEW_CUTSCENE}, {OWN, HAND}},
      {"overlay over a list", {VIEW_PROMPT, VIEW_OVERLAY}, {OWN, HAND}},
  };
  for (const PointerCase& c : cases) {
    SCOPED_TRACE(c.name);
    GameState state = in_node_with_zoom_open(false);
    state.world.held_item = 2;
    for (const ViewState v : c.opened) open_screen(state, v);
    std::vector<uint32_t> pointers;
    while (!is_game_view(state.world.view_state) && pointers.size() < c.pointers.size()) {
      state.cursor_code = OWN;
      return_from_screen(state);
      pointers.push_back(state.cursor_code);
    }
    EXPECT_EQ(pointers, c.pointers);
  }
  // The menu, once its pass through black has ended, back over the inventory.
  GameState from_menu = in_node_with_zoom_open(false);
  from_menu.world.held_item = 2;
  open_screen(from_menu, VIEW_INVENTORY);
  open_screen(from_menu, VIEW_MENU);
  apply_all(from_menu, {{Op::HandoverEnter, VIEW_ZOOM}, enter(VIEW_NODE)});
  from_menu.cursor_code = CURSOR_DEFAULT;
  return_to_menu_origin(from_menu, VIEW_INVENTORY);
  EXPECT_EQ(from_menu.world.view_state, VIEW_INVENTORY);
  EXPECT_EQ(from_menu.cursor_code, HAND);

  GameState empty_handed = in_node_with_zoom_open(false);
  open_screen(empty_handed, VIEW_JOURNAL);
  empty_handed.cursor_code = OWN;
  return_from_screen(empty_handed);
  EXPECT_EQ(empty_handed.cursor_code, OWN);  // the scene's hover sets it at the next move
}

TEST(ScreenTransitions, AWaitingListNamesWhatItWaitsFor) {
  struct ReasonCase {
    ViewState view;
    bool menu_prompt;
    bool pass;
    std::string reason;
  };
  const std::vector<ReasonCase> cases = {
      {VIEW_INVENTORY, false, false, "the inventory closes"},
      {VIEW_CUTSCENE, false, false, "the film ends"},
      {VIEW_OVERLAY, false, false, "the overlay closes"},
      {VIEW_JOURNAL, false, false, "the journal closes"},
      {VIEW_MENU, false, false, "the menu closes"},
      {VIEW_PROMPT, true, false, "the menu closes"},
      {VIEW_NODE, true, false, "the menu closes"},
      {VIEW_ZOOM, false, true, "the pass through black ends"},
      {VIEW_JOURNAL, false, true, "the journal closes"},
  };
  for (const ReasonCase& c : cases) {
    SCOPED_TRACE(c.reason);
    GameState state = in_node_with_zoom_open(true);
    state.world.view_state = c.view;
    state.menu_state.prompt_open = c.menu_prompt;
    if (c.pass) state.screen_stack.handover_from = VIEW_MENU;
    EXPECT_EQ(list_wait_reason(state), c.reason);
  }
}

TEST(ScreenTransitions, ListsWaitForEveryScreenTheMenuAndThePassThroughBlack) {
  for (const ViewState view : {VIEW_CUTSCENE, VIEW_INVENTORY, VIEW_OVERLAY, VIEW_JOURNAL, VIEW_MENU, VIEW_PROMPT}) {
    GameState state = in_node_with_zoom_open(false);
    open_screen(state, view);
    EXPECT_TRUE(screens_hold_lists(state)) << view;
  }
  GameState state = in_node_with_zoom_open(false);
  EXPECT_FALSE(screens_hold_lists(state));
  {
    const Handover handover(state);
    EXPECT_TRUE(screens_hold_lists(state));
  }
  EXPECT_FALSE(screens_hold_lists(state));
  state.menu_state.prompt_open = true;  // a menu prompt under a screen that has since been left
  EXPECT_TRUE(screens_hold_lists(state));
}

}  // namespace
}  // namespace quorin
