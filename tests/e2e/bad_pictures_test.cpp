// Pictures that claim far more pixels than their files hold, shown as faces by the real program.
#include "png_image.h"
#include "support/process.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace quorin {
namespace {

// Decoding them as claimed took gigabytes (480 MB a face); refused from their headers, the run
// stays near its usual size, about 130 MB under llvmpipe and a few times that under the sanitizers.
constexpr long PEAK_RSS_LIMIT_KIB = QUORIN_TEST_SANITIZED ? 1024 * 1024 : 400 * 1024;

TEST(BadPictures, BombFacesAreRefusedAndTheNodeShows) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  testing::TempDir dir;
  const std::string shot = (dir / "shot.png").string();
  const testing::ProcessResult r = testing::run_process(
      {testing::quorin_run_path(), "--game", E2E_GAMES_DIR "/bomb", "--windowed", "1024x768", "--shot", shot, "3"},
      testing::game_run_options(dir.path(), "info"));
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_LT(r.peak_rss_kib, PEAK_RSS_LIMIT_KIB);
  RecordProperty("peak_rss_kib", std::to_string(r.peak_rss_kib));
  for (const char* name : {"bomb.jpg", "bomb.tga"}) {
    const std::string line = std::string("WARN  quorin::engine] LoadTexture: texture ") + name + " not loaded: ";
    const size_t at = r.err.find(line);
    ASSERT_NE(at, std::string::npos) << r.err;
    EXPECT_NE(r.err.substr(at, r.err.find('\n', at) - at).find("11000x11000"), std::string::npos) << r.err;
  }
  // The front face, good.tga, fills the view (the pointer sits at its middle).
  const testing::Image image = testing::read_png(shot);
  ASSERT_EQ(image.width, 1024u);
  const auto face = image.at(700, 300);
  EXPECT_NEAR(face[0], 180, 4);
  EXPECT_NEAR(face[1], 90, 4);
  EXPECT_NEAR(face[2], 45, 4);
}

}  // namespace
}  // namespace quorin
