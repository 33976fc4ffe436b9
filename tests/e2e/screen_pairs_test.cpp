// Screens arriving over one another in the sample game, played by the real program: each row shows
// a screen, lets a script timer bring something over it once the screen is seen, then leaves every
// screen the way a player would (right click, Escape, a pick, the journal's close strip, "no",
// Continue) until Escape ends the run. A screen that cannot be left shows as a run that never gets
// back to the game's view; an arrival that is lost shows as a row in which the player never meets
// it.
#include "sample_frame_run.h"
#include "support/process.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

namespace quorin {
namespace {

// A step of the way into a screen: it runs at the first timer tick at which `when` holds, a Lua
// expression over the view v, whether a menu prompt is open (p) and whether the engine is passing
// through black (h).
struct OpenStep {
  std::string when;
  std::string action;
};

struct Screen {
  std::string name;
  bool from_menu;  // the run starts in the main menu and plays a new game
  std::vector<OpenStep> open;
  std::string shown;  // Lua expression: the screen is on show, so the arrival may come
};

struct Arrival {
  std::string name;
  std::string action;
  // Lua expression over v, p, h and the driver's witnesses, read at every tick after the arrival
  // until it holds: the player has met the arrival itself, on top or once what covered it is gone.
  std::string seen;
};

const std::string IN_GAME = "(v == 4000 or v == 4002) and not h";

const std::vector<Screen> SCREENS = {
    {"node_view", false, {}, "v == 4000"},
    {"close_up", false, {{IN_GAME, "qrSwitch(2002, 'yard_close')"}}, "v == 4002"},
    {"overlay", false, {{IN_GAME, "qrSwitch(2004, 'note')"}}, "v == 4004"},
    {"inventory", false, {{IN_GAME, "__post('rclick', 512, 384)"}}, "v == 4003"},
    {"inventory_item_in_hand",
     false,
     {{IN_GAME, "__post('rclick', 512, 384)"}, {"v == 4003", "__post('click', 160, 96)"}},
     "v == 4003"},
    {"journal", false, {{IN_GAME, "qrJournalShow()"}}, "v == 4008"},
    {"choice_list", false, {{IN_GAME, "qrChoiceGo('signpost_choice')"}}, "v == 4007 and not p"},
    {"film", false, {{IN_GAME, "qrCutscene('roof_film.ogv')"}}, "v == 4001"},
    {"spoken_script", false, {{IN_GAME, "busy = true qrScriptGo('keeper_talk') busy = false"}}, "busy"},
    {"camera_turn", false, {{IN_GAME, "qrLookAt(2, 1) busy = true qrLookAt(1, 2) busy = false"}}, "busy"},
    {"wait", false, {{IN_GAME, "busy = true qrSleep(3) busy = false"}}, "busy"},
    {"main_menu", true, {{IN_GAME, "__post('key', 27)"}}, "v == 4005 and not h"},
    {"menu_prompt",
     true,
     {{IN_GAME, "__post('key', 27)"}, {"v == 4005 and not h", "__post('click', 512, 678)"}},
     "v == 4007 and p"},
    {"menu_hand_over",
     true,
     {{IN_GAME, "__post('key', 27)"}, {"v == 4005 and not h", "__post('click', 512, 498)"}},
     "h"},
};

// Over the journal screen the journal, and over the overlay screen the same overlay, change nothing
// the player can see: those two rows hold with or without their arrival, and show only that the
// screen can still be left.
const std::vector<Arrival> ARRIVALS = {
    // The keeper's list, not the signpost's, took the pick.
    {"choice_list", "qrChoiceGo('keeper_questions')", "keeper_answered"},
    // A film on show while the arrival's own call plays it.
    {"film", "qrCutscene('roof_film.ogv')", "v == 4001 and arriving"},
    {"journal", "qrJournalShow()", "v == 4008"},
    {"script_overlay", "qrSwitch(2004, 'note')", "v == 4004"},
    // The close-up the switch asked for, not the one the close-up screen opened, answers the click
    // made once the game's view is back.
    {"view_switch", "qrSwitch(2002, 'yard_far')", "far_answered"},
};

// The driver: one room timer, armed again at every tick, opens the screen, brings the arrival once
// the screen is seen, then takes the ordinary exit of whatever is on top, having first looked for
// the arrival. Once the game's view has stayed for a tick (a list that waited shows meanwhile; a
// close-up gets a click in its middle) it presses Escape, and in the menu Quit and yes. More ticks
// than a row needs mean a screen that keeps coming back.
std::string driver(const Screen& screen, const Arrival& arrival) {
  std::string opens;
  for (const OpenStep& step : screen.open) {
    opens += "{function(v, p, h) return " + step.when + " end, function() " + step.action + " end},\n";
  }
  return R"(
for _, name in ipairs({"journal", "oil_flask"}) do qrBind(2005, name) qrInventoryAdd() end
qrBind(2000, "wickmere_yard") qrBegin(2000)
qrCreate(2002, "yard_close") qrBegin(2002) qrTexture(2002, "ledger.jpg") qrEnd(2002)
qrCreate(2002, "yard_far") qrBegin(2002) qrTexture(2002, "ledger.jpg")
qrCreate(2003, "far_page") qrPlace(0, 0, 800, 486, 0) qrOnClick(31, "far_page_clicked", "")
qrReaction("oil_flask", 31, "far_page_clicked", "")
qrEnd(2002)
qrEnd(2000)
qrCreate(2004, "note") qrOverlay("ledger.jpg", "", "")
busy = false
local arriving, keeper_answered, far_answered, met = false, false, false, false
local keeper_answer = ask_lamp
function ask_lamp() keeper_answered = true keeper_answer() end
function far_page_clicked() far_answered = true end
local opens = {
)" + opens +
         R"(}
local function shown(v, p, h) return )" +
         screen.shown + R"( end
local function seen(v, p, h) return )" +
         arrival.seen + R"( end
local phase, ticks, settled, ending = 1, 0, false, false
local function leave_top(v, p)
  if v == 4001 then __post('key', 27)
  elseif v == 4003 then __post('rclick', 512, 384)
  elseif v == 4004 then __post('key', 27)
  elseif v == 4008 then __post('click', 512, 700)
  elseif v == 4007 and p then __post('click', 512, ending and 736 or 752)
  elseif v == 4007 then __post('click', 100, 720)
  elseif v == 4005 then __post('click', 512, ending and 678 or 498)
  elseif settled then ending = true qrFeedback('row: leaving') __post('key', 27)
  else
    settled = true
    if v == 4002 then __post('click', 512, 384) end
    return
  end
  settled = false
end
function drive()
  ticks = ticks + 1
  local v, p, h = __view()
  if ticks > 30 then qrFeedback('row: stuck in view ' .. v) qrTerminate() return end
  qrBind(2000, "wickmere_yard") qrTimerCreate(7, 1, "drive")
  if phase <= #opens then
    local step = opens[phase]
    if step[1](v, p, h) then phase = phase + 1 step[2]() end
    return
  end
  if phase == #opens + 1 then
    if not shown(v, p, h) then return end
    phase = phase + 1
    qrFeedback('row: arrival over the screen')
    arriving = true
    )" + arrival.action +
         R"(
    arriving = false
    return
  end
  if not met and seen(v, p, h) then met = true qrFeedback('row: arrival met') end
  if busy or h then return end
  leave_top(v, p)
end
qrBind(2000, "wickmere_yard") qrTimerCreate(7, 1, "drive")
)";
}

struct Pair {
  Screen screen;
  Arrival arrival;
};

void PrintTo(const Pair& pair, std::ostream* os) { *os << pair.screen.name << " x " << pair.arrival.name; }

std::string row_name(const Pair& pair) { return pair.screen.name + "_x_" + pair.arrival.name; }

std::vector<Pair> all_pairs() {
  std::vector<Pair> pairs;
  for (const Screen& screen : SCREENS) {
    for (const Arrival& arrival : ARRIVALS) pairs.push_back({screen, arrival});
  }
  return pairs;
}

class ScreenPairs : public ::testing::TestWithParam<Pair> {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  }

  testing::TempDir dir_;
};

TEST_P(ScreenPairs, EveryScreenCanBeLeftAndEscapeEndsTheRun) {
  const Pair& pair = GetParam();
  std::string exec = driver(pair.screen, pair.arrival);
  testing::ProcessOptions options = testing::game_run_options(dir_.path());
  // Only a backstop: a screen that cannot be left ends the run from the driver long before.
  options.timeout = std::chrono::minutes(4);
  if (pair.screen.from_menu) {
    exec += "__post('click', 512, 534) __post('click', 512, 736)";  // New game, the main game
  } else {
    options.env["WICKMERE_NO_MENU"] = "1";
  }
  const testing::ProcessResult r = testing::run_sample_on_frames(exec, options);
  ASSERT_FALSE(r.timed_out) << r.err;
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.err.find("row: stuck"), std::string::npos) << r.err;
  const size_t arrival = r.err.find("row: arrival over the screen");
  ASSERT_NE(arrival, std::string::npos) << r.err;
  const size_t met = r.err.find("row: arrival met", arrival);
  ASSERT_NE(met, std::string::npos) << r.err;
  EXPECT_NE(r.err.find("row: leaving", met), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("ERROR"), std::string::npos) << r.err;
}

INSTANTIATE_TEST_SUITE_P(Sample, ScreenPairs, ::testing::ValuesIn(all_pairs()),
                         [](const ::testing::TestParamInfo<Pair>& info) { return row_name(info.param); });

}  // namespace
}  // namespace quorin
