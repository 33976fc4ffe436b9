// The sky behind the node faces, read back from the real program's screenshots.
#include "png_image.h"
#include "support/process.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace quorin {
namespace {

namespace fs = std::filesystem;
using Rgb = std::array<uint8_t, 3>;
using testing::distance;
using testing::Image;
using testing::mean;
using testing::read_png;

class SkyShots : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  }

  // One run of `game` with extra arguments; the screenshot of frame `frame`.
  Image shot(const fs::path& game, std::vector<std::string> extra, int frame, const std::string& name = "shot") {
    const std::string file = (dir_ / (name + ".png")).string();
    std::vector<std::string> argv = {testing::quorin_run_path(), "--game", game.string(), "--windowed", "1024x768"};
    argv.insert(argv.end(), extra.begin(), extra.end());
    argv.insert(argv.end(), {"--shot", file, std::to_string(frame)});
    testing::ProcessOptions options = testing::game_run_options(dir_.path(), "info");
    options.env["WICKMERE_NO_MENU"] = "1";  // the sample's shots look at its yard
    const testing::ProcessResult r = testing::run_process(argv, options);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.err.find("ERROR"), std::string::npos) << r.err;
    Image image = read_png(file);
    EXPECT_EQ(image.width, 1024u) << r.err;
    return image;
  }

  // Empty text: no settings file, the defaults.
  void write_settings(const std::string& text) {
    const fs::path folder = dir_ / "data" / "quorin-run";
    fs::create_directories(folder);
    fs::remove(folder / "quorin.cfg");
    if (!text.empty()) std::ofstream(folder / "quorin.cfg") << text;
  }

  testing::TempDir dir_;
};

bool near(const Rgb& got, const Rgb& want, int tolerance) {
  for (size_t i = 0; i < 3; ++i) {
    if (std::abs(int(got[i]) - int(want[i])) > tolerance) return false;
  }
  return true;
}

std::string text(const Rgb& c) {
  return "(" + std::to_string(c[0]) + ", " + std::to_string(c[1]) + ", " + std::to_string(c[2]) + ")";
}

// The start camera faces face 1 (+z): the left of the screen shows the white, masked half of
// open.tga, the right its coloured half, which the mask keeps.
constexpr uint32_t OPEN_X = 300, KEPT_X = 724, ROW = 300;
constexpr Rgb FACE_COLOUR = {180, 90, 45};
constexpr Rgb WHITE = {255, 255, 255};

TEST_F(SkyShots, WhatTheOpenHalfOfAFaceShows) {
  struct Case {
    std::string name, game, settings;
    std::vector<std::string> extra;
    Rgb open;
    int tolerance;
  };
  const Case cases[] = {
      {"clear sky colour under transparent clouds", "sky", "", {}, {229, 229, 229}, 1},
      {"no mask files: the faces' own colours", "sky_unmasked", "", {}, WHITE, 0},
      {"weather switched off: opaque faces", "sky", "", {"--exec", "qrDisable(1030)"}, WHITE, 0},
      {"SKY_DETAIL -1: opaque faces", "sky", "SKY_DETAIL -1\n", {}, WHITE, 0},
      {"overcast: the grey cube", "sky", "", {"--exec", "qrDisable(1030) qrEnable(1033)"}, {64, 64, 64}, 1},
      {"empty cloud slots draw white: layer 1 in 0.75 grey", "sky_bare", "", {}, {191, 191, 191}, 1},
  };
  for (const Case& c : cases) {
    write_settings(c.settings);
    const Image image = shot(fs::path(E2E_GAMES_DIR) / c.game, c.extra, 8);
    if (image.width != 1024) continue;
    const Rgb open = image.at(OPEN_X, ROW), kept = image.at(KEPT_X, ROW);
    EXPECT_TRUE(near(open, c.open, c.tolerance)) << c.name << ": " << text(open);
    EXPECT_EQ(kept, FACE_COLOUR) << c.name << ": " << text(kept);
  }
}

// The sample's yard: the sky above the hills ahead, left of the tower.
constexpr uint32_t SKY_X0 = 40, SKY_Y0 = 90, SKY_X1 = 300, SKY_Y1 = 260;

// The opening fade ends on the next frame whatever the frame rate.
const std::string NO_FADE = "qrSet(1018, 1000000) ";

TEST_F(SkyShots, SampleYardUnderEachWeather) {
  const fs::path sample = SAMPLE_GAME_DIR;
  const Image clear = shot(sample, {"--exec", NO_FADE}, 20, "clear");
  const Image overcast = shot(sample, {"--exec", NO_FADE + "qrDisable(1030) qrEnable(1033)"}, 20, "overcast");
  const Image rain = shot(sample, {"--exec", NO_FADE + "qrDisable(1030) qrEnable(1032)"}, 20, "rain");
  if (clear.width != 1024 || overcast.width != 1024 || rain.width != 1024) return;
  const auto c = mean(clear, SKY_X0, SKY_Y0, SKY_X1, SKY_Y1);
  const auto o = mean(overcast, SKY_X0, SKY_Y0, SKY_X1, SKY_Y1);
  const auto r = mean(rain, SKY_X0, SKY_Y0, SKY_X1, SKY_Y1);
  EXPECT_GT(distance(c, o), 20) << "clear and overcast";
  EXPECT_GT(distance(c, r), 20) << "clear and rain";
  EXPECT_GT(distance(o, r), 20) << "overcast and rain";
  // Where the mask keeps the hills, the weather makes no difference.
  EXPECT_EQ(clear.at(200, 620), overcast.at(200, 620));
}

TEST_F(SkyShots, SampleCloudsMoveBetweenTwoShots) {
  // Cloud speed 1000: a third of the cloud picture in the 60 frames between the shots.
  const std::string early = (dir_ / "early.png").string();
  const Image late =
      shot(SAMPLE_GAME_DIR, {"--exec", NO_FADE + "qrSet(1019, 1000)", "--snap", early, "20"}, 80, "late");
  const Image first = read_png(early);
  ASSERT_EQ(first.width, late.width);
  if (late.width != 1024) return;
  size_t changed = 0;
  for (uint32_t y = SKY_Y0; y < SKY_Y1; ++y) {
    for (uint32_t x = SKY_X0; x < SKY_X1; ++x) {
      if (!near(first.at(x, y), late.at(x, y), 2)) ++changed;
    }
  }
  EXPECT_GT(changed, 1000u);
}

}  // namespace
}  // namespace quorin
