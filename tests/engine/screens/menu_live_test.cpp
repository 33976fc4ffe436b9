// The main menu, its prompts, the script's choice lists and the options pages on a real engine,
// driven by pointer events at their hit zones. The loop's waits are not handed in here, so the
// menu's fades through black take no time.
#include "audio/mixer.h"
#include "engine/engine_fixture.h"
#include "engine/loop/frame_tick.h"
#include "engine/loop/key_commands.h"
#include "engine/loop/pointer_routing.h"
#include "engine/saving/game_saves.h"
#include "engine/screens/choice_lists.h"
#include "engine/screens/main_menu.h"
#include "engine/screens/menu_hit_test.h"
#include "engine/screens/options_page.h"
#include "engine/screens/prompts.h"
#include "platform/key_code.h"
#include "save/save_slots.h"

#include <filesystem>
#include <fstream>
#include <mutex>

namespace quorin {
namespace {

// Drives the menu as a player would: a helper places the cursor and sends a button release or a
// move through route_mouse, and the tests read the outcome from the world's view, the menu state,
// the prompt lines and the script's variables. The script builds one room with a four-entry choice
// list and functions that append to "started" or "picked", so both the order and the number of
// calls show. Most tests begin with show_menu, since the click zones depend on the view and the
// menu page at that moment. Rows and buttons share screen positions, so the same point means
// different things from one page to the next.
class MenuLive : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    if (!engine_) return;
    // Each pick function appends its own letter, and start_main alone enters the room; start_bonus
    // only leaves its mark.
    run(R"(
      qrInit()
      qrCreate(2000, "yard") qrBegin(2000)
        qrCreate(2001, "gate") qrBegin(2001) qrEnd(2001)
        qrCreate(2007, "talk")
        qrChoiceAdd("a", "pick_a") qrChoiceAdd("b", "pick_b") qrChoiceAdd("c", "pick_c") qrChoiceAdd("d", "pick_d")
      qrEnd(2000)
      picked = ""
      for _, k in ipairs({"a", "b", "c", "d"}) do _G["pick_" .. k] = function() picked = picked .. k end end
      started = ""
      function start_main() started = started .. "main " qrSwitch(2000, "yard") end
      function start_bonus() started = started .. "bonus " end
      function on_quit() started = started .. "quit " end
      qrMenuSet("p.tga", "c.tga", "n.tga", "o.tga", "l.tga", "s.tga", "q.tga", "start_main", "start_bonus")
      qrMenuSetEx(3012, "on_quit")
    )");
    engine().engine_flags.quit_requested = false;  // qrInit asks to quit without a game archive here
  }

  void click(float x, float y) {
    engine().cursor_pos = {x, y};
    route_mouse(engine(), PointerEvent::LeftRelease);
  }
  void right_click(float x, float y) {
    engine().cursor_pos = {x, y};
    route_mouse(engine(), PointerEvent::RightRelease);
  }
  void move(float x, float y) {
    engine().cursor_pos = {x, y};
    route_mouse(engine(), PointerEvent::Move);
  }

  const std::vector<std::string>& lines() { return engine().prompt_state.lines; }
  const MenuState& menu() { return engine().menu_state; }
  // An empty history gives an empty string, because back() on an empty container is undefined.
  std::string newest_message() {
    return engine().message_history.empty() ? std::string() : engine().message_history.back();
  }

  // Works only while no game is running. With one running, the second click would answer "Start a
  // new game?" with yes and leave the game choice open.
  void start_main_game() {
    show_menu(engine());
    click(512, 534);  // new game
    click(512, 744);  // the upper row: the main game
  }
};

TEST_F(MenuLive, OpensOverTheGameWithItsPointerAndAmbience) {
  show_menu(engine());
  EXPECT_EQ(world().view_state, VIEW_MENU);
  EXPECT_EQ(engine().cursor_code, CURSOR_MENU);
  EXPECT_EQ(engine().ambience_ids[1], MENU_AMBIENCE);
  EXPECT_EQ(menu().page, PAGE_MAIN);
  EXPECT_TRUE(menu().save_disabled);
  EXPECT_TRUE(menu().load_disabled);  // no saves in a fresh settings folder
  EXPECT_TRUE(engine().settings.menu_defined);

  move(512, 606);
  EXPECT_EQ(menu().hovered_item, MENU_ITEM_LOAD);
  // The hover above still marks the disabled button, but a click on it must not turn the page.
  click(512, 606);  // load is disabled
  EXPECT_EQ(menu().page, PAGE_MAIN);
  click(512, 642);  // save needs a running game
  EXPECT_EQ(menu().page, PAGE_MAIN);
}

TEST_F(MenuLive, NewGamePicksTheMainGameOrTheBonusFromTheGameChoice) {
  show_menu(engine());
  click(512, 534);
  ASSERT_EQ(world().view_state, VIEW_PROMPT);
  EXPECT_EQ(lines(), (std::vector<std::string>{"Morvaneth: Nightfold", "Morvaneth: Duskward",
                                               "Which game do you want to play?"}));
  // Prompt lines are stored from the bottom up, so the lower row at y 760 is index 0.
  move(300, 760);
  EXPECT_EQ(engine().prompt_state.highlight, 0u);
  // y 744 is the edge shared by both answers and counts for the upper one.
  click(512, 744);
  EXPECT_EQ(bytes("started"), "main ");
  EXPECT_EQ(world().view_state, VIEW_NODE);
  EXPECT_EQ(world().current_room, 1u);
  EXPECT_TRUE(menu().game_running);
  // The pending flag is read only after the saves are settled; before that, the new game's
  // snapshot may still be under way.
  EXPECT_TRUE(settle_saves(engine()));
  EXPECT_FALSE(engine().new_game_snapshot_pending);
  EXPECT_EQ(engine().cursor_code, CURSOR_DEFAULT);
  EXPECT_TRUE(lines().empty());

  show_menu(engine());
  EXPECT_FALSE(menu().save_disabled);
  click(512, 534);
  EXPECT_EQ(lines().back(), "Start a new game?");
  // "No" lies at the bottom of the prompt, from just below 744 down to 760.
  click(512, 760);  // no: the game goes on
  EXPECT_EQ(world().view_state, VIEW_MENU);
  EXPECT_TRUE(menu().game_running);
  click(512, 534);
  click(512, 744);  // yes: the old game is over and the game choice follows at once
  EXPECT_FALSE(menu().game_running);
  EXPECT_TRUE(menu().save_disabled);
  EXPECT_EQ(lines().back(), "Which game do you want to play?");
  // In the game choice the lower row is the bonus. "started" keeps its earlier text, so the
  // expected value holds both starts in order.
  click(512, 760);
  EXPECT_EQ(bytes("started"), "main bonus ");
  EXPECT_EQ(world().view_state, VIEW_NODE);
}

// Adds a room that is current without having been entered, plus a counter in its enter function,
// to test a second new game started over a running one. start_again needs that running game: its
// extra click answers the question whether to start anew, after which the game choice opens in the
// same place.
class NewGameAgain : public MenuLive {
 protected:
  void SetUp() override {
    MenuLive::SetUp();
    if (!engine_) return;
    // Defined last, so the world's current room is the roof although nobody entered it.
    run("qrCreate(2000, 'roof') qrBegin(2000) qrCreate(2001, 'top') qrBegin(2001) qrEnd(2001) "
        "qrOnEnter('enter_roof') qrEnd(2000) roof_entries = 0 "
        "function enter_roof() roof_entries = roof_entries + 1 end");
  }
  void start_again() {
    show_menu(engine());
    click(512, 534);  // new game
    click(512, 736);  // yes
    click(512, 736);  // the main game
  }
};

TEST_F(NewGameAgain, EntersOnlyTheRoomsItsFunctionEnters) {
  start_main_game();
  start_again();
  EXPECT_EQ(bytes("started"), "main main ");
  // start_main switches to the yard only. A count above 0 would mean that starting a game also
  // entered whichever room happened to be current.
  EXPECT_EQ(number("roof_entries"), 0);
  EXPECT_EQ(world().current_room, 1u);
  EXPECT_EQ(world().view_state, VIEW_NODE);
}

TEST_F(NewGameAgain, SaysSoWhenItsSnapshotCouldNotBeWritten) {
  // A folder where the snapshot's file belongs: the write fails, and so would any later read.
  std::filesystem::create_directories(engine().settings_folder / "quorin.000");
  // The first start goes through although its snapshot fails; only the next start depends on that
  // snapshot.
  start_main_game();
  settle_saves(engine());
  EXPECT_TRUE(engine().new_game_snapshot_lost);
  start_again();
  // A single "main " shows that the second start gave up before calling the start function. The
  // old game is over by then, so the menu is left without a running game.
  EXPECT_EQ(bytes("started"), "main ");
  EXPECT_EQ(newest_message(), "Could not start a new game");
  EXPECT_EQ(world().view_state, VIEW_MENU);
  EXPECT_FALSE(menu().game_running);
}

TEST_F(MenuLive, ContinueReturnsToTheGameAndIsDeadWithoutOne) {
  show_menu(engine());
  // y 498 is where continue sits, and the click lands there even while the button is hidden.
  click(512, 498);  // hidden continue: nothing but a cross-fade
  EXPECT_EQ(world().view_state, VIEW_MENU);
  click(512, 534);
  click(512, 744);
  show_menu(engine());
  click(512, 498);
  EXPECT_EQ(world().view_state, VIEW_NODE);
  EXPECT_EQ(engine().cursor_code, CURSOR_DEFAULT);
  EXPECT_NE(engine().ambience_ids[1], MENU_AMBIENCE);
}

TEST_F(MenuLive, QuitAsksThenCallsTheQuitFunctionUnlessAborted) {
  show_menu(engine());
  click(512, 678);
  EXPECT_EQ(lines(), (std::vector<std::string>{"no", "yes", "Quit the game?"}));
  EXPECT_EQ(menu().hovered_item, MENU_ITEM_QUIT);
  click(512, 760);  // no
  EXPECT_EQ(world().view_state, VIEW_MENU);
  EXPECT_FALSE(engine().engine_flags.quit_requested);
  click(512, 678);
  // Yes runs the script's quit function and also sets the quit flag; the refusal above did
  // neither.
  click(512, 744);
  EXPECT_EQ(bytes("started"), "quit ");
  EXPECT_TRUE(engine().engine_flags.quit_requested);
}

TEST_F(MenuLive, AbortedRunsNeitherOpenNorQuitFunction) {
  run("opened = 0 function on_open() opened = opened + 1 end qrMenuSetEx(3006, 'on_open')");
  show_menu(engine());
  EXPECT_EQ(number("opened"), 1);
  // The open function has run once by now, and the abort must not run it again. Quitting
  // afterwards still asks and still sets the quit flag, but "started" stays empty because the quit
  // function is skipped.
  run("qrAbort()");
  EXPECT_EQ(number("opened"), 1);
  click(512, 678);
  click(512, 744);
  EXPECT_EQ(bytes("started"), "");
  EXPECT_TRUE(engine().engine_flags.quit_requested);
}

TEST_F(MenuLive, OpeningTheMenuClosesAnOpenPromptUnanswered) {
  show_menu(engine());
  click(512, 678);
  ASSERT_TRUE(menu().prompt_open);
  // Opening the menu again with the quit question up must drop the question along with its lines,
  // without counting as an answer.
  show_menu(engine());
  EXPECT_FALSE(menu().prompt_open);
  EXPECT_TRUE(lines().empty());
  EXPECT_EQ(world().view_state, VIEW_MENU);
  // This point was "yes" in the quit prompt. On the main page the last button ends at y 696, so
  // nothing may be hit.
  click(512, 744);  // below the buttons: no phantom answer
  EXPECT_FALSE(engine().engine_flags.quit_requested);
  EXPECT_EQ(world().view_state, VIEW_MENU);
}

TEST_F(MenuLive, ChoiceListRunsThePickedEntryAndMarksItSelected) {
  run("qrSwitch(2000, 'yard') qrChoiceGo('talk')");
  ASSERT_EQ(world().view_state, VIEW_PROMPT);
  // The lines run from the bottom up, with an empty one lowest. Five lines of 16 units fill y 680
  // to 760, so "a" starts at 680 and "b" at 696.
  EXPECT_EQ(lines(), (std::vector<std::string>{"", "d", "c", "b", "a"}));
  EXPECT_EQ(engine().cursor_code, CURSOR_CHOICE);
  // y 698 falls on the second drawn line, "b", which is index 3 of the stored lines.
  move(512, 698);
  EXPECT_EQ(engine().prompt_state.highlight, 3u);
  right_click(512, 698);  // only a pick leaves
  EXPECT_EQ(world().view_state, VIEW_PROMPT);
  click(512, 750);  // the empty line
  EXPECT_EQ(world().view_state, VIEW_PROMPT);
  click(512, 698);
  EXPECT_EQ(bytes("picked"), "b");
  EXPECT_EQ(world().view_state, VIEW_NODE);
  // The selected index counts from 0 in the order the entries were added, so "b" is 1.
  EXPECT_EQ(world().choice_lists[1].selected, 1);
  EXPECT_TRUE(lines().empty());
  EXPECT_EQ(engine().cursor_code, CURSOR_DEFAULT);
}

TEST_F(MenuLive, ChoiceListAskedForUnderTheMenuWaitsForTheGame) {
  start_main_game();
  show_menu(engine());
  run("qrChoiceGo('talk')");
  EXPECT_EQ(world().view_state, VIEW_MENU);
  click(512, 678);  // quit: its prompt answers as a menu prompt, a list asked for meanwhile waits too
  ASSERT_TRUE(menu().prompt_open);
  // Asking for a list now must leave the quit prompt's lines and its meaning alone; otherwise the
  // next click would pick an entry instead of answering.
  run("qrChoiceGo('talk')");
  EXPECT_EQ(lines(), (std::vector<std::string>{"no", "yes", "Quit the game?"}));
  // By the layout of a two-entry choice list this point would be the third line, which is no
  // entry. Highlighting "no" shows that the menu prompt's own zones are in use.
  move(512, 750);  // the lower half of the drawn "no"
  EXPECT_EQ(engine().prompt_state.highlight, 0u);
  click(512, 750);
  EXPECT_FALSE(engine().engine_flags.quit_requested);
  // The menu still covers the game, so the request must survive this call for the one made after
  // continue.
  show_pending_choice(engine());
  EXPECT_EQ(world().view_state, VIEW_MENU);
  click(512, 498);  // continue
  ASSERT_EQ(world().view_state, VIEW_NODE);
  show_pending_choice(engine());
  ASSERT_EQ(world().view_state, VIEW_PROMPT);
  EXPECT_EQ(lines(), (std::vector<std::string>{"", "d", "c", "b", "a"}));
  click(512, 688);
  EXPECT_EQ(bytes("picked"), "a");
  EXPECT_EQ(world().view_state, VIEW_NODE);
  // The first showing used up the request; a leftover would reopen the list after the pick.
  show_pending_choice(engine());  // shown once only
  EXPECT_EQ(world().view_state, VIEW_NODE);
}

TEST_F(MenuLive, NewGameDropsAListWaitingBehindTheMenu) {
  start_main_game();
  show_menu(engine());
  run("qrChoiceGo('talk')");
  click(512, 534);  // new game
  click(512, 736);  // yes
  click(512, 736);  // the main game
  ASSERT_EQ(bytes("started"), "main main ");
  // The request belonged to the game that was given up, so it must not surface in the new one.
  show_pending_choice(engine());
  EXPECT_EQ(world().view_state, VIEW_NODE);
}

TEST_F(MenuLive, ASecondListReplacesTheFirstAndReturnsUnderBoth) {
  run("qrSwitch(2000, 'yard') qrChoiceGo('talk') "
      "qrBegin(2000) qrCreate(2007, 'more') qrChoiceAdd('x', 'pick_x') qrChoiceAdd('y', 'pick_y') qrEnd(2000) "
      "function pick_x() picked = picked .. 'x' end qrChoiceGo('more')");
  EXPECT_EQ(lines(), (std::vector<std::string>{"", "y", "x"}));
  // The view to return to is the node under both lists. Had the second list recorded the first
  // one's prompt view, the pick would lead back into a prompt.
  EXPECT_EQ(world().prev_view_state, VIEW_NODE);
  // Two entries and the empty line start at y 712, so 720 is the first entry, "x".
  click(512, 720);
  EXPECT_EQ(bytes("picked"), "x");
  EXPECT_EQ(world().view_state, VIEW_NODE);
}

TEST_F(MenuLive, ChoiceListEmptiedWhileShownCanStillBeLeft) {
  run("qrSwitch(2000, 'yard') qrChoiceGo('talk') qrChoiceClear()");
  // The click still counts as the first of four rows and still runs its function, although the
  // list was cleared. Laid out for no entries, the rows would start only at y 744 and this click
  // would miss, leaving the player stuck in the list.
  click(512, 680);
  EXPECT_EQ(bytes("picked"), "a");
  EXPECT_EQ(world().view_state, VIEW_NODE);
}

TEST_F(MenuLive, EmptyOrUnknownChoiceListShowsNothing) {
  testing::LogCapture log;
  // The unknown name is reported in the log, and neither it nor the empty list below may open a
  // prompt, which only a pick could leave.
  run("qrSwitch(2000, 'yard') qrChoiceGo('nowhere')");
  EXPECT_TRUE(log.contains_fragment("qrChoiceGo: "));
  run("qrCreate(2007, 'none') qrChoiceGo('none')");
  EXPECT_EQ(world().view_state, VIEW_NODE);
}

TEST_F(MenuLive, OptionsRowsSwitchTheirSettingsWithTheirMessages) {
  show_menu(engine());
  click(512, 570);  // options
  ASSERT_EQ(menu().page, PAGE_OPTIONS);
  ASSERT_EQ(menu().option_rows.size(), 9u);
  const bool quick = engine().settings.QUICKMODE;
  // The same point that opened the options page now means row 5: rows are 16 units high from y
  // 482, and (570 - 482) / 16 rounds down to 5.
  click(512, 570);  // row 5
  EXPECT_NE(engine().settings.QUICKMODE, quick);
  EXPECT_EQ(newest_message(), quick ? "slideshow mode OFF" : "slideshow mode ON");
  EXPECT_TRUE(menu().option_rows[5].ends_with(quick ? "OFF" : "ON"));
  // A second click must restore the starting value, so the test holds whichever way the setting
  // began.
  click(512, 570);
  EXPECT_EQ(engine().settings.QUICKMODE, quick);
  EXPECT_EQ(newest_message(), quick ? "slideshow mode ON" : "slideshow mode OFF");
  click(512, 586);  // row 6
  EXPECT_EQ(newest_message(),
            engine().settings.ALT_CONTROL ? "alternate control ENABLED" : "alternate control DISABLED");
  // The page has nine rows, 0 to 8. Row 10 is inside the hit zone but has nothing behind it.
  click(512, 650);  // row 10: nothing
  EXPECT_EQ(menu().page, PAGE_OPTIONS);
  click(512, 680);  // back
  EXPECT_EQ(menu().page, PAGE_MAIN);
  EXPECT_TRUE(menu().option_rows.empty());
}

TEST_F(MenuLive, OptionRowsFollowKeysAndTimersAtOnce) {
  // A known start is needed, because the key pressed below flips the setting.
  engine().settings.HINTS = false;
  show_menu(engine());
  click(512, 570);  // options
  ASSERT_EQ(menu().page, PAGE_OPTIONS);
  ASSERT_TRUE(menu().option_rows[0].ends_with("OFF"));
  key_down(engine(), function_key(1));
  EXPECT_TRUE(menu().option_rows[0].ends_with("ON")) << menu().option_rows[0];
  const std::string text_speed = menu().option_rows[3];
  key_down(engine(), function_key(10));
  EXPECT_NE(menu().option_rows[3], text_speed);

  use_fake_clock(std::chrono::seconds(1));
  // The timer changes the setting from the script, with no click or key that could refresh the
  // row. The setting is asserted before the row text, so a timer that did not fire is told apart
  // from a row left stale.
  run("qrBegin(2000) qrTimerCreate(3, 1, 'hints_off') qrEnd(2000) function hints_off() qrDisable(1029) end");
  frame_tick(engine());
  ASSERT_FALSE(engine().settings.HINTS);
  EXPECT_TRUE(menu().option_rows[0].ends_with("OFF")) << menu().option_rows[0];
}

TEST_F(MenuLive, PortOptionsStepBothWaysAndReachTheRendererAndMixer) {
  show_menu(engine());
  click(512, 570);
  click(512, 618);  // "port options ..."
  ASSERT_EQ(menu().page, PAGE_PORT_OPTIONS_1);
  // Fixes the starting point: one step forwards gives CLASSIC, and two steps back from there go
  // past WIDE to FULL.
  engine().settings.port.VIEW = DisplayView::WIDE;
  click(512, 522);  // row 2, VIEW, forwards
  EXPECT_EQ(engine().settings.port.VIEW, DisplayView::CLASSIC);
  EXPECT_EQ(engine().renderer.frame.view_mode, DisplayView::CLASSIC);
  const std::string classic_row = menu().option_rows[2];
  right_click(512, 522);
  right_click(512, 522);
  EXPECT_EQ(engine().settings.port.VIEW, DisplayView::FULL);
  EXPECT_EQ(engine().renderer.frame.view_mode, DisplayView::FULL);
  EXPECT_NE(menu().option_rows[2], classic_row);  // the row text follows the value

  right_click(512, 650);  // row 10 turns the page with either button
  ASSERT_EQ(menu().page, PAGE_PORT_OPTIONS_2);
  engine().settings.port.VOLUME = 10;
  right_click(512, 586);  // row 6: item 16, the master volume
  // The size of the step is left open. What matters is that the value moved and that the mixer got
  // the same one, scaled so that 10 means full volume 1.0.
  const int32_t volume = engine().settings.port.VOLUME;
  EXPECT_NE(volume, 10);
  {
    // The mixer is shared, so it is read under its mutex. The inner scope releases the lock before
    // the clicks that follow.
    audio::SharedMixer& mixer = engine_mixer(engine());
    std::lock_guard lock(mixer.mutex);
    EXPECT_FLOAT_EQ(mixer.mixer.master_volume, static_cast<float>(volume) / 10.0f);
  }
  // The second port page goes back straight to the options page, not to the first port page.
  click(512, 680);  // back to the options page, then to the main page
  EXPECT_EQ(menu().page, PAGE_OPTIONS);
  click(512, 680);
  EXPECT_EQ(menu().page, PAGE_MAIN);
}

TEST_F(MenuLive, PortPagesReadTheMonitorsSizesOncePerVisit) {
  show_menu(engine());
  click(512, 570);
  click(512, 618);
  ASSERT_EQ(menu().page, PAGE_PORT_OPTIONS_1);
  click(512, 522);  // VIEW needs no sizes
  // The sizes stay unset until a row needs them, so visiting the page or changing VIEW does not
  // query the monitor.
  EXPECT_FALSE(menu().port_resolutions);
  // Plants a list with a single size. Any step through it must land on 800 x 600, which shows that
  // the list already held is used instead of a new read.
  engine().menu_state.port_resolutions = std::vector<ScreenSize>{{800, 600}};
  click(512, 506);  // RESOLUTION steps through the sizes this visit read
  EXPECT_EQ(engine().settings.port.RESOLUTION, ScreenSize(800, 600));

  click(512, 680);  // a new visit reads them again
  ASSERT_EQ(menu().page, PAGE_OPTIONS);
  click(512, 618);
  ASSERT_EQ(menu().page, PAGE_PORT_OPTIONS_1);
  // Leaving for the options page and returning must discard the planted list, so that a changed
  // monitor is noticed on the next visit.
  EXPECT_FALSE(menu().port_resolutions);
}

TEST_F(MenuLive, FailedLoadSaysSoAndStaysInTheMenu) {
  // A slot file that lists as a save but does not load.
  std::filesystem::create_directories(engine().settings_folder);
  std::ofstream(save_file_path(engine().settings_folder, 3)) << "not a save";
  show_menu(engine());
  // Both flags are set by hand after show_menu, so that the load button and row 3 take the click
  // whatever the menu made of the broken file.
  engine().menu_state.load_disabled = false;
  engine().menu_state.slot_has_save[3] = true;
  click(512, 606);
  ASSERT_EQ(menu().page, PAGE_LOAD);
  click(512, 538);
  EXPECT_EQ(newest_message(), "Could not load the game");
  EXPECT_FALSE(menu().game_running);
  EXPECT_EQ(world().view_state, VIEW_MENU);
}

TEST_F(MenuLive, SaveAsksOnlyBeforeReplacingAndNeverOnTheQuickRow) {
  start_main_game();
  show_menu(engine());
  click(512, 642);
  ASSERT_EQ(menu().page, PAGE_SAVE);
  click(512, 490);  // row 0
  // Still the menu view: the quick row neither opened the replace question nor returned to the
  // game.
  EXPECT_EQ(world().view_state, VIEW_MENU);
  std::filesystem::create_directories(engine().settings_folder);
  // Written while the save page is already open, so the question has to come from what is on disk
  // at the click.
  std::ofstream(save_file_path(engine().settings_folder, 2)) << "old";
  click(512, 522);  // row 2 holds a file
  EXPECT_EQ(lines().back(), "Replace saved game?");
  click(512, 760);
  EXPECT_EQ(world().view_state, VIEW_MENU);
  // After the refusal the save page is still up, so another row can be clicked directly. A
  // successful save returns to the game and resets the menu to its main page.
  click(512, 506);  // row 1 is empty: saved at once
  EXPECT_EQ(world().view_state, VIEW_NODE);
  EXPECT_EQ(menu().page, PAGE_MAIN);
}

TEST_F(MenuLive, LoadSettingsReadsOnlyTheKeysOfTheFile) {
  // An output stream does not create missing folders; without this the file would silently not be
  // written.
  std::filesystem::create_directories(engine().settings_folder);
  std::ofstream(engine().settings_folder / "x.cfg") << "TXT_SPEED 75\n";
  const int32_t cam = engine().settings.CAM_SPEED;
  run("qrLoadSettings('x.cfg')");
  EXPECT_EQ(number("qrGet(1017)"), 75);
  EXPECT_EQ(engine().settings.CAM_SPEED, cam);
  testing::LogCapture log;
  // A missing file must change nothing and log nothing, so a script may try one that need not
  // exist.
  run("qrLoadSettings('missing.cfg')");
  EXPECT_EQ(number("qrGet(1017)"), 75);
  EXPECT_TRUE(log.lines().empty());
}

}  // namespace
}  // namespace quorin
