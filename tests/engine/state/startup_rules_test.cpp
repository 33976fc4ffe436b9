// The start-up's rules that need no window: --opt pairs, the game folder's script name, window size.
#include "engine/state/engine_startup.h"

#include "support/log_capture.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace quorin {
namespace {

TEST(PortOverrides, AppliedInOrderWithOneWarningPerUnknownKey) {
  testing::LogCapture log;
  Settings settings = default_settings();
  LaunchOptions options;
  // Known and unknown keys alternate, so a pass that stopped at the first unknown key would miss
  // VOLUME and the second warning.
  options.port_overrides = {{"VIEW", "CLASSIC"}, {"NOPE", "1"}, {"VOLUME", "3"}, {"ALSO_NOPE", "x"}};
  apply_port_overrides(settings, options);
  EXPECT_EQ(settings.port.VIEW, DisplayView::CLASSIC);
  EXPECT_EQ(settings.port.VOLUME, 3);
  std::vector<std::string> warnings;
  for (const auto& line : log.lines()) {
    // Lines of other levels are left out, so only the number, order and text of the warnings are
    // compared.
    if (line.starts_with("WARN")) warnings.push_back(line);
  }
  EXPECT_EQ(warnings, (std::vector<std::string>{"WARN quorin::engine --opt: unknown port option NOPE",
                                                "WARN quorin::engine --opt: unknown port option ALSO_NOPE"}));
}

TEST(GameFolderScript, OnlyTheScriptOfTheGameFolderFileIsTaken) {
  struct Case {
    const char* name;
    std::string user_script;
    std::optional<std::string> game_cfg;  // none: no file
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"default takes the folder's", "quorin", "SCRIPT morvaneth\nLANGUAGE de\nCAM_SPEED 10\n", "morvaneth"},
      {"no SCRIPT key keeps the default", "quorin", "LANGUAGE de\n", "quorin"},
      {"another user script is kept", "mine", "SCRIPT morvaneth\n", "mine"},
      {"no file", "quorin", std::nullopt, "quorin"},
      {"not UTF-8", "quorin", std::string("SCRIPT morvaneth\n\xff\xfe"), "quorin"},
  };
  for (const Case& c : cases) {
    // A new folder for each case keeps one case's quorin.cfg from being found by the "no file"
    // case.
    testing::TempDir dir;
    if (c.game_cfg) dir.write("quorin.cfg", *c.game_cfg);
    Settings settings = default_settings();
    settings.SCRIPT = c.user_script;
    adopt_game_folder_script(settings, dir.path());
    EXPECT_EQ(settings.SCRIPT, c.expected) << c.name;
    // The first case's file says LANGUAGE de and CAM_SPEED 10, yet both settings must keep their
    // defaults: SCRIPT is the one key taken over.
    EXPECT_EQ(settings.LANGUAGE, "en") << c.name;
    EXPECT_EQ(settings.CAM_SPEED, 50) << c.name;
  }
}

TEST(GameFolderScript, AFileThatCannotBeReadIsAWarningAndChangesNothing) {
  testing::TempDir dir;
  const auto path = dir / "quorin.cfg";
  // A FIFO exists under the right name but is no regular file. Opening one for reading normally
  // waits for a writer, and none ever comes here, so a plain blocking open would hang the test.
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  testing::LogCapture log("warn");
  Settings settings = default_settings();
  adopt_game_folder_script(settings, dir.path());  // must not block on the FIFO
  EXPECT_EQ(settings.SCRIPT, "quorin");
  // This has to be an ASSERT because the next line indexes the first entry.
  ASSERT_EQ(log.lines().size(), 1u);
  // Only the start of the line is fixed; the reason after the path is left open.
  EXPECT_TRUE(log.lines()[0].starts_with("WARN quorin::engine read " + path.string() + ": ")) << log.lines()[0];
}

TEST(WindowSize, WindowedThenResolutionThenTheDefault) {
  Settings settings = default_settings();
  // The same settings object serves all four checks, so each one depends on the RESOLUTION
  // assigned last before it.
  settings.port.RESOLUTION = {1920, 1080};
  EXPECT_EQ(startup_window_size(settings, std::nullopt), ScreenSize(1920, 1080));
  EXPECT_EQ(startup_window_size(settings, std::pair<uint32_t, uint32_t>{800, 600}), ScreenSize(800, 600));
  // Both sides zero means no resolution was chosen, which leads to 1280 x 720.
  settings.port.RESOLUTION = {0, 0};
  EXPECT_EQ(startup_window_size(settings, std::nullopt), ScreenSize(1280, 720));
  settings.port.RESOLUTION = {0, 900};  // one non-zero side counts, taken as it stands
  EXPECT_EQ(startup_window_size(settings, std::nullopt), ScreenSize(0, 900));
}

}  // namespace
}  // namespace quorin
