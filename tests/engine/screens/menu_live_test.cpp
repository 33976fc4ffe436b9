// The main menu, its prompts, the script's choice lists and the options pages on a real engine,
// driven by pointer events at their hit zones. The loop's waits are not handed in here, so the
// menu's fades through black take no time.
#include "audio/mixer.h"
#include "engine/engine_fixture.h"
#include "engine/loop/pointer_routing.h"
#include "engine/screens/main_menu.h"
#include "engine/screens/menu_hit_test.h"
#include "engine/screens/options_page.h"
#include "engine/screens/prompts.h"
#include "save/save_slots.h"

#include <filesystem>
#include <fstream>
#include <mutex>

namespace quorin {
namespace {

class MenuLive : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    if (!engine_) return;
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
    route_mouse(engine(), POINTER_LEFT, POINTER_RELEASE);
  }
  void right_click(float x, float y) {
    engine().cursor_pos = {x, y};
    route_mouse(engine(), POINTER_RIGHT, POINTER_RELEASE);
  }
  void move(float x, float y) {
    engine().cursor_pos = {x, y};
    route_mouse(engine(), POINTER_MOVE, POINTER_MOVE);
  }

  const std::vector<std::string>& lines() { return engine().prompt_state.lines; }
  const MenuState& menu() { return engine().menu_state; }
  std::string newest_message() {
    return engine().message_history.empty() ? std::string() : engine().message_history.back();
  }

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
  move(300, 760);
  EXPECT_EQ(engine().prompt_state.highlight, 0u);
  click(512, 744);
  EXPECT_EQ(bytes("started"), "main ");
  EXPECT_EQ(world().view_state, VIEW_NODE);
  EXPECT_EQ(world().current_room, 1u);
  EXPECT_TRUE(menu().game_running);
  EXPECT_FALSE(engine().new_game_snapshot_pending);
  EXPECT_EQ(engine().cursor_code, CURSOR_DEFAULT);
  EXPECT_TRUE(lines().empty());

  show_menu(engine());
  EXPECT_FALSE(menu().save_disabled);
  click(512, 534);
  EXPECT_EQ(lines().back(), "Start a new game?");
  click(512, 760);  // no: the game goes on
  EXPECT_EQ(world().view_state, VIEW_MENU);
  EXPECT_TRUE(menu().game_running);
  click(512, 534);
  click(512, 744);  // yes: the old game is over and the game choice follows at once
  EXPECT_FALSE(menu().game_running);
  EXPECT_TRUE(menu().save_disabled);
  EXPECT_EQ(lines().back(), "Which game do you want to play?");
  click(512, 760);
  EXPECT_EQ(bytes("started"), "main bonus ");
  EXPECT_EQ(world().view_state, VIEW_NODE);
}

TEST_F(MenuLive, ContinueReturnsToTheGameAndIsDeadWithoutOne) {
  show_menu(engine());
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
  click(512, 744);
  EXPECT_EQ(bytes("started"), "quit ");
  EXPECT_TRUE(engine().engine_flags.quit_requested);
}

TEST_F(MenuLive, AbortedRunsNeitherOpenNorQuitFunction) {
  run("opened = 0 function on_open() opened = opened + 1 end qrMenuSetEx(3006, 'on_open')");
  show_menu(engine());
  EXPECT_EQ(number("opened"), 1);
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
  show_menu(engine());
  EXPECT_FALSE(menu().prompt_open);
  EXPECT_TRUE(lines().empty());
  EXPECT_EQ(world().view_state, VIEW_MENU);
  click(512, 744);  // below the buttons: no phantom answer
  EXPECT_FALSE(engine().engine_flags.quit_requested);
  EXPECT_EQ(world().view_state, VIEW_MENU);
}

TEST_F(MenuLive, ChoiceListRunsThePickedEntryAndMarksItSelected) {
  run("qrSwitch(2000, 'yard') qrChoiceGo('talk')");
  ASSERT_EQ(world().view_state, VIEW_PROMPT);
  EXPECT_EQ(lines(), (std::vector<std::string>{"", "d", "c", "b", "a"}));
  EXPECT_EQ(engine().cursor_code, CURSOR_CHOICE);
  move(512, 698);
  EXPECT_EQ(engine().prompt_state.highlight, 3u);
  right_click(512, 698);  // only a pick leaves
  EXPECT_EQ(world().view_state, VIEW_PROMPT);
  click(512, 744);  // the empty line
  EXPECT_EQ(world().view_state, VIEW_PROMPT);
  click(512, 698);
  EXPECT_EQ(bytes("picked"), "b");
  EXPECT_EQ(world().view_state, VIEW_NODE);
  EXPECT_EQ(world().choice_lists[1].selected, 1);
  EXPECT_TRUE(lines().empty());
  EXPECT_EQ(engine().cursor_code, CURSOR_DEFAULT);
}

TEST_F(MenuLive, ChoiceListEmptiedWhileShownCanStillBeLeft) {
  run("qrSwitch(2000, 'yard') qrChoiceGo('talk') qrChoiceClear()");
  click(512, 680);
  EXPECT_EQ(bytes("picked"), "a");
  EXPECT_EQ(world().view_state, VIEW_NODE);
}

TEST_F(MenuLive, EmptyOrUnknownChoiceListShowsNothing) {
  testing::LogCapture log;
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
  click(512, 570);  // row 5
  EXPECT_NE(engine().settings.QUICKMODE, quick);
  EXPECT_EQ(newest_message(), quick ? "slideshow mode OFF" : "slideshow mode ON");
  EXPECT_TRUE(menu().option_rows[5].ends_with(quick ? "OFF" : "ON"));
  click(512, 570);
  EXPECT_EQ(engine().settings.QUICKMODE, quick);
  EXPECT_EQ(newest_message(), quick ? "slideshow mode ON" : "slideshow mode OFF");
  click(512, 586);  // row 6
  EXPECT_EQ(newest_message(),
            engine().settings.ALT_CONTROL ? "alternate control ENABLED" : "alternate control DISABLED");
  click(512, 650);  // row 10: nothing
  EXPECT_EQ(menu().page, PAGE_OPTIONS);
  click(512, 680);  // back
  EXPECT_EQ(menu().page, PAGE_MAIN);
  EXPECT_TRUE(menu().option_rows.empty());
}

TEST_F(MenuLive, PortOptionsStepBothWaysAndReachTheRendererAndMixer) {
  show_menu(engine());
  click(512, 570);
  click(512, 618);  // "port options ..."
  ASSERT_EQ(menu().page, PAGE_PORT_OPTIONS_1);
  engine().settings.port.VIEW = VIEW_WIDE;
  click(512, 522);  // row 2, VIEW, forwards
  EXPECT_EQ(engine().settings.port.VIEW, VIEW_CLASSIC);
  EXPECT_EQ(engine().renderer.frame.view_mode, VIEW_CLASSIC);
  const std::string classic_row = menu().option_rows[2];
  right_click(512, 522);
  right_click(512, 522);
  EXPECT_EQ(engine().settings.port.VIEW, VIEW_FULL);
  EXPECT_EQ(engine().renderer.frame.view_mode, VIEW_FULL);
  EXPECT_NE(menu().option_rows[2], classic_row);  // the row text follows the value

  right_click(512, 650);  // row 10 turns the page with either button
  ASSERT_EQ(menu().page, PAGE_PORT_OPTIONS_2);
  engine().settings.port.VOLUME = 10;
  right_click(512, 586);  // row 6: item 16, the master volume
  const int32_t volume = engine().settings.port.VOLUME;
  EXPECT_NE(volume, 10);
  {
    audio::SharedMixer& mixer = engine_mixer(engine());
    std::lock_guard lock(mixer.mutex);
    EXPECT_FLOAT_EQ(mixer.mixer.master_volume, static_cast<float>(volume) / 10.0f);
  }
  click(512, 680);  // back to the options page, then to the main page
  EXPECT_EQ(menu().page, PAGE_OPTIONS);
  click(512, 680);
  EXPECT_EQ(menu().page, PAGE_MAIN);
}

TEST_F(MenuLive, FailedLoadSaysSoAndStaysInTheMenu) {
  // A slot file that lists as a save but does not load.
  std::filesystem::create_directories(engine().settings_folder);
  std::ofstream(save_file_path(engine().settings_folder, 3)) << "not a save";
  show_menu(engine());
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
  EXPECT_EQ(world().view_state, VIEW_MENU);
  std::filesystem::create_directories(engine().settings_folder);
  std::ofstream(save_file_path(engine().settings_folder, 2)) << "old";
  click(512, 522);  // row 2 holds a file
  EXPECT_EQ(lines().back(), "Replace saved game?");
  click(512, 760);
  EXPECT_EQ(world().view_state, VIEW_MENU);
  click(512, 506);  // row 1 is empty: saved at once
  EXPECT_EQ(world().view_state, VIEW_NODE);
  EXPECT_EQ(menu().page, PAGE_MAIN);
}

TEST_F(MenuLive, LoadSettingsReadsOnlyTheKeysOfTheFile) {
  std::filesystem::create_directories(engine().settings_folder);
  std::ofstream(engine().settings_folder / "x.cfg") << "TXT_SPEED 75\n";
  const int32_t cam = engine().settings.CAM_SPEED;
  run("qrLoadSettings('x.cfg')");
  EXPECT_EQ(number("qrGet(1017)"), 75);
  EXPECT_EQ(engine().settings.CAM_SPEED, cam);
  testing::LogCapture log;
  run("qrLoadSettings('missing.cfg')");
  EXPECT_EQ(number("qrGet(1017)"), 75);
  EXPECT_TRUE(log.lines().empty());
}

}  // namespace
}  // namespace quorin
