/*
 * Feeds argument lists, given without a program name, to parse_command_line and checks both what
 * it refuses and what it stores. A refused list comes back as an empty result, so the larger tests
 * assert that there is a value before they read the options. Together the cases fix how many
 * values a flag takes, how numbers are read, what a repeated flag does, and when
 * suppresses_settings_write turns true. wants_console looks at the same arguments separately and
 * can disagree with the parser.
 */
#include "main/command_line.h"

#include <gtest/gtest.h>

namespace quorin {
namespace {

using Args = std::vector<std::string>;

TEST(CommandLine, UsageErrors) {
  // Asking for help is refused just like a mistake. The other lists have too few values, a
  // negative or unreadable number, a flag in the wrong case, or a value joined with '='. The last
  // one starts with two good flags: one unknown argument spoils the whole line.
  const Args bad[] = {
      {"-h"},
      {"--help"},
      {"stray"},
      {"--game"},
      {"--windowed"},
      {"--windowed", "800"},
      {"--pos", "10"},
      {"--pos", "10", "abc"},
      {"--pos", "1.5", "2"},
      {"--opt", "VIEW"},
      {"--snap", "a.png"},
      {"--snap", "a.png", "-1"},
      {"--shot", "a.png", "ten"},
      {"--GAME", "x"},
      {"--windowed=800x600"},
      {"--skip-videos", "--console", "-x"},
  };
  for (const auto& args : bad) {
    EXPECT_FALSE(parse_command_line(args).has_value()) << args.front() << " ...";
  }
}

struct WindowedCase {
  const char* text;
  uint32_t w, h;
};

TEST(CommandLine, WindowedSizes) {
  // Each side of the x falls back by itself, to 1024 or 768, and parsing still succeeds. 800x600x2
  // keeps 800, but its height does not read as a number and becomes 768. 0x0 is taken as it
  // stands.
  const WindowedCase cases[] = {
      {"800x600", 800, 600}, {"800x", 800, 768},      {"x600", 1024, 600},   {"800x600x2", 800, 768},
      {"0x0", 0, 0},         {"+640x+480", 640, 480}, {"abcx-1", 1024, 768}, {"x", 1024, 768},
  };
  for (const auto& c : cases) {
    const auto cl = parse_command_line({"--windowed", c.text});
    ASSERT_TRUE(cl.has_value()) << c.text;
    EXPECT_EQ(cl->options.window_size, (std::pair{c.w, c.h})) << c.text;
  }
}

TEST(CommandLine, ValuesAndRepeats) {
  // Repeats differ by flag: --opt and --snap add to their lists in order, while --shot, --game and
  // --input keep the last one given.
  const auto cl =
      parse_command_line({"--console", "--pos",  "-10",           "20",          "--opt",      "VIEW",
                          "FULL",      "--opt",  "VOLUME",        "3",           "--snap",     "a.png",
                          "10",        "--snap", "b.png",         "+20",         "--shot",     "x.png",
                          "5",         "--shot", "c.png",         "30",          "--game",     "/a",
                          "--game",    "/b",     "--input",       "1:click:1,1", "--input",    "2:key:Space;3:move:4,5",
                          "--exec",    "x=1",    "--skip-videos", "--console",   "--windowed", "640x480"});
  ASSERT_TRUE(cl.has_value());
  const LaunchOptions& o = cl->options;
  EXPECT_TRUE(cl->console);
  EXPECT_EQ(o.window_pos, (std::pair{-10, 20}));
  EXPECT_EQ(o.port_overrides, (std::vector<std::pair<std::string, std::string>>{{"VIEW", "FULL"}, {"VOLUME", "3"}}));
  EXPECT_EQ(o.snaps, (std::vector<SnapRequest>{{10, "a.png"}, {20, "b.png"}}));
  EXPECT_EQ(o.shot, (SnapRequest{30, "c.png"}));
  EXPECT_EQ(cl->game_folder, "/b");
  ASSERT_EQ(o.input_events.size(), 2u);
  // Frame 2 in first place shows that the second --input replaced the event at frame 1 instead of
  // joining it.
  EXPECT_EQ(o.input_events[0].frame, 2u);
  EXPECT_EQ(o.exec_lua, "x=1");
  EXPECT_TRUE(o.skip_videos);
  EXPECT_EQ(o.window_size, (std::pair{640u, 480u}));
  EXPECT_TRUE(o.suppresses_settings_write());
}

TEST(CommandLine, ValuesAreTakenUnchangedEvenWithDashes) {
  // A flag that needs a value takes the next argument whatever it looks like, so --help here
  // neither shows help nor causes a refusal.
  const auto cl = parse_command_line({"--script", "--help", "--exec", "--console"});
  ASSERT_TRUE(cl.has_value());
  EXPECT_EQ(cl->options.script_override, "--help");
  EXPECT_EQ(cl->options.exec_lua, "--console");
  EXPECT_FALSE(cl->console);  // consumed as a value, but the console pass still sees it
  EXPECT_TRUE(wants_console({"--script", "--help", "--exec", "--console"}));
}

TEST(CommandLine, EmptyAndSettingsWriteBack) {
  const auto none = parse_command_line({});
  ASSERT_TRUE(none.has_value());
  EXPECT_FALSE(none->game_folder.has_value());
  EXPECT_FALSE(none->options.suppresses_settings_write());
  // A snap alone keeps the write-back; an input list, an --opt or a shot stops it.
  EXPECT_FALSE(parse_command_line({"--snap", "a.png", "3"})->options.suppresses_settings_write());
  EXPECT_TRUE(parse_command_line({"--opt", "X", "Y"})->options.suppresses_settings_write());
  EXPECT_TRUE(parse_command_line({"--shot", "a.png", "3"})->options.suppresses_settings_write());
  EXPECT_TRUE(parse_command_line({"--input", "1:key:H"})->options.suppresses_settings_write());
  // Items that do not parse leave an empty list, which does not count.
  EXPECT_FALSE(parse_command_line({"--input", "bad"})->options.suppresses_settings_write());
}

}  // namespace
}  // namespace quorin
