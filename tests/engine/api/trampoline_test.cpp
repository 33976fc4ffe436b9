// The qr closures on a real engine: argument reading, the one result, failures and ownership.
#include "engine/engine_fixture.h"

#include "engine/api/api_table.h"

#include <climits>

namespace quorin {
namespace {

using TrampolineTest = EngineTest;

// Fractions round to the nearest integer and halves to the even one: 62.5 gives 62 and 63.5 gives
// 64. Values beyond 32 bits stop at INT_MAX or INT_MIN, and NaN gives 0. Text must be a plain
// decimal number, with spaces around it allowed; '0x10' gives 0 although Lua itself would read it
// as 16. The setting's key is read the same way, so 1016.4 still means 1016.
TEST_F(TrampolineTest, NumbersAreReadAsScriptIntegers) {
  struct Case {
    const char* call;
    int32_t cam_speed;
  };
  const std::vector<Case> cases = {
      {"qrSet(1016, 60)", 60},        {"qrSet(1016, '  60 ')", 60},    {"qrSet(1016)", 0},
      {"qrSet(1016, nil)", 0},        {"qrSet(1016, true)", 0},        {"qrSet(1016, {})", 0},
      {"qrSet(1016, 1e10)", INT_MAX}, {"qrSet(1016, -1e10)", INT_MIN}, {"qrSet(1016, 62.5)", 62},
      {"qrSet(1016, 63.5)", 64},      {"qrSet(1016, 0/0)", 0},         {"qrSet(1016, '0x10')", 0},
      {"qrSet(1016, '12px')", 0},     {"qrSet('1016', 61)", 61},       {"qrSet(1016.4, 61, 'extra', {})", 61},
  };
  for (const Case& c : cases) {
    // No case expects 7, so a call that leaves the setting untouched fails.
    engine().settings.CAM_SPEED = 7;
    run(c.call);
    EXPECT_EQ(engine().settings.CAM_SPEED, c.cam_speed) << c.call;
  }
}

// '\\233' reaches Lua as the escape for the single byte 0xE9, which is stored as the two UTF-8
// bytes C3 A9. Numbers become plain digits without an exponent or a trailing ".0".
TEST_F(TrampolineTest, TextsAreReadAsLatin1OrAsNumberText) {
  struct Case {
    const char* call;
    const char* language;  // UTF-8
  };
  const std::vector<Case> cases = {
      {"qrSet(1038, 'de')", "de"},
      {"qrSet(1038, 7)", "7"},
      {"qrSet(1038, 3.0)", "3"},
      {"qrSet(1038, 0.5)", "0.5"},
      {"qrSet(1038, 1e20)", "100000000000000000000"},
      {"qrSet(1038)", ""},
      {"qrSet(1038, nil)", ""},
      {"qrSet(1038, '\\233')", "\xC3\xA9"},
  };
  for (const Case& c : cases) {
    engine().settings.LANGUAGE = "xx";
    run(c.call);
    EXPECT_EQ(engine().settings.LANGUAGE, c.language) << c.call;
  }
}

TEST_F(TrampolineTest, TextResultsReachLuaAsLatin1) {
  run("qrSet(1038, '\\233t\\233')");
  EXPECT_EQ(bytes("qrGet(1038)"), "\xE9t\xE9");
  engine().settings.LANGUAGE = "a\xC4\x89z";  // U+0109 has no Latin-1 byte
  EXPECT_EQ(bytes("qrGet(1038)"), "a?z");
}

// One engine takes the calls in table order, so each handler also has to cope with what the
// earlier ones left behind.
TEST_F(TrampolineTest, EveryFunctionReturnsExactlyOneValue) {
  // The ones that wait or end the run are left out.
  const std::vector<std::string_view> skipped = {"qrRun",    "qrSleep",    "qrTerminate", "qrCutscene",
                                                 "qrLookAt", "qrScriptGo", "qrChoiceGo"};
  for (const ApiEntry& entry : API_TABLE) {
    if (std::find(skipped.begin(), skipped.end(), entry.name) != skipped.end()) continue;
    const std::string name(entry.name);
    EXPECT_EQ(number("select('#', " + name + "())"), 1) << name;
    EXPECT_EQ(number(name + "(1, 'x', 2, 'y')"), 0) << name;
  }
  EXPECT_EQ(bytes("qrGet(1038)"), "en");
}

TEST_F(TrampolineTest, AFailingHandlerLogsItsLineAndReturnsZero) {
  testing::LogCapture log;
  EXPECT_EQ(number("qrOnHover(21)"), 0);
  EXPECT_EQ(engine_lines(log, "ERROR"), std::vector<std::string>{"qrOnHover: type 2003 not bound"});
}

// The fixture's pointer must be the sole owner. A closure holding a shared_ptr would raise the
// count and keep the engine alive after the reset.
TEST_F(TrampolineTest, ClosuresDoNotKeepTheEngineAlive) {
  EXPECT_EQ(engine_.use_count(), 1);
  std::weak_ptr<Engine> weak = engine_;
  engine_.reset();
  EXPECT_TRUE(weak.expired());
}

TEST_F(TrampolineTest, ScriptsMayReplaceAQrFunction) {
  run("qrGet = function() return 'mine' end");
  EXPECT_EQ(bytes("qrGet(1038)"), "mine");
}

TEST_F(TrampolineTest, StartupSetsTheMixerVolumes) {
  LaunchOptions options;
  options.port_overrides = {{"VOLUME", "10"}, {"VOLUME_MUSIC", "5"}, {"VOLUME_FX", "10"}, {"VOLUME_VOICE", "0"}};
  start(std::move(options));
  auto& shared = engine_mixer(engine());
  // Held until the end of the test, so that the volumes are read under the mixer's own mutex.
  std::lock_guard lock(shared.mutex);
  EXPECT_FLOAT_EQ(shared.mixer.master_volume, 1.0f);
  for (size_t ch = 0; ch < audio::CHANNEL_COUNT; ++ch) {
    // The settings run from 0 to 10 and are divided by ten: music at 5 gives 0.5 on channels 1 to
    // 7, voice at 0 silences channel 13, and the remaining channels stay at 1.
    const float expected = ch >= 1 && ch <= 7 ? 0.5f : ch == 13 ? 0.0f : 1.0f;
    EXPECT_FLOAT_EQ(shared.mixer.group_volume[ch], expected) << ch;
  }
}

}  // namespace
}  // namespace quorin
