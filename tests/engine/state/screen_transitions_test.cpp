// The rule for screens arriving over one another: whatever arrives, leaving each screen in turn
// lands where that screen was opened from and ends in the game's own view.
#include "engine/state/screen_transitions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorin {
namespace {

enum class Op { Open, Return, Enter, HandoverEnter, MenuOrigin, CloseAll };

struct Step {
  Op op;
  ViewState view = ViewState{0};
};

Step open(ViewState v) { return {Op::Open, v}; }
Step leave() { return {Op::Return}; }
Step enter(ViewState v) { return {Op::Enter, v}; }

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

void apply(GameState& state, const Step& step) {
  switch (step.op) {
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
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameState state = in_node_with_zoom_open(c.zoom_open);
    for (const Step& step : c.steps) apply(state, step);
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
