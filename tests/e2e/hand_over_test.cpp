// The engine's own passes through black in the sample game (the menu coming and going, a quick
// load), played by the real program on the frame clock: what scripts ask for meanwhile, and what
// the screens the pass dropped leave behind.
#include "png_image.h"
#include "sample_frame_run.h"
#include "support/process.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace quorin {
namespace {

using testing::Image;
using testing::read_png;

// A room timer, armed again at every tick, runs the first step whose condition holds over the view
// v, whether a menu prompt is open (p) and whether the engine is passing through black (h), one step
// a tick. "END view" reports where the run ended; a run that never gets there says it is stuck.
const std::string DRIVER = R"(
for _, name in ipairs({"journal", "oil_flask"}) do qrBind(2005, name) qrInventoryAdd() end
qrCreate(2004, "note") qrOverlay("ledger.jpg", "", "")
IN_GAME = function(v, p, h) return (v == 4000 or v == 4002) and not h end
MENU_UP = function(v, p, h) return v == 4005 and not h end
PASSING = function(v, p, h) return h end
function finish() print("END view " .. __view()) qrTerminate() end
local step, ticks = 1, 0
function drive()
  ticks = ticks + 1
  local v, p, h = __view()
  if ticks > 25 then print("stuck in view " .. v) qrTerminate() return end
  qrBind(2000, "wickmere_yard") qrTimerCreate(7, 1, "drive")
  local s = STEPS[step]
  if s and s[1](v, p, h) then step = step + 1 s[2]() end
end
qrBind(2000, "wickmere_yard") qrTimerCreate(7, 1, "drive")
)";

// New game, the main game: the run plays from the yard with the sample's menu defined.
const std::string NEW_GAME = " __post('click', 512, 534) __post('click', 512, 736)";

constexpr std::array<uint8_t, 3> BLACK = {0, 0, 0};

class SamplePasses : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  }

  // `steps`: Lua that sets STEPS. With the menu the run starts a new game from it.
  testing::ProcessResult run(const std::string& steps, bool with_menu) const {
    std::string exec = DRIVER + steps;
    testing::ProcessOptions options = testing::game_run_options(dir_.path());
    if (with_menu) {
      exec += NEW_GAME;
    } else {
      options.env["WICKMERE_NO_MENU"] = "1";
    }
    testing::ProcessResult r = testing::run_sample_on_frames(exec, options);
    EXPECT_FALSE(r.timed_out) << r.err;
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.out.find("stuck"), std::string::npos) << r.out;
    return r;
  }

  std::string path(const std::string& name) const { return (dir_ / (name + ".png")).string(); }
  std::string snap(const std::string& name) const { return "__snap('" + path(name) + "') "; }

  testing::TempDir dir_;
};

// The scene area (below the top band, above the caption band) in the picture's pixels: the runs'
// window shows the logical screen at 320 x 240.
constexpr uint32_t SCENE_TOP = 20;
constexpr uint32_t SCENE_BOTTOM = 220;

// Pixels of the scene area that differ between two pictures of the same size.
size_t scene_differences(const Image& a, const Image& b) {
  size_t n = 0;
  for (uint32_t y = SCENE_TOP; y < SCENE_BOTTOM; ++y) {
    for (uint32_t x = 0; x < a.width; ++x) n += a.at(x, y) != b.at(x, y);
  }
  return n;
}

size_t black_scene_pixels(const Image& image) {
  size_t n = 0;
  for (uint32_t y = SCENE_TOP; y < SCENE_BOTTOM; ++y) {
    for (uint32_t x = 0; x < image.width; ++x) n += image.at(x, y) == BLACK;
  }
  return n;
}

// The menu's background at a point the panel and buttons leave free (logical 100, 300): the
// sample's night sky, dark; the journal's page there is light.
bool menu_background_shows(const Image& image) {
  const std::array<uint8_t, 3> p = image.at(31, 94);
  return p[0] + p[1] + p[2] < 200;
}

// A script shows the menu over a journal with an overlay on it; once the game continues, a timer's
// close-up under the inventory is where the inventory closes to.
TEST_F(SamplePasses, TheMenusPassLeavesNoReturnOfTheScreensItDropped) {
  const testing::ProcessResult r = run(R"(STEPS = {
  {IN_GAME, function() qrJournalShow() end},
  {function(v) return v == 4008 end, function() qrSwitch(2004, "note") end},
  {function(v) return v == 4004 end, function() qrMenuShow() end},
  {MENU_UP, function() __post('click', 512, 498) end},
  {IN_GAME, function() __post('rclick', 512, 384) end},
  {function(v) return v == 4003 end, function() qrSwitch(2002, 'desk_ledger') end},
  {function(v) return v == 4003 end, function() __post('rclick', 512, 384) end},
  {function(v, p, h) return v ~= 4003 end, finish},
})",
                                       true);
  EXPECT_NE(r.out.find("END view 4002"), std::string::npos) << r.out;
}

// The close-up a timer asks for while the menu fades in is made after the pass: the menu returns to
// it, and not to the pass's black.
TEST_F(SamplePasses, AZoomAskedForDuringTheMenusFadeInIsMadeAfterThePass) {
  const testing::ProcessResult r = run(R"(STEPS = {
  {IN_GAME, function() __post('key', 27) end},
  {PASSING, function() qrSwitch(2002, 'desk_ledger') end},
  {MENU_UP, function() __post('click', 512, 498) end},
  {IN_GAME, function() )" + snap("game") + snap("game") +
                                           R"(finish() end},
})",
                                       true);
  EXPECT_NE(r.out.find("END view 4002"), std::string::npos) << r.out;
  const Image game = read_png(path("game"));
  ASSERT_EQ(game.width, 320u) << r.err;
  EXPECT_LT(black_scene_pixels(game), 320u * 200u / 10) << "the scene is black";
}

// A journal a timer asks for while the menu fades in lies beneath the menu, which keeps its own
// background, and comes back with its page once the game continues.
TEST_F(SamplePasses, AJournalAskedForDuringTheMenusFadeInWaitsBeneathTheMenu) {
  const testing::ProcessResult r = run(R"(STEPS = {
  {IN_GAME, function() __post('key', 27) end},
  {PASSING, function() qrJournalShow() end},
  {MENU_UP, function() )" + snap("menu") + snap("menu") +
                                           R"(__post('click', 512, 498) end},
  {function(v, p, h) return not h end, function() )" +
                                           snap("journal") + snap("journal") + R"(finish() end},
})",
                                       true);
  EXPECT_NE(r.out.find("END view 4008"), std::string::npos) << r.out;
  const Image menu = read_png(path("menu"));
  const Image journal = read_png(path("journal"));
  ASSERT_EQ(menu.width, 320u) << r.err;
  ASSERT_EQ(journal.width, 320u) << r.err;
  EXPECT_TRUE(menu_background_shows(menu));
  EXPECT_FALSE(menu_background_shows(journal));
}

// A journal a timer shows over the menu closes back to the menu as it was: its background and its
// pointer, the same picture as before the journal.
TEST_F(SamplePasses, AJournalOverTheMenuClosesBackToTheMenuAsItWas) {
  const testing::ProcessResult r = run(R"(STEPS = {
  {IN_GAME, function() __post('key', 27) end},
  {MENU_UP, function() )" + snap("before") +
                                           snap("before") +
                                           R"(qrJournalShow() end},
  {function(v) return v == 4008 end, function() __post('click', 512, 700) __post('move', 512, 384) end},
  {function(v) return true end, function() )" +
                                           snap("after") + snap("after") + R"(finish() end},
})",
                                       true);
  EXPECT_NE(r.out.find("END view 4005"), std::string::npos) << r.out;
  const Image before = read_png(path("before"));
  const Image after = read_png(path("after"));
  ASSERT_EQ(before.width, 320u) << r.err;
  ASSERT_EQ(after.width, 320u) << r.err;
  EXPECT_TRUE(menu_background_shows(after));
  EXPECT_EQ(scene_differences(before, after), 0u);
}

// F5, then two timers that fire during F7's pass through black ask for the journal and a list: they
// belonged to the game being replaced, so the loaded game shows no screen.
TEST_F(SamplePasses, AQuickLoadDropsTheScreensTimersAskForDuringItsPass) {
  const testing::ProcessResult r = run(R"(
function a_jour() print("journal asked, passing " .. tostring(select(3, __view()))) qrJournalShow() end
function a_list() print("list asked, passing " .. tostring(select(3, __view()))) qrChoiceGo('signpost_choice') end
local after = 0
STEPS = {
  {IN_GAME, function() __post('key', 116) end},
  {IN_GAME, function() qrBind(2000, "wickmere_yard") qrTimerCreate(8, 0.3, 'a_jour')
    qrTimerCreate(9, 0.5, 'a_list') __post('key', 118) end},
  {function(v, p, h) if not h then after = after + 1 end return after > 2 end, finish},
})",
                                       false);
  ASSERT_NE(r.err.find("feedback: Game loaded"), std::string::npos) << r.err;
  EXPECT_NE(r.out.find("journal asked, passing true"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("list asked, passing true"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("END view 4000"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace quorin
