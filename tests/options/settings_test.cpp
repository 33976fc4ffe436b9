/*
 * Checks how settings are read from text, written back and kept on disk. parse_settings works
 * through pairs of words and changes a Settings that already holds values; format_game_options
 * turns one into text with a fixed order of keys. load_settings and save_settings put file access
 * around these two. Bad input does not stop a load: defaults take its place and a warning may go
 * to the log, where LogCapture picks it up. Many checks compare the formatted text, since that
 * covers all the written keys at once.
 */
#include "options/settings.h"

#include "support/log_capture.h"
#include "support/temp_dir.h"

#include "base/file_io.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

namespace quorin {
namespace {

// The exact bytes of a default file: 21 settings, then the 20 port options, with one blank between
// key and value. The path is a dot and a single backslash. RESOURCE and DEBUG can be read from a
// file but are not written.
constexpr std::string_view DEFAULT_FILE =
    "SCRIPT QUORIN\nPATH .\\\nWIDTH 1024\nHEIGHT 768\nDEPTH 32\nQUALITY 3\nFULLSCREEN 1\nSURROUND 1\nLOG 0\n"
    "VSYNC 1\nSKY_DETAIL 2\nAUDIO_DEVICE 0\nBUFFER_SIZE 32768\nNUM_BUFFERS 4\nLANGUAGE en\nCAM_SPEED 50\n"
    "TXT_SPEED 50\nGAMMA 0\nHINTS 0\nALT_CONTROL 1\nQUICKMODE 0\nDISPLAY FULLSCREEN\nRESOLUTION 0x0\nVIEW WIDE\n"
    "ZOOM_SCALE ORIGINAL\nVIDEO_SCALE ORIGINAL\nFILTER BILINEAR\nKEYS MODERN\nMOUSE_SPEED 5\nINVERT_Y 0\n"
    "GAMEPAD 1\nHOTSPOT_KEY 1\nCLICK_SKIP 1\nAUTOSAVE 1\nLARGE_SUBTITLES 0\nSUBTITLE_BOX 0\nHISTORY 1\nVOLUME 10\n"
    "VOLUME_MUSIC 10\nVOLUME_FX 10\nVOLUME_VOICE 10\n";

// Parsing goes over the defaults, so a key that the text lacks keeps its default value.
Settings parsed(std::string_view text) {
  Settings s = default_settings();
  parse_settings(s, text);
  return s;
}

TEST(SettingsFile, DefaultsWriteTheFortyOneLines) {
  const std::string text = format_game_options(default_settings());
  EXPECT_EQ(text, DEFAULT_FILE);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 41);
}

TEST(SettingsFile, WrittenFileReadsBackEqual) {
  Settings s = default_settings();
  // SCRIPT is held in lower case and written in upper case; reading lowers it again, so the round
  // trip ends where it began.
  s.SCRIPT = "morvaneth";
  s.GAMMA = 2;
  s.HINTS = true;
  s.LANGUAGE = "de";
  s.port.DISPLAY = DISPLAY_EXCLUSIVE;
  s.port.RESOLUTION = {1920, 1080};
  s.port.VIEW = DisplayView::CLASSIC;
  s.port.ZOOM_SCALE = SCALE_STRETCH;
  s.port.FILTER = true;
  s.port.KEYS = false;
  s.port.VOLUME_FX = 3;
  s.port.HISTORY = false;
  const std::string text = format_game_options(s);
  EXPECT_NE(text.find("SCRIPT MORVANETH\n"), std::string::npos);
  // Formatting again after the read compares the written keys without needing an equality operator
  // on Settings. A key that is not written would go unnoticed here.
  EXPECT_EQ(format_game_options(parsed(text)), text);
}

TEST(SettingsFile, ReadingRules) {
  EXPECT_EQ(parsed("SCRIPT MORVANETH").SCRIPT, "morvaneth");
  EXPECT_EQ(parsed("GAMMA 7").GAMMA, 3);
  EXPECT_EQ(parsed("GAMMA -2").GAMMA, 0);
  // A bad value keeps what was there before, which is the 2 read just earlier and not the default
  // of 0.
  EXPECT_EQ(parsed("GAMMA 2 GAMMA abc").GAMMA, 2);

  // A bad value is used up, so the next key reads normally.
  const Settings width = parsed("WIDTH abc HEIGHT 600");
  EXPECT_EQ(width.WIDTH, 1024);
  EXPECT_EQ(width.HEIGHT, 600);

  // HINTS takes VSYNC as its (bad) value; "0" is then an unknown key with "TXT_SPEED" as value.
  const Settings shifted = parsed("HINTS VSYNC 0 TXT_SPEED CAM_SPEED 9");
  EXPECT_FALSE(shifted.HINTS);
  EXPECT_TRUE(shifted.VSYNC);
  EXPECT_EQ(shifted.TXT_SPEED, 50);
  EXPECT_EQ(shifted.CAM_SPEED, 9);

  // The last key has no value here. LANGUAGE then goes back to en even though fr was read before
  // it; PATH, RESOURCE and SCRIPT become empty; the numbers below keep what they had.
  EXPECT_EQ(parsed("LANGUAGE fr LANGUAGE").LANGUAGE, "en");
  EXPECT_EQ(parsed("PATH").PATH, "");
  EXPECT_EQ(parsed("RESOURCE").RESOURCE, "");
  EXPECT_EQ(parsed("SCRIPT").SCRIPT, "");
  EXPECT_EQ(parsed("CAM_SPEED").CAM_SPEED, 50);
  EXPECT_EQ(parsed("VOLUME").port.VOLUME, 10);
  EXPECT_TRUE(parsed("LOG 5").LOG);
  EXPECT_FALSE(parsed("VSYNC 0").VSYNC);
  EXPECT_TRUE(parsed("DEBUG 1").DEBUG);
  EXPECT_EQ(parsed("RESOURCE other.res").RESOURCE, "other.res");
  // Keys are case-sensitive; unknown pairs are dropped whole.
  EXPECT_EQ(parsed("width 5 WIDTH 6").WIDTH, 6);
}

// Values that would hide every caption or stop the camera for the whole game read as the default.
TEST(SettingsFile, ValuesThatMakeTheGameUnusableReadAsTheDefault) {
  // The speeds are the values expected after the read. 1 is the lowest one accepted, and the
  // largest 32-bit number passes unchanged. In the last row the later 25 wins, but the warning
  // about the earlier 0 has already been logged.
  const struct {
    const char* text;
    int32_t cam_speed;
    int32_t txt_speed;
    const char* warning;  // "" for none
  } cases[] = {
      {"TXT_SPEED 0", 50, 50, "TXT_SPEED 0 is below 1; using 50"},
      {"TXT_SPEED -20", 50, 50, "TXT_SPEED -20 is below 1; using 50"},
      {"CAM_SPEED 0", 50, 50, "CAM_SPEED 0 is below 1; using 50"},
      {"CAM_SPEED -2147483648", 50, 50, "CAM_SPEED -2147483648 is below 1; using 50"},
      {"CAM_SPEED 1 TXT_SPEED 1", 1, 1, ""},
      {"CAM_SPEED 75 TXT_SPEED 2147483647", 75, 2147483647, ""},
      {"TXT_SPEED 0 TXT_SPEED 25", 50, 25, "TXT_SPEED 0 is below 1; using 50"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // This must exist before the parse, because the warnings are logged during it. A new one for
    // each row keeps lines from carrying over.
    testing::LogCapture capture("warn");
    const Settings s = parsed(c.text);
    EXPECT_EQ(s.CAM_SPEED, c.cam_speed);
    EXPECT_EQ(s.TXT_SPEED, c.txt_speed);
    if (*c.warning) {
      EXPECT_EQ(capture.lines(), std::vector<std::string>{std::string("WARN quorin::engine settings: ") + c.warning});
    } else {
      // The message is evaluated only if the check fails, and then there is a first line for
      // front() to return.
      EXPECT_TRUE(capture.lines().empty()) << capture.lines().front();
    }
  }
}

TEST(SettingsFile, LineEndsAndByteOrderMark) {
  // The carriage return counts as white space, so it does not become part of the number or of the
  // word FULL.
  const Settings crlf = parsed("WIDTH 800\r\nHEIGHT 600\r\nVIEW FULL\r\n");
  EXPECT_EQ(crlf.WIDTH, 800);
  EXPECT_EQ(crlf.HEIGHT, 600);
  EXPECT_EQ(crlf.port.VIEW, DisplayView::FULL);
  // The mark is not white space: the first key becomes unknown and is lost with its value.
  const Settings bom = parsed("\xEF\xBB\xBFWIDTH 800\nHEIGHT 600\n");
  EXPECT_EQ(bom.WIDTH, 1024);
  EXPECT_EQ(bom.HEIGHT, 600);
}

TEST(SettingsFile, LoadGivesDefaultsForWhatItCannotRead) {
  testing::TempDir dir;
  EXPECT_EQ(format_game_options(load_settings(dir / "missing.cfg")), DEFAULT_FILE);
  // Invalid UTF-8 anywhere: the whole file is ignored.
  const auto latin1 = dir.write("latin1.cfg", "WIDTH 800\nPATH caf\xE9\n");
  EXPECT_EQ(load_settings(latin1).WIDTH, 1024);
  // The words pair up as the control bytes with zz, WIDTH with 640, and ;; with ###, which leaves
  // VOLUME without a value. One junk word fewer at the start would turn WIDTH into a value.
  const auto junk = dir.write("junk.cfg", "\x01\x02 zz WIDTH 640 ;; ### VOLUME");
  const Settings s = load_settings(junk);
  EXPECT_EQ(s.WIDTH, 640);
  EXPECT_EQ(s.port.VOLUME, 10);
}

TEST(SettingsFile, SaveCreatesFoldersAndReplacesTheFile) {
  testing::TempDir dir;
  // Neither of the two folders exists yet, so the first save has to create both. The second save
  // then meets an existing file.
  const auto path = dir / "deep/er/quorin.cfg";
  Settings s = default_settings();
  ASSERT_TRUE(save_settings(s, path).ok());
  s.WIDTH = 640;
  ASSERT_TRUE(save_settings(s, path).ok());
  EXPECT_EQ(load_settings(path).WIDTH, 640);
}

TEST(SettingsFile, FailedSaveKeepsTheOldFile) {
  testing::TempDir dir;
  // The target is a non-empty folder: the write cannot replace it, root or not.
  dir.write("quorin.cfg/keep", "x");
  EXPECT_FALSE(save_settings(default_settings(), dir / "quorin.cfg").ok());
  EXPECT_EQ(testing::read_text(dir / "quorin.cfg/keep"), "x");
  // The folder cannot be created because a file stands in its way.
  const auto old = dir.write("blocker", "old");
  EXPECT_FALSE(save_settings(default_settings(), dir / "blocker/quorin.cfg").ok());
  EXPECT_EQ(testing::read_text(old), "old");
}

TEST(SettingsFile, ValuesThatWouldNotReadBackAreWrittenAsDefaults) {
  testing::LogCapture capture("warn");
  Settings s = default_settings();
  // Written as it is, this would read back as PATH with C:\Program, and Files\Game would become a
  // key that takes the next word as its value, shifting the pairs after it. An empty value shifts
  // them in the same way.
  set_string_setting(s, 1014, "C:\\Program Files\\Game");  // blank inside
  set_string_setting(s, 1038, "");
  s.SCRIPT = "";
  // CAM_SPEED is written after the three replaced values, so reading 77 back shows that no pair
  // was shifted.
  s.CAM_SPEED = 77;
  const std::string text = format_game_options(s);
  EXPECT_NE(text.find("SCRIPT QUORIN\nPATH .\\\n"), std::string::npos);
  EXPECT_NE(text.find("LANGUAGE en\n"), std::string::npos);
  // The keys after them keep their values.
  EXPECT_EQ(parsed(text).CAM_SPEED, 77);
  // Formatting alone reports nothing; the warnings come with the write, once each.
  EXPECT_TRUE(capture.lines().empty());
  testing::TempDir dir;
  ASSERT_TRUE(save_settings(s, dir / "quorin.cfg").ok());
  EXPECT_EQ(testing::read_text(dir / "quorin.cfg"), text);
  // The warnings follow the order of the keys in the file, not the order in which the values were
  // set above.
  EXPECT_EQ(capture.lines(), (std::vector<std::string>{
                                 "WARN quorin::engine settings: SCRIPT value '' cannot be stored; writing 'QUORIN'",
                                 "WARN quorin::engine settings: PATH value 'C:\\Program Files\\Game' cannot be "
                                 "stored; writing '.\\'",
                                 "WARN quorin::engine settings: LANGUAGE value '' cannot be stored; writing 'en'",
                             }));
}

TEST(SettingsFile, AFileThatCannotBeTakenGivesTheDefaultsWithAWarning) {
  const struct {
    const char* what;
    void (*make)(const std::filesystem::path& path);
  } cases[] = {
      {"a FIFO (must not block start-up)", [](const auto& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }},
      {"a symlink to /dev/zero", [](const auto& path) { std::filesystem::create_symlink("/dev/zero", path); }},
      {"a folder", [](const auto& path) { std::filesystem::create_directory(path); }},
      {"a file over 1 MiB",
       [](const auto& path) {
         // One byte over the limit, at 1048577 bytes. The good first line shows that nothing is
         // taken from a file that is too long.
         std::string text = "WIDTH 640\n";
         text.resize((1u << 20) + 1, ' ');
         ASSERT_TRUE(write_file_atomically(path, text).ok());
       }},
  };
  for (const auto& c : cases) {
    testing::TempDir dir;
    const auto path = dir / "quorin.cfg";
    c.make(path);
    // Begins after make, so that only what load_settings logs is counted.
    testing::LogCapture capture("warn");
    EXPECT_EQ(format_game_options(load_settings(path)), DEFAULT_FILE) << c.what;
    ASSERT_EQ(capture.lines().size(), 1u) << c.what;
    // Just the start is compared, because the reason that follows differs from case to case.
    EXPECT_TRUE(capture.lines()[0].starts_with("WARN quorin::engine read " + path.string() + ": ")) << c.what;
  }
  testing::TempDir dir;
  testing::LogCapture capture("warn");
  load_settings(dir / "quorin.cfg");
  EXPECT_TRUE(capture.lines().empty()) << "a first run has no settings file, and that is no fault";
}

TEST(SettingsFile, StartUpRemovesTheTemporariesOfKilledWritesOnly) {
  testing::TempDir dir;
  // Besides ordinary files, these include a suffix of five characters instead of six, a number of
  // four digits instead of three, and a different base name.
  const std::vector<std::string> kept = {"quorin.cfg",           "quorin.003",
                                         "quorin.cfg.tmp-short", "quorin.1234.tmp-aB3xY9",
                                         "other.cfg.tmp-aB3xY9", "readme.txt"};
  for (const std::string& name : kept) dir.write(name, "x");
  for (const char* name :
       {"quorin.cfg.tmp-aB3xY9", "quorin.cfg.tmp-000000", "quorin.000.tmp-Zz9zZ9", "quorin.012.tmp-q1w2e3"}) {
    const auto path = dir.write(name, std::string(4096, 'k'));
    // Moves the last write time back six minutes, so these look like leftovers and not like a
    // write in progress.
    std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) - std::chrono::minutes(6));
  }
  remove_stale_settings_temporaries(dir.path());
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) left.push_back(entry.path().filename());
  // A directory iterator gives its entries in no particular order, so both lists are sorted before
  // they are compared.
  std::sort(left.begin(), left.end());
  std::vector<std::string> expected = kept;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(left, expected);
}

TEST(SettingsFile, StringSettingsByNumber) {
  Settings s = default_settings();
  set_string_setting(s, 1014, "data");
  set_string_setting(s, 1015, "other.res");
  set_string_setting(s, 1028, "logo2.tga");
  set_string_setting(s, 1038, "fr");
  // 1016 is not one of the string settings set above; the call must be ignored and leave CAM_SPEED
  // alone.
  set_string_setting(s, 1016, "ignored");
  EXPECT_EQ(s.PATH, "data");
  EXPECT_EQ(s.RESOURCE, "other.res");
  EXPECT_EQ(s.logo_file, "logo2.tga");
  EXPECT_EQ(s.LANGUAGE, "fr");
  EXPECT_EQ(s.CAM_SPEED, 50);
}

TEST(SettingsDir, FollowsTheDataHome) {
  const char* old_xdg = std::getenv("XDG_DATA_HOME");
  // The value is copied because the pointer from getenv may no longer be valid after setenv. Later
  // old_xdg is only compared with null, which tells an unset variable from an empty one.
  const std::string saved = old_xdg != nullptr ? old_xdg : "";
  setenv("XDG_DATA_HOME", "/tmp/xdg", 1);
  EXPECT_EQ(settings_dir(), std::filesystem::path("/tmp/xdg/quorin-run"));
  unsetenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] != '\0') {
    EXPECT_EQ(settings_dir(), std::filesystem::path(home) / ".local/share/quorin-run");
  }
  // If the variable was not set at the start, the unsetenv above has already restored that state.
  if (old_xdg != nullptr) setenv("XDG_DATA_HOME", saved.c_str(), 1);
}

}  // namespace
}  // namespace quorin
