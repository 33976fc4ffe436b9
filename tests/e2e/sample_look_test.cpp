// The sample game's own pictures as the real program draws them: its pointers, its menu, its film,
// the things a player has to find, and the hints and highlights its data has to leave room for.
#include "log_order.h"
#include "png_image.h"
#include "support/process.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace quorin {
namespace {

namespace fs = std::filesystem;
using testing::Image;
using testing::read_png;

// Fades end on the next frame, and the first picture taken ends one that is under way.
const std::string NO_FADE = "qrSet(1018, 1000000) ";

struct Box {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
  double sum_x = 0, sum_y = 0;
  int count = 0;
  bool empty() const { return count == 0; }
  double centre_x() const { return sum_x / count; }
  double centre_y() const { return sum_y / count; }
};

bool differs(const Image& a, const Image& b, int x, int y) {
  const auto p = a.at(uint32_t(x), uint32_t(y)), q = b.at(uint32_t(x), uint32_t(y));
  return std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) >= 90;
}

// Where two frames taken with the pointer in and out of a square differ: the pointer's own pixels.
Box pointer_pixels(const Image& with, const Image& without, int cx, int cy, int reach) {
  Box box;
  for (int y = std::max(cy - reach, 0); y < std::min(cy + reach, int(with.height)); ++y) {
    for (int x = std::max(cx - reach, 0); x < std::min(cx + reach, int(with.width)); ++x) {
      if (!differs(with, without, x, y)) continue;
      box.left = std::min(box.left, x), box.top = std::min(box.top, y);
      box.right = std::max(box.right, x), box.bottom = std::max(box.bottom, y);
      box.sum_x += x, box.sum_y += y, ++box.count;
    }
  }
  return box;
}

size_t white_pixels(const Image& image, int x0, int y0, int x1, int y1) {
  size_t n = 0;
  for (int y = std::max(y0, 0); y < std::min(y1, int(image.height)); ++y) {
    for (int x = std::max(x0, 0); x < std::min(x1, int(image.width)); ++x) {
      n += image.at(uint32_t(x), uint32_t(y)) == std::array<uint8_t, 3>{255, 255, 255};
    }
  }
  return n;
}

int brightness(const std::array<uint8_t, 3>& p) { return p[0] + p[1] + p[2]; }

class SampleLook : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  }

  // Runs that start in the yard count frames from the main loop's start: --input moves land at the
  // end of their frame, and the next frame's picture shows the pointer they chose.
  testing::ProcessResult run(const std::string& exec, bool menu, const std::string& window = "1024x768",
                             const std::string& input = "", const std::vector<std::pair<std::string, int>>& snaps = {},
                             int shot = 0) const {
    std::vector<std::string> argv = {
        testing::quorin_run_path(), "--game", SAMPLE_GAME_DIR, "--windowed", window, "--exec", exec};
    if (!input.empty()) argv.insert(argv.end(), {"--input", input});
    for (const auto& [name, frame] : snaps) argv.insert(argv.end(), {"--snap", path(name), std::to_string(frame)});
    if (shot) argv.insert(argv.end(), {"--shot", path("shot"), std::to_string(shot)});
    testing::ProcessOptions options = testing::game_run_options(dir_.path());
    if (!menu) options.env["WICKMERE_NO_MENU"] = "1";
    return testing::run_process(argv, options);
  }

  std::string path(const std::string& name) const { return (dir_ / (name + ".png")).string(); }

  void write_settings(const std::string& text) const {
    fs::create_directories(dir_ / "data" / "quorin-run");
    std::ofstream(dir_ / "data" / "quorin-run" / "quorin.cfg") << text;
  }

  testing::TempDir dir_;
};

// The light pixels of the menu pointer: a warm white, unlike the grey and cyan text and the white
// of an empty slot.
bool ivory(const std::array<uint8_t, 3>& p) { return p[0] > 215 && p[0] - p[2] > 25 && p[1] > 195; }

TEST_F(SampleLook, MenuPointerTipsOntoTheRowAndLeavesItVisible) {
  // Options, then the language row, whose script function takes the picture with the pointer where
  // the click left it.
  const std::string snap = "__snap('" + path("options") + "') ";
  const std::string exec = NO_FADE + "function language() " + snap + snap +
                           "qrTerminate() end __post('click', 512, 570) __post('click', 512, 602)";
  const testing::ProcessResult r = run(exec, true);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const Image page = read_png(path("options"));
  ASSERT_EQ(page.width, 1024u) << r.err;
  Box arrow;
  for (int y = 602 - 40; y < 602 + 64; ++y) {
    for (int x = 512 - 40; x < 512 + 64; ++x) {
      if (!ivory(page.at(uint32_t(x), uint32_t(y)))) continue;
      arrow.left = std::min(arrow.left, x), arrow.top = std::min(arrow.top, y);
      arrow.right = std::max(arrow.right, x), arrow.bottom = std::max(arrow.bottom, y), ++arrow.count;
    }
  }
  // The tip is the hot spot; the arrow reaches down and right from there, and no white square
  // hides the row under it.
  ASSERT_FALSE(arrow.empty());
  EXPECT_NEAR(arrow.left, 512, 3);
  EXPECT_NEAR(arrow.top, 602, 3);
  EXPECT_GT(arrow.right, 522);
  EXPECT_GT(arrow.bottom, 618);
  EXPECT_LT(arrow.count, 64 * 64 / 4);
  EXPECT_EQ(white_pixels(page, 504, 594, 568, 658), 0u);
}

TEST_F(SampleLook, MenuPictureFillsTheSceneBandItIsDrawnIn) {
  const std::string snap = "__snap('" + path("menu") + "') ";
  const testing::ProcessResult r = run(NO_FADE + snap + snap + "qrTerminate()", true);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const Image menu = read_png(path("menu"));
  ASSERT_EQ(menu.width, 1024u) << r.err;
  // From the scene band's first row to its last, left of the buttons, the picture shows.
  for (const uint32_t y : {65u, 120u, 400u, 640u, 702u}) {
    SCOPED_TRACE(y);
    EXPECT_GT(brightness(menu.at(100, y)), 30);
    EXPECT_GT(brightness(menu.at(300, y)), 30);
  }
  EXPECT_EQ(brightness(menu.at(100, 706)), 0);  // below the band the frame stays black
}

TEST_F(SampleLook, ChoicePointerIsCentredOnItsHotSpot) {
  const testing::ProcessResult r = run(NO_FADE + "qrChoiceGo('signpost_choice')", false, "1024x768",
                                       "2:move:300,600;4:move:700,600", {{"on", 3}, {"off", 5}}, 6);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const Image on = read_png(path("on")), off = read_png(path("off"));
  ASSERT_EQ(on.width, 1024u) << r.err;
  const Box ring = pointer_pixels(on, off, 300, 600, 72);
  ASSERT_FALSE(ring.empty());
  EXPECT_NEAR(ring.centre_x(), 300, 3);
  EXPECT_NEAR(ring.centre_y(), 600, 3);
  // Small enough to mark one 16-unit row of the list.
  EXPECT_LE(ring.bottom - ring.top, 18);
}

TEST_F(SampleLook, SlideshowEdgesShowArrowsPointingTheirWay) {
  // Without the mouse-look grab, which holds the pointer at the centre of the node view.
  write_settings("QUICKMODE 1\nALT_CONTROL 0\n");
  struct Edge {
    const char* name;
    float x, y;
    int dx, dy;  // the way the arrow's head points
  };
  const std::vector<Edge> edges = {
      {"left", 30, 400, -1, 0}, {"right", 994, 400, 1, 0}, {"up", 512, 40, 0, -1}, {"down", 512, 670, 0, 1}};
  std::string input = "2:move:512,400;";
  std::vector<std::pair<std::string, int>> snaps = {{"none", 3}};
  for (const Edge& e : edges) {
    const int frame = 2 * int(snaps.size()) + 2;
    input += std::to_string(frame) + ":move:" + std::to_string(int(e.x)) + "," + std::to_string(int(e.y)) + ";";
    snaps.emplace_back(e.name, frame + 1);
  }
  const testing::ProcessResult r = run(NO_FADE, false, "1024x768", input, snaps, 2 * int(snaps.size()) + 2);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const Image none = read_png(path("none"));
  ASSERT_EQ(none.width, 1024u) << r.err;
  for (const Edge& e : edges) {
    SCOPED_TRACE(e.name);
    const Image shown = read_png(path(e.name));
    ASSERT_EQ(shown.width, 1024u);
    EXPECT_EQ(white_pixels(shown, int(e.x) - 32, int(e.y) - 32, int(e.x) + 32, int(e.y) + 32), 0u);
    const Box arrow = pointer_pixels(shown, none, int(e.x), int(e.y), 40);
    ASSERT_GT(arrow.count, 100);
    EXPECT_NEAR((arrow.left + arrow.right) / 2.0, e.x, 3);
    EXPECT_NEAR((arrow.top + arrow.bottom) / 2.0, e.y, 3);
    // Only the head is wider than the shaft, and it lies ahead of the centre.
    int ahead = 0, behind = 0;
    for (int y = int(e.y) - 40; y < int(e.y) + 40; ++y) {
      for (int x = int(e.x) - 40; x < int(e.x) + 40; ++x) {
        if (x < 0 || y < 0 || x >= int(shown.width) || !differs(shown, none, x, y)) continue;
        const float along = (x - e.x) * e.dx + (y - e.y) * e.dy, across = (x - e.x) * e.dy - (y - e.y) * e.dx;
        if (std::fabs(across) > 7) (along > 0 ? ahead : behind)++;
      }
    }
    EXPECT_GT(ahead, 25);
    EXPECT_LT(behind, 5);
  }
}

// The film is drawn from the scene's top left corner; a film of the game's size reaches the band's
// other corners at every window shape.
class SampleFilm : public SampleLook, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(SampleFilm, RoofFilmFillsTheSceneBand) {
  const auto [w, h] = GetParam();
  const std::string exec =
      "local enter = enter_roof "
      "enter_roof = function() qrBind(2000, 'wickmere_roof') qrBegin(2000) "
      "qrTimerCreate(9, 2, 'film_snap') qrEnd(2000) enter() qrTerminate() end "
      "function film_snap() __snap('" +
      path("film") + "') end";
  const testing::ProcessResult r = run(exec, false, std::to_string(w) + "x" + std::to_string(h),
                                       "2:click:512,532;4:look:4.712389,0;5:click:512,384");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_NE(r.err.find("video 640x352"), std::string::npos) << r.err;
  const Image film = read_png(path("film"));
  ASSERT_EQ(film.width, uint32_t(w)) << r.err;
  const double s = std::min(w / 1024.0, h / 768.0), ox = (w - 1024 * s) / 2, oy = (h - 768 * s) / 2;
  for (const auto& [u, v] : {std::pair{0.02, 0.03}, {0.98, 0.03}, {0.98, 0.97}, {0.02, 0.97}, {0.75, 0.5}}) {
    const auto x = uint32_t(ox + 1024 * s * u), y = uint32_t(oy + (64 + 640 * v) * s);
    SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
    EXPECT_GT(brightness(film.at(x, y)), 40);
  }
}

INSTANTIATE_TEST_SUITE_P(Windows, SampleFilm,
                         ::testing::Values(std::pair{800, 600}, std::pair{1280, 720}, std::pair{1920, 1080}));

TEST_F(SampleLook, LowerPartOfTheBackPlateGoesBack) {
  // Options, the back plate's lowest rows, then "New game" and the main game on the main page.
  const std::string exec = NO_FADE +
                           "local start = start_game start_game = function() start() qrTerminate() end "
                           "__post('click', 512, 570) __post('click', 512, 696) __post('click', 512, 534) "
                           "__post('click', 512, 740)";
  const testing::ProcessResult r = run(exec, true);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_FALSE(r.timed_out);
  EXPECT_NE(r.err.find("lua: start_game()"), std::string::npos) << r.err;
}

TEST_F(SampleLook, HintsShowAfterF1ThenARoomAndTheBag) {
  // Into the tower carrying the flask, then the bag opens; F1 first or never.
  const std::string hint = "feedback: Click a thing to take it in hand; a right click closes the bag.";
  for (const bool f1 : {true, false}) {
    SCOPED_TRACE(f1);
    const std::string input = std::string(f1 ? "2:key:F1;" : "") + "4:click:512,532;7:rclick:512,384";
    const testing::ProcessResult r = run(NO_FADE + "take_flask()", false, "1024x768", input, {}, 12);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    if (f1) {
      testing::expect_in_order(r.err, {"feedback: hints ON", "lua: enter_tower()", hint});
    } else {
      EXPECT_EQ(r.err.find(hint), std::string::npos) << r.err;
      EXPECT_NE(r.err.find("lua: enter_tower()"), std::string::npos) << r.err;
    }
  }
}

// --- The things to find ---------------------------------------------------------------------------

// Runs that look at a node face from its centre, level, with this field of view: the face is then
// drawn as a plain enlargement, so a spot's rectangle on the screen follows from its face pixels.
const std::string WIDE_VIEW = NO_FADE + "qrSet(1008, 60) ";
const double FACE_SCALE = 320 / (512 * std::tan(M_PI / 6));  // screen pixels per face pixel
// Without the mouse-look grab, which holds the pointer at the centre of the node view.
const std::string FREE_POINTER = "ALT_CONTROL 0\n";

// The pointer to (x, y) on frame 2, then the camera level towards `yaw` (none in a close-up) on
// frame 3, so that from frame 4 on the view stands still: the pointer stays clear of the edges that
// turn the camera (left and right 15 %, top 150 and bottom 554 units).
std::string settle(const char* yaw, int x, int y) {
  return "2:move:" + std::to_string(x) + "," + std::to_string(y) + ";" +
         (*yaw ? std::string("3:look:") + yaw + ",0;" : "");
}

// Into the tower's hall or to its desk, and the yaws that face the hall's face 2 (the tube and the
// shelf) and the desk's face 1 (the flask and the lamp).
const std::string TO_HALL = "qrSwitch(2000, 'wickmere_tower') ";
const std::string TO_DESK = TO_HALL + "qrSwitch(2001, 'tower_desk') ";
constexpr const char* FACE_2 = "0";
constexpr const char* FACE_1 = "3.1415927";

struct Rect {
  int left, top, right, bottom;
};

// A node spot's rectangle (face pixels) on a 1024 x 768 screen facing its face.
Rect on_screen(int x, int y, int w, int h) {
  auto across = [](int u) { return int(std::lround(512 + (u - 512) * FACE_SCALE)); };
  auto down = [](int v) { return int(std::lround(384 + (v - 512) * FACE_SCALE)); };
  return {across(x), down(y), across(x + w), down(y + h)};
}

// A zoom spot's rectangle, as the ledger close-up is drawn at 1024 x 768.
Rect zoom_on_screen(int x, int y, int w, int h) {
  return {int(1.28 * x), int(1.28 * (y + 64)), int(1.28 * (x + w)), int(1.28 * (y + h + 64))};
}

// The share of a rectangle's pixels whose colour is found nowhere near in the `beside` rectangles:
// the wall's stones, mortar and light all occur beside a spot, a thing drawn in it does not.
double share_unlike(const Image& image, const Rect& inside, const std::vector<Rect>& beside) {
  constexpr int CELLS = 16;  // per channel
  std::vector<bool> seen(CELLS * CELLS * CELLS);
  auto cell = [](int r, int g, int b) { return (r * CELLS + g) * CELLS + b; };
  for (const Rect& area : beside) {
    for (int y = area.top; y < area.bottom; ++y) {
      for (int x = area.left; x < area.right; ++x) {
        const auto p = image.at(uint32_t(x), uint32_t(y));
        const int r = p[0] / CELLS, g = p[1] / CELLS, b = p[2] / CELLS;
        for (int i = std::max(r - 1, 0); i <= std::min(r + 1, CELLS - 1); ++i) {
          for (int j = std::max(g - 1, 0); j <= std::min(g + 1, CELLS - 1); ++j) {
            for (int k = std::max(b - 1, 0); k <= std::min(b + 1, CELLS - 1); ++k) seen[size_t(cell(i, j, k))] = true;
          }
        }
      }
    }
  }
  size_t unlike = 0, all = 0;
  for (int y = inside.top; y < inside.bottom; ++y) {
    for (int x = inside.left; x < inside.right; ++x, ++all) {
      const auto p = image.at(uint32_t(x), uint32_t(y));
      unlike += !seen[size_t(cell(p[0] / CELLS, p[1] / CELLS, p[2] / CELLS))];
    }
  }
  return double(unlike) / double(all);
}

// Strips 20 pixels wide left and right of a rectangle, or above and below it.
std::vector<Rect> sides(const Rect& r) {
  return {{r.left - 20, r.top, r.left, r.bottom}, {r.right, r.top, r.right + 20, r.bottom}};
}
std::vector<Rect> ends(const Rect& r) {
  return {{r.left, r.top - 20, r.right, r.top}, {r.left, r.bottom, r.right, r.bottom + 20}};
}

TEST_F(SampleLook, EachThingToFindStandsOutFromTheWallOrWoodBesideIt) {
  struct Find {
    const char* name;
    std::string exec;
    const char* yaw;  // empty in the close-up
    Rect spot;
    std::vector<Rect> beside;
  };
  const Rect tube = on_screen(440, 380, 144, 200), shelf = on_screen(380, 590, 264, 120);
  const Rect flask = on_screen(160, 600, 160, 120), key = zoom_on_screen(716, 120, 80, 240);
  const std::vector<Find> finds = {
      {"speaking_tube", TO_HALL, FACE_2, tube, sides(tube)},
      {"tinder_shelf", TO_HALL, FACE_2, shelf, sides(shelf)},
      {"oil_corner", TO_DESK, FACE_1, flask, sides(flask)},
      {"pressed_key", TO_DESK + "qrSwitch(2002, 'desk_ledger') ", "", key, ends(key)},
  };
  for (const Find& find : finds) {
    SCOPED_TRACE(find.name);
    write_settings(FREE_POINTER);
    const testing::ProcessResult r = run(WIDE_VIEW + find.exec, false, "1024x768", settle(find.yaw, 800, 180), {}, 5);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const Image shot = read_png(path("shot"));
    ASSERT_EQ(shot.width, 1024u) << r.err;
    EXPECT_GT(share_unlike(shot, find.spot, find.beside), 0.1);
  }
}

// What the pointer draws where it rests: the pixels that change when it comes there, as offsets
// from its hot spot.
using Mask = std::set<std::pair<int, int>>;

Mask pointer_mask(const Image& with, const Image& without, int x, int y) {
  Mask mask;
  for (int dy = -48; dy < 48; ++dy) {
    for (int dx = -48; dx < 48; ++dx) {
      const int px = x + dx, py = y + dy;
      if (px < 0 || py < 0 || px >= int(with.width) || py >= int(with.height)) continue;
      if (differs(with, without, px, py)) mask.insert({dx, dy});
    }
  }
  return mask;
}

// Pixels two masks share, as a share of the pixels of either.
double overlap(const Mask& a, const Mask& b) {
  size_t both = 0;
  for (const auto& p : a) both += b.count(p);
  return double(both) / double(a.size() + b.size() - both);
}

TEST_F(SampleLook, ThePointerSaysWhatASpotIs) {
  enum class Kind { Wall, Look, Take, Walk };
  struct Rest {
    const char* name;
    int x, y;
    Kind kind;
  };
  struct Place {
    std::string exec;
    const char* yaw;
    std::vector<Rest> rests;
    std::pair<int, int> park;  // away from all the rests, over no spot
  };
  auto face = [](int u, int v) {
    return std::pair{int(std::lround(512 + (u - 512) * FACE_SCALE)), int(std::lround(384 + (v - 512) * FACE_SCALE))};
  };
  const auto [tube_x, tube_y] = face(446, 386);
  const auto [shelf_x, shelf_y] = face(622, 612);
  const auto [hall_park_x, hall_park_y] = face(686, 323);
  const auto [hall_x, hall_y] = face(250, 420);
  const auto [hall2_x, hall2_y] = face(800, 420);
  const auto [flask_x, flask_y] = face(224, 640);
  const auto [desk_x, desk_y] = face(820, 420);
  const auto [desk_park_x, desk_park_y] = face(512, 342);
  // Over dark wood or stone only: a light pointer barely changes the ledger's pale pages.
  const std::vector<Place> places = {
      {TO_HALL,
       FACE_2,
       {{"tube", tube_x, tube_y, Kind::Look},
        {"shelf", shelf_x, shelf_y, Kind::Take},
        {"wall", hall_x, hall_y, Kind::Wall},
        {"wall2", hall2_x, hall2_y, Kind::Wall}},
       {hall_park_x, hall_park_y}},
      {TO_DESK,
       FACE_1,
       {{"flask", flask_x, flask_y, Kind::Take}, {"wall", desk_x, desk_y, Kind::Wall}},
       {desk_park_x, desk_park_y}},
      {TO_DESK + "qrSwitch(2002, 'desk_ledger') ",
       "",
       {{"key", 990, 250, Kind::Take}, {"wood", 40, 300, Kind::Wall}, {"away", 512, 670, Kind::Walk}},
       {512, 20}},
  };
  for (const Place& place : places) {
    SCOPED_TRACE(place.exec);
    // The pointer rests on each place in turn, then where it was parked at first.
    const auto [park_x, park_y] = place.park;
    std::string input = settle(place.yaw, park_x, park_y);
    std::vector<std::pair<std::string, int>> snaps;
    int frame = 4;
    for (const Rest& rest : place.rests) {
      input += std::to_string(frame) + ":move:" + std::to_string(rest.x) + "," + std::to_string(rest.y) + ";";
      snaps.emplace_back(rest.name, frame + 1);
      frame += 2;
    }
    input += std::to_string(frame) + ":move:" + std::to_string(park_x) + "," + std::to_string(park_y);
    snaps.emplace_back("away_from_all", frame + 1);
    write_settings(FREE_POINTER);
    const testing::ProcessResult r = run(WIDE_VIEW + place.exec, false, "1024x768", input, snaps, frame + 2);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const Image without = read_png(path("away_from_all"));
    ASSERT_EQ(without.width, 1024u) << r.err;
    std::vector<Mask> masks;
    for (const Rest& rest : place.rests) {
      SCOPED_TRACE(rest.name);
      masks.push_back(pointer_mask(read_png(path(rest.name)), without, rest.x, rest.y));
      ASSERT_GT(masks.back().size(), 150u);
      // The look pointer picks with its tip, up and left of all of it; the others with their middle.
      const auto [left, right] = std::minmax_element(masks.back().begin(), masks.back().end());
      int top = 1 << 30, bottom = -top;
      for (const auto& p : masks.back()) top = std::min(top, p.second), bottom = std::max(bottom, p.second);
      if (rest.kind == Kind::Look) {
        EXPECT_NEAR(left->first, 0, 3);
        EXPECT_NEAR(top, 0, 3);
      } else {
        EXPECT_NEAR((left->first + right->first) / 2.0, 0, 3);
        EXPECT_NEAR((top + bottom) / 2.0, 0, 3);
      }
    }
    for (size_t i = 0; i < masks.size(); ++i) {
      for (size_t j = i + 1; j < masks.size(); ++j) {
        SCOPED_TRACE(std::string(place.rests[i].name) + " and " + place.rests[j].name);
        if (place.rests[i].kind == place.rests[j].kind) {
          EXPECT_GT(overlap(masks[i], masks[j]), 0.7);
        } else {
          EXPECT_LT(overlap(masks[i], masks[j]), 0.5);
        }
      }
    }
  }
}

// The share of a rectangle's pixels that differ clearly between two pictures.
double share_changed(const Image& a, const Image& b, const Rect& r) {
  size_t changed = 0;
  for (int y = r.top; y < r.bottom; ++y) {
    for (int x = r.left; x < r.right; ++x) changed += differs(a, b, x, y);
  }
  return double(changed) / double((r.right - r.left) * (r.bottom - r.top));
}

TEST_F(SampleLook, TheFilledLampBurnsBrighterAndASaveKeepsIt) {
  // At the desk with the flask: the oil from the bag onto the lamp, then a quick save; the pointer
  // rests away from the lamp whenever a picture is taken.
  const auto [lamp_x, lamp_y] =
      std::pair{int(std::lround(512 + 188 * FACE_SCALE)), int(std::lround(384 + 48 * FACE_SCALE))};
  const std::string input = settle(FACE_1, 400, 200) +
                            "5:rclick:512,384;8:click:160,96;9:rclick:400,200;11:click:" + std::to_string(lamp_x) +
                            "," + std::to_string(lamp_y) + ";13:move:400,200;15:key:F5";
  write_settings(FREE_POINTER);
  const testing::ProcessResult filled =
      run(WIDE_VIEW + TO_DESK + "take_flask()", false, "1024x768", input, {{"before", 5}, {"after", 15}}, 17);
  ASSERT_EQ(filled.exit_code, 0) << filled.err;
  ASSERT_NE(filled.err.find("lua: fill_lamp()"), std::string::npos) << filled.err;
  ASSERT_NE(filled.err.find("feedback: Game saved"), std::string::npos) << filled.err;

  // A new run, the save loaded.
  const testing::ProcessResult loaded =
      run(WIDE_VIEW + "print(__quick_load())", false, "1024x768", settle(FACE_1, 400, 200), {{"loaded", 5}}, 6);
  ASSERT_EQ(loaded.exit_code, 0) << loaded.err;
  ASSERT_NE(loaded.err.find("feedback: Game loaded"), std::string::npos) << loaded.err;

  const Image before = read_png(path("before")), after = read_png(path("after")), again = read_png(path("loaded"));
  for (const Image* image : {&before, &after, &again}) ASSERT_EQ(image->width, 1024u);
  const Rect lamp = on_screen(660, 490, 80, 150);
  EXPECT_GT(share_changed(before, after, lamp), 0.25);
  EXPECT_LT(share_changed(after, again, lamp), 0.02);
}

}  // namespace
}  // namespace quorin
