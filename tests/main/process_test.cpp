// The real program, run as a player or a script would run it.
#include "main/usage.h"

#include "support/process.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace quorin {
namespace {

using testing::ProcessOptions;
using testing::quorin_run_path;
using testing::run_process;

// Points the working folder, home and data home of the child at the temporary directory, so the
// user's own game folder or settings cannot affect a run. The tests compare stderr as plain text,
// which styled log lines would break.
ProcessOptions isolated(const testing::TempDir& dir) {
  ProcessOptions o;
  o.cwd = dir.path().string();
  o.env["HOME"] = dir.path().string();
  o.env["XDG_DATA_HOME"] = (dir / "data").string();
  o.env["DISPLAY"] = std::nullopt;
  o.env["WAYLAND_DISPLAY"] = std::nullopt;
  o.env["QUORIN_LOG_STYLE"] = "never";
  return o;
}

TEST(Program, HelpAndUsageErrorsPrintExactlyTheUsage) {
  testing::TempDir dir;
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--help"}, {"-h"}, {"--windowed", "800"}, {"--pos", "10"}, {"--snap", "a.png", "-1"}, {"bogus"}}) {
    std::vector<std::string> argv = {quorin_run_path()};
    argv.insert(argv.end(), args.begin(), args.end());
    const auto r = run_process(argv, isolated(dir));
    EXPECT_EQ(r.exit_code, 2) << args.front();
    // The whole of stderr must equal the usage text, so one extra log line fails this. Help is
    // treated the same way as an error, with exit code 2 and nothing on stdout.
    EXPECT_EQ(r.err, USAGE_TEXT) << args.front();
    EXPECT_EQ(r.out, "");
  }
  // Adding or removing a line of the usage text means changing this number too.
  EXPECT_EQ(std::count(USAGE_TEXT.begin(), USAGE_TEXT.end(), '\n'), 14);
}

TEST(Program, NoGameFolderIsFatal) {
  testing::TempDir dir;
  // The temporary directory holds no script, so the search finds nothing. This failure exits with
  // 1, which keeps it apart from the 2 of a usage error.
  const auto r = run_process({quorin_run_path()}, isolated(dir));
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.err.find("Morvaneth game folder not found; pass --game <dir>\n"), std::string::npos) << r.err;
}

TEST(Program, WithoutADisplayStartUpFailsUnlessAHeadlessDriverIsNamed) {
  // A console with a DRM device could show the game through KMSDRM, which is a display.
  if (std::filesystem::exists("/dev/dri")) GTEST_SKIP() << "this machine has a DRM device";
  testing::TempDir dir;
  // With a script in place the run gets past the search for the game folder and fails later, at
  // the window.
  dir.write("quorin.qr", "qrTerminate()\n");
  ProcessOptions o = isolated(dir);
  o.env["SDL_VIDEODRIVER"] = std::nullopt;
  o.env["SDL_AUDIODRIVER"] = "dummy";
  const auto r = run_process({quorin_run_path(), "--windowed", "320x240"}, o);
  EXPECT_EQ(r.exit_code, 1) << r.err;
  EXPECT_NE(r.err.find("startup failed: window was not created\n"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("GPU: "), std::string::npos) << r.err;
}

TEST(Program, FolderWithOnlyTheEngineScriptIsTheGameFolder) {
  testing::TempDir dir;
  // The script holds just a comment, yet the run must end by itself with exit code 0.
  dir.write("quorin.qr", "-- engine script\n");
  ProcessOptions o = isolated(dir);
  // No display here, but a driver named by SDL_VIDEODRIVER is used: offscreen still gives a GL context.
  o.env["SDL_VIDEODRIVER"] = "offscreen";
  o.env["SDL_AUDIODRIVER"] = "dummy";
  const auto r = run_process({quorin_run_path(), "--windowed", "320x240"}, o);
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_NE(r.err.find("Loading script '" + (dir / "quorin.qr").string() + "'..."), std::string::npos) << r.err;
}

}  // namespace
}  // namespace quorin
