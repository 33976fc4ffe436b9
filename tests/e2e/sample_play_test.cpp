// The sample game played as a player with the default settings plays it: alternate control is on,
// so the node view holds the pointer at its centre and every click there acts at the centre, and the
// camera looks only as far as the mouse turns it (a slope of -2 to 1.75). The runs keep their
// settings in an empty folder, so every setting has its default.
#include "log_order.h"
#include "png_image.h"
#include "support/process.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace quorin {
namespace {

using testing::Image;
using testing::read_png;

// The centre of the scene in interface units, where the held pointer clicks.
constexpr const char* CENTRE = "512,384";

// Views that put a spot under the centre: yaw, then the slope of the look (below 0 looks down).
// Face 1 lies at yaw pi, face 2 at 0, face 3 at pi/2 and face 4 at 3pi/2; a face pixel (u, v)
// off its middle lies at yaw atan((u - 512) / 512) from the face's and slope (512 - v) / 512 there,
// scaled by the cosine of that yaw.
constexpr const char* YARD_DOOR = "3.1415927,-0.2";
constexpr const char* HALL_SHELF = "0,-0.27";
constexpr const char* HALL_DESK_ARCH = "1.5707964,0";
constexpr const char* HALL_STAIR = "4.712389,0";
constexpr const char* DESK_FLASK = "2.6532602,-0.2553";  // face pixel (240, 660)
constexpr const char* DESK_LEDGER = "3.1415927,-0.21";
constexpr const char* DESK_LAMP = "3.4932546,-0.0972";  // face pixel (700, 565)
constexpr const char* DESK_HALL_ARCH = "0,0";
// Level views of a face's middle, for pictures.
constexpr const char* FACE_1 = "3.1415927,0";
constexpr const char* FACE_2 = "0,0";
// In the ledger close-up the pointer is free: the key right of the pages, and the strip below them.
constexpr const char* LEDGER_KEY = "990,250";
constexpr const char* LEDGER_AWAY = "512,670";
// The third inventory cell: the flask, after the journal and the tinderbox.
constexpr const char* FLASK_CELL = "256,96";

// "<frame>:<kind>:<arg>;" items of an --input list, one a step, `gap` frames apart from `first` on.
class Steps {
 public:
  explicit Steps(int first, int gap) : frame_(first), gap_(gap) {}
  Steps& look(const char* view) { return add("look", view); }
  Steps& click(const char* at = CENTRE) { return add("click", at); }
  // Turns to the view, then clicks at its centre.
  Steps& aim(const char* view) { return look(view).click(); }
  // Turns to the view, then takes a picture.
  Steps& picture(const char* view, const std::string& name) { return look(view).snap(name); }
  Steps& rclick() { return add("rclick", CENTRE); }
  Steps& key(const char* name) { return add("key", name); }
  Steps& snap(const std::string& name) {
    snaps_.emplace_back(name, frame_);
    frame_ += gap_;
    return *this;
  }
  const std::string& input() const { return text_; }
  const std::vector<std::pair<std::string, int>>& snaps() const { return snaps_; }
  int frame() const { return frame_; }

 private:
  Steps& add(const char* kind, const char* arg) {
    text_ += std::to_string(frame_) + ":" + kind + ":" + arg + ";";
    frame_ += gap_;
    return *this;
  }
  int frame_, gap_;
  std::string text_;
  std::vector<std::pair<std::string, int>> snaps_;
};

class SamplePlay : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  }

  // A run from the yard; the --shot frame ends a run whose script never quits (the whole game takes
  // under 500 frames). The film plays on the frame clock, so a small window keeps it cheap.
  testing::ProcessResult run(const std::string& exec, const Steps& steps, int shot, bool skip_videos,
                             const std::string& window = "640x480") const {
    std::vector<std::string> argv = {testing::quorin_run_path(),
                                     "--game",
                                     SAMPLE_GAME_DIR,
                                     "--windowed",
                                     window,
                                     "--exec",
                                     exec,
                                     "--input",
                                     steps.input(),
                                     "--shot",
                                     path("shot"),
                                     std::to_string(shot)};
    for (const auto& [name, frame] : steps.snaps()) {
      argv.insert(argv.end(), {"--snap", path(name), std::to_string(frame)});
    }
    if (skip_videos) argv.push_back("--skip-videos");
    testing::ProcessOptions options = testing::game_run_options(dir_.path());
    options.env["WICKMERE_NO_MENU"] = "1";
    return testing::run_process(argv, options);
  }

  std::string path(const std::string& name) const { return (dir_ / (name + ".png")).string(); }

  testing::TempDir dir_;
};

size_t occurrences(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// The game quits once the player has entered the tower for the `visit`th time.
std::string quit_at_tower_visit(int visit) {
  return "local tower = enter_tower enter_tower = function() tower() if tower_visits == " + std::to_string(visit) +
         " then qrTerminate() end end ";
}

TEST_F(SamplePlay, TheRoofIsLeftByAClickAtTheCentre) {
  struct Case {
    const char* name;
    std::string exec;
    Steps steps;
    int tower_visit;  // the one down from the roof
  };
  // The first visit: up the stair; the camera turns down after the film, and the click comes
  // once the turn is over.
  const std::string after_the_turn =
      "local roof = enter_roof enter_roof = function() roof() __post('click', 512, 384) end ";
  // A later visit (no film, no turn): the player looks down as far as the mouse allows.
  const std::string on_the_roof = "roof_seen = 1 qrSwitch(2000, 'wickmere_roof') ";
  const std::vector<Case> cases = {
      {"after the film", after_the_turn, Steps(2, 2).aim(YARD_DOOR).aim(HALL_STAIR), 2},
      {"looking down as far as the mouse turns", on_the_roof, Steps(3, 2).aim("3.1415927,-2"), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const testing::ProcessResult r = run(c.exec + quit_at_tower_visit(c.tower_visit), c.steps, 600, true);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    testing::expect_in_order(r.err, {"lua: enter_roof()", "Clicked on trapdoor", "Switching to ROOM 'wickmere_tower'",
                                     "lua: enter_tower()"});
  }
}

// From the yard to the dusk that falls on it after the roof: every thing found and used, the film
// played, each click at the centre of a view the mouse reaches (or, in the close-up and the bag,
// where the free pointer goes).
TEST_F(SamplePlay, TheWholeGameWithTheDefaultSettings) {
  Steps steps(2, 10);
  steps.aim(YARD_DOOR);                                         // into the tower
  steps.aim(HALL_SHELF);                                        // the tinderbox, and the journal with it
  steps.aim(HALL_DESK_ARCH).aim(DESK_FLASK);                    // to the desk; the flask
  steps.aim(DESK_LEDGER).click(LEDGER_KEY).click(LEDGER_AWAY);  // the key from the ledger up close
  steps.rclick().click(FLASK_CELL).rclick().aim(DESK_LAMP);     // the flask in hand, the oil into the lamp
  steps.aim(DESK_HALL_ARCH).aim(HALL_STAIR);                    // up to the roof, where the film plays
  // Once the film and the turn after it are over: down through the trapdoor, the camera back to
  // level (Up), and out into the yard.
  const std::string down_and_out =
      "local roof = enter_roof enter_roof = function() roof() "
      "__post('click', 512, 384) __post('key', 38) __post('click', 512, 384) end ";
  const std::string end =
      "local yard = enter_yard enter_yard = function() yard() "
      "if roof_seen == 1 then qrTerminate() end end ";
  const testing::ProcessResult r = run(down_and_out + end, steps, 1000, false);
  ASSERT_FALSE(r.timed_out) << r.err;
  ASSERT_EQ(r.exit_code, 0) << r.err;
  testing::expect_in_order(r.err, {"Clicked on tower_door",
                                   "lua: enter_tower()",
                                   "Clicked on tinder_shelf",
                                   "lua: take_tinderbox()",
                                   "Clicked on desk_arch",
                                   "Clicked on oil_corner",
                                   "lua: take_flask()",
                                   "Clicked on ledger",
                                   "Switching to ZOOM 'desk_ledger'",
                                   "Clicked on pressed_key",
                                   "lua: take_key()",
                                   "Clicked on ledger_away",
                                   "lua: fill_lamp()",
                                   "Clicked on hall_arch",
                                   "Clicked on roof_stair",
                                   "lua: enter_roof()",
                                   "video 640x352",
                                   "feedback: Rain sweeps across the roof.",
                                   "Clicked on trapdoor",
                                   "Clicked on yard_door",
                                   "feedback: The light is going. Dusk has crept into the yard."});
  EXPECT_EQ(r.err.find("ERROR"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("WARN  quorin::engine"), std::string::npos) << r.err;
}

// --- What is taken ---------------------------------------------------------------------------------

bool differs(const Image& a, const Image& b, int x, int y) {
  const auto p = a.at(uint32_t(x), uint32_t(y)), q = b.at(uint32_t(x), uint32_t(y));
  return std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) >= 90;
}

struct Rect {
  int left, top, right, bottom;
};

// The share of a rectangle's pixels that differ clearly between two pictures.
double share_changed(const Image& a, const Image& b, const Rect& r) {
  size_t changed = 0;
  for (int y = r.top; y < r.bottom; ++y) {
    for (int x = r.left; x < r.right; ++x) changed += differs(a, b, x, y);
  }
  return double(changed) / double((r.right - r.left) * (r.bottom - r.top));
}

// Pictures are taken with a field of view of 60 degrees, looking level at a face's middle, so that
// the face is drawn as a plain enlargement, and away from the held pointer at the centre; fades end
// on the next frame.
const std::string WIDE_VIEW = "qrSet(1008, 60) qrSet(1018, 1000000) ";
const double FACE_SCALE = 320 / (512 * std::tan(M_PI / 6));

// A node face's rectangle (face pixels) on a 1024 x 768 screen.
Rect on_screen(int left, int top, int right, int bottom) {
  auto across = [](int u) { return int(std::lround(512 + (u - 512) * FACE_SCALE)); };
  auto down = [](int v) { return int(std::lround(384 + (v - 512) * FACE_SCALE)); };
  return {across(left), down(top), across(right), down(bottom)};
}

// The ledger close-up's picture pixels (800 x 472) as it is drawn at 1024 x 768, widened to the scene.
Rect in_close_up(int left, int top, int right, int bottom) {
  auto across = [](int x) { return int(std::lround(x * 1.28125)); };
  auto down = [](int y) { return int(std::lround(64 + y * 1.3564453125)); };
  return {across(left), down(top), across(right), down(bottom)};
}

TEST_F(SamplePlay, WhatIsTakenIsNoLongerDrawnNorAnswersAndALoadKeepsItSo) {
  // Each thing is pictured, taken, pictured again and clicked a second time; then a quick save.
  Steps play(2, 4);
  play.aim(YARD_DOOR);
  play.picture(FACE_2, "shelf_before").aim(HALL_SHELF).picture(FACE_2, "shelf_taken").aim(HALL_SHELF);
  play.aim(HALL_DESK_ARCH);
  play.picture(FACE_1, "flask_before").aim(DESK_FLASK).picture(FACE_1, "flask_taken").aim(DESK_FLASK);
  play.aim(DESK_LEDGER).snap("key_before").click(LEDGER_KEY).snap("key_taken").click(LEDGER_KEY);
  play.click(LEDGER_AWAY).key("F5");
  const testing::ProcessResult played = run(WIDE_VIEW, play, play.frame() + 2, true, "1024x768");
  ASSERT_EQ(played.exit_code, 0) << played.err;
  ASSERT_NE(played.err.find("feedback: Game saved"), std::string::npos) << played.err;
  for (const char* spot : {"tinder_shelf", "oil_corner", "pressed_key"}) {
    EXPECT_EQ(occurrences(played.err, std::string("Clicked on ") + spot), 1u) << spot << "\n" << played.err;
  }
  EXPECT_EQ(played.err.find("ERROR"), std::string::npos) << played.err;

  // A new run loads the save, made at the desk, and looks at the same places.
  Steps again(3, 4);
  again.picture(FACE_1, "flask_loaded").aim(DESK_FLASK);
  again.aim(DESK_LEDGER).snap("key_loaded").click(LEDGER_KEY).click(LEDGER_AWAY);
  again.aim(DESK_HALL_ARCH).picture(FACE_2, "shelf_loaded").aim(HALL_SHELF);
  const testing::ProcessResult loaded =
      run(WIDE_VIEW + "print(__quick_load())", again, again.frame() + 2, true, "1024x768");
  ASSERT_EQ(loaded.exit_code, 0) << loaded.err;
  ASSERT_NE(loaded.err.find("feedback: Game loaded"), std::string::npos) << loaded.err;
  for (const char* spot : {"tinder_shelf", "oil_corner", "pressed_key"}) {
    EXPECT_EQ(loaded.err.find(std::string("Clicked on ") + spot), std::string::npos) << spot << "\n" << loaded.err;
  }

  struct Thing {
    const char* name;
    Rect where;
  };
  const std::vector<Thing> things = {
      {"shelf", on_screen(406, 594, 584, 662)},  // the tinderbox and the journal
      {"flask", on_screen(190, 588, 258, 710)},
      {"key", in_close_up(748, 200, 784, 338)},  // below the pointer left on the key
  };
  for (const Thing& thing : things) {
    SCOPED_TRACE(thing.name);
    const std::string name = thing.name;
    const Image before = read_png(path(name + "_before")), taken = read_png(path(name + "_taken")),
                again_loaded = read_png(path(name + "_loaded"));
    for (const Image* image : {&before, &taken, &again_loaded}) ASSERT_EQ(image->width, 1024u);
    EXPECT_GT(share_changed(before, taken, thing.where), 0.1);
    EXPECT_LT(share_changed(taken, again_loaded, thing.where), 0.02);
  }
}

}  // namespace
}  // namespace quorin
