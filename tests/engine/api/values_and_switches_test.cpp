// qrGet, qrSet, qrEnable, qrDisable and the inline functions, on a live engine without a display.
#include "engine/engine_fixture.h"

namespace quorin {
namespace {

using ValuesTest = EngineTest;

TEST_F(ValuesTest, SetWritesSettingsWithTheSpeedAndQualitySteps) {
  struct Case {
    // Holds the Lua source to run and doubles as the failure message, so a failing row can be told
    // apart from its neighbours.
    const char* call;
    // A pointer to member lets one loop check different settings. It fits int32_t fields only,
    // which is why the float and string settings are checked separately after the loop.
    int32_t Settings::*field;
    int32_t expected;
  };
  // For the speed keys the codes 101, 102 and 103 become 25, 50 and 75, while other numbers such
  // as 60, 104 or -5 are stored as given. Key 1007 has its own scale: 101 becomes 0, 103 becomes
  // 2, and a plain 3 stays 3.
  const std::vector<Case> cases = {
      {"qrSet(1016, 102)", &Settings::CAM_SPEED, 50},   {"qrSet(1016, 60)", &Settings::CAM_SPEED, 60},
      {"qrSet(1016, 104)", &Settings::CAM_SPEED, 104},  {"qrSet(1016, -5)", &Settings::CAM_SPEED, -5},
      {"qrSet(1017, 103)", &Settings::TXT_SPEED, 75},   {"qrSet(1018, 101)", &Settings::fade_speed, 25},
      {"qrSet(1019, 102)", &Settings::cloud_speed, 50}, {"qrSet(1007, 103)", &Settings::QUALITY, 2},
      {"qrSet(1007, 101)", &Settings::QUALITY, 0},      {"qrSet(1007, 3)", &Settings::QUALITY, 3},
      {"qrSet(1000, 800)", &Settings::WIDTH, 800},      {"qrSet(1001, 600)", &Settings::HEIGHT, 600},
  };
  // The engine is not restarted between rows. Rows for the same key expect different values one
  // after the other, so a call that did nothing would leave the previous value behind and fail.
  for (const Case& c : cases) {
    run(c.call);
    EXPECT_EQ(engine().settings.*c.field, c.expected) << c.call;
  }
  // The fraction is dropped before the value is stored: 50.4 ends up as exactly 50.
  run("qrSet(1008, 50.4)");
  EXPECT_EQ(engine().settings.base_fov, 50.0f);
  // The backslash is escaped twice, once for C++ and once for Lua, so the script's string is the
  // letter p and a single backslash.
  run("qrSet(1014, 'p\\\\') qrSet(1015, 'other.res') qrSet(1028, 'logo.tga')");
  EXPECT_EQ(engine().settings.PATH, "p\\");
  EXPECT_EQ(engine().settings.RESOURCE, "other.res");
  EXPECT_EQ(engine().settings.logo_file, "logo.tga");
}

TEST_F(ValuesTest, GetReadsSettingsAndTheCurrentPlace) {
  run("qrSet(1017, 103) qrSet(1018, 101)");
  // Reading gives back the stored step, 75, and not the code 103 that was passed in.
  EXPECT_EQ(number("qrGet(1017)"), 75);
  EXPECT_EQ(number("qrGet(1018)"), 25);
  EXPECT_EQ(number("qrGet(9999)"), 0);
  // With no room created yet, both place keys give an empty string and raise no script error.
  EXPECT_EQ(bytes("qrGet(2000)"), "");
  EXPECT_EQ(bytes("qrGet(2001)"), "");
  run("qrCreate(2000, 'r1') qrBegin(2000) qrCreate(2001, 'n1') qrBegin(2001) qrEnd(2001) qrEnd(2000)");
  EXPECT_EQ(bytes("qrGet(2000)"), "r1");
  EXPECT_EQ(bytes("qrGet(2001)"), "");  // no current node yet
  // Index 1 is the room created above. Its cur_node is written directly because creating and
  // closing a node does not select it.
  world().rooms.at(1).cur_node = 1;
  EXPECT_EQ(bytes("qrGet(2001)"), "n1");
  // An index past the end must read as an empty name, not reach outside the node list.
  world().rooms.at(1).cur_node = 999;
  EXPECT_EQ(bytes("qrGet(2001)"), "");
  // The node is looked up through the current room, so a bad room index empties both answers.
  world().current_room = 999;
  EXPECT_EQ(bytes("qrGet(2000)"), "");
  EXPECT_EQ(bytes("qrGet(2001)"), "");
}

TEST_F(ValuesTest, UnknownSetKeysAreSilent) {
  // This has to be a copy. A reference would follow the live settings, and the comparison at the
  // end could not fail.
  const Settings before = engine().settings;
  testing::LogCapture log;
  run("qrSet(9999, 'x') qrSet(1002, 5)");
  EXPECT_TRUE(engine_lines(log, "ERROR").empty());
  EXPECT_TRUE(engine_lines(log, "DEBUG").empty());
  EXPECT_EQ(format_game_options(engine().settings), format_game_options(before));
}

TEST_F(ValuesTest, EnableAndDisableTurnEverySwitch) {
  Settings& s = engine().settings;
  // The pointers aim into the live engine's settings, so they hold only while that engine exists.
  // The fx keys run in step with the array: 1030 is fx[0], 1031 is fx[1] and 1037 is fx[7].
  const std::vector<std::pair<int, bool*>> switches = {
      {25, &s.wait_cursor},     {1010, &s.LOG},      {1012, &s.FULLSCREEN},   {1013, &s.game_archive},
      {1025, &s.show_hotspots}, {1026, &s.SURROUND}, {1027, &s.menu_defined}, {1029, &s.HINTS},
      {1040, &s.DEBUG},         {1030, &s.fx[0]},    {1031, &s.fx[1]},        {1037, &s.fx[7]},
  };
  for (const auto& [key, flag] : switches) {
    // Checking both directions makes the starting value irrelevant: whichever state the flag had,
    // one of the two calls must change it.
    run("qrEnable(" + std::to_string(key) + ")");
    EXPECT_TRUE(*flag) << key;
    run("qrDisable(" + std::to_string(key) + ")");
    EXPECT_FALSE(*flag) << key;
  }
  run("qrEnable(1029)");
  EXPECT_EQ(number("qrGet(1029)"), 1);
  run("qrDisable(1029)");
  EXPECT_EQ(number("qrGet(1029)"), 0);
}

TEST_F(ValuesTest, UnknownSwitchesAndAMissingSpotAreReported) {
  testing::LogCapture log;
  run("qrEnable(1011) qrDisable(2003)");
  // Comparing the whole list also proves that nothing else was logged at this level. An unknown
  // key is a DEBUG line, while a known type with nothing bound is an ERROR.
  EXPECT_EQ(engine_lines(log, "DEBUG"), std::vector<std::string>{"qrEnable: unknown key 1011"});
  EXPECT_EQ(engine_lines(log, "ERROR"), std::vector<std::string>{"qrEnable: type 2003 not bound"});

  run("qrCreate(2003, 's')");
  // Set by hand so that qrDisable has something to turn off, whatever state a new spot starts in.
  world().spots.at(1).enabled = true;
  run("qrDisable(2003)");
  EXPECT_FALSE(world().spots.at(1).enabled);
  run("qrEnable(2003)");
  EXPECT_TRUE(world().spots.at(1).enabled);
}

TEST_F(ValuesTest, FlagFunctions) {
  EngineFlags& flags = engine().engine_flags;
  run("qrLock()");
  EXPECT_TRUE(flags.input_locked);
  run("qrUnlock()");
  EXPECT_FALSE(flags.input_locked);
  run("qrStill()");
  EXPECT_FALSE(flags.motion_enabled);
  run("qrMotion()");
  EXPECT_TRUE(flags.motion_enabled);
  run("qrMenuSetSaveFunc()");
  EXPECT_TRUE(engine().menu_state.save_label_func);
}

TEST_F(ValuesTest, WaitAndGoFollowTheWaitCursorSwitch) {
  run("qrDisable(25) qrWait()");
  // With switch 25 off, qrWait changes neither the waiting flag nor the cursor.
  EXPECT_FALSE(engine().engine_flags.waiting);
  EXPECT_EQ(engine().cursor_code, CURSOR_DEFAULT);

  run("qrEnable(25) qrWait()");
  EXPECT_TRUE(engine().engine_flags.waiting);
  EXPECT_EQ(engine().cursor_code, CURSOR_WAIT);
  run("qrDisable(25) qrGo()");
  // The switch gates qrGo as well, so a wait begun while it was on outlasts a qrGo made while it
  // is off.
  EXPECT_TRUE(engine().engine_flags.waiting);

  world().held_item = 5;
  run("qrEnable(25) qrGo()");
  EXPECT_FALSE(engine().engine_flags.waiting);
  // The cursor after a wait depends on the held item: item 5 gives 69, and 0, no item, gives the
  // default.
  EXPECT_EQ(engine().cursor_code, 69u);
  world().held_item = 0;
  run("qrGo()");
  EXPECT_EQ(engine().cursor_code, CURSOR_DEFAULT);
}

TEST_F(ValuesTest, AmbienceKeys) {
  run("qrSetAmbience(1043, 2.5, 'ignored')");
  // Key 1043 writes the middle entry, with 2.5 cut to 2, and the extra string changes nothing. The
  // two 311 entries are the untouched starting values.
  EXPECT_EQ(engine().ambience_ids, (std::array<int32_t, 3>{311, 2, 311}));
  run("qrSetAmbience(1042, 309) qrSetAmbience(1044, 317) qrSetAmbience(1045, 1) qrSetAmbience(1041, 1)");
  // Keys 1042 and 1044 write the first and last entries. 1041 and 1045, just outside that range,
  // leave the array alone.
  EXPECT_EQ(engine().ambience_ids, (std::array<int32_t, 3>{309, 2, 317}));
}

TEST_F(ValuesTest, JournalAndSubtitleInlines) {
  run("qrJournalSet('j.tga', 'f.tga', 'o.ogg', 'p.ogg')");
  // A reference to the live state, so the checks further down see what later calls did.
  const JournalState& journal = engine().journal_state;
  EXPECT_EQ(journal.journal_picture, "j.tga");
  EXPECT_EQ(journal.journal_font, "f.tga");
  EXPECT_EQ(journal.open_sound, "o.ogg");
  EXPECT_EQ(journal.page_sound, "p.ogg");
  EXPECT_EQ(journal.close_sound, "");

  // Filled by hand so that qrJournalClear has something to undo in each field.
  engine().journal_state.lines = {"a", "b"};
  engine().journal_state.seen[5] = true;
  engine().journal_state.first_line = 76;
  run("qrJournalClear()");
  EXPECT_TRUE(journal.lines.empty());
  EXPECT_EQ(journal.first_line, 0u);
  // The flags are all reset but the vector keeps its full length, since ids are used as indexes
  // into it.
  EXPECT_EQ(journal.seen, std::vector<bool>(JOURNAL_ID_COUNT, false));

  // An id is added once; the text arrives as Latin-1 from the script.
  run("qrJournalAdd(7, 'The ledger \\233 is gone.') qrJournalAdd(7, 'again') qrJournalAdd(-3, 'zero')");
  EXPECT_FALSE(journal.lines.empty());
  EXPECT_TRUE(journal.seen[7]);
  // The negative id -3 was taken as id 0.
  EXPECT_TRUE(journal.seen[0]);
  const size_t lines_after = journal.lines.size();
  run("qrJournalAdd(7, 'once more')");
  EXPECT_EQ(journal.lines.size(), lines_after);

  SubtitleCues& cues = engine().subtitle_cues;
  cues.cues = {SubtitleCue{1.0f, 2.0f, "hello"}};
  cues.clock = Clock::now();
  cues.shown_index = 0;
  run("qrUnloadSubtitle()");
  EXPECT_TRUE(cues.cues.empty());
  EXPECT_FALSE(cues.clock.has_value());
  // Unloading drops the cues and their clock but leaves shown_index as it was.
  EXPECT_EQ(cues.shown_index, std::optional<size_t>(0));
}

}  // namespace
}  // namespace quorin
