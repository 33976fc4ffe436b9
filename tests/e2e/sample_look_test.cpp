// The sample game's own pictures as the real program draws them: its pointers, its menu, its film,
// and the hints and highlights its data has to leave room for.
#include "log_order.h"
#include "png_image.h"
#include "support/process.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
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
  // The click of frame 5 enters the roof, whose film then plays from frame 6 on; the run ends with
  // the picture of frame 8, inside the film.
  const testing::ProcessResult r = run("", false, std::to_string(w) + "x" + std::to_string(h),
                                       "2:click:512,532;4:look:4.712389,0;5:click:512,384", {}, 8);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_NE(r.err.find("video 640x352"), std::string::npos) << r.err;
  const Image film = read_png(path("shot"));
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

}  // namespace
}  // namespace quorin
