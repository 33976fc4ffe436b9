// Keys, the animated turn, cutscenes and spoken scripts on a live engine: what the camera, the views,
// the mixer's channels and the log show afterwards.
#include "audio/channel_ops.h"
#include "base/file_io.h"
#include "engine/engine_fixture.h"
#include "engine/loop/frame_tick.h"
#include "engine/loop/input_handling.h"
#include "engine/loop/key_commands.h"
#include "engine/loop/pointer_routing.h"
#include "engine/loop/scripted_sequences.h"
#include "engine/sound/sound_handlers.h"
#include "support/bounded_wait.h"
#include "theora_writer/theora_writer.h"
#include "vorbis_writer/vorbis_writer.h"

#include <array>
#include <span>

namespace quorin {
namespace {

// Drives a live engine by direct calls such as key_down, route_mouse and look_at, by queued input
// and by Lua snippets, then reads back the state they leave. Turns, films and spoken scripts run
// their own frames inside one blocking call, so input meant for the middle of one has to be queued
// or scheduled before that call. Table cases share one engine, which is why the loops reset the
// state they are about to judge. CutsceneTest adds a short film to the base fixture. The clock
// guard and the Lua probe are plain functions that reach the engine through globals, set just
// before use.
class SequenceTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The base SetUp can come back without an engine, and the lines below would then use one that
    // is not there.
    if (!engine_) return;
    // Each reading moves a second on, so a timer comes due in the first frame of a sequence.
    use_fake_clock(std::chrono::seconds(1));
    // With the archive unmounted, the names in the scripts are left to the files a test writes
    // into dir_.
    engine().archive.unmount();
    // The starting view matters: edge clicks turn the camera only in the node view, and Escape
    // ends the game there.
    world().view_state = VIEW_NODE;
  }

  // ASSERT_TRUE returns from this helper only. A failed write marks the test as failed, but the
  // test body still goes on.
  void write(const std::string& name, std::span<const uint8_t> bytes) {
    const std::string_view view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    ASSERT_TRUE(write_file_atomically(dir_ / name, view).ok());
  }
  void write_tone(const std::string& name, double seconds) {
    write(name, vorbis_writer::vorbis_tone({.rate = 22050, .seconds = seconds, .amplitude = 0.2}));
  }
  // Queues the key for a later frame to pick up, where key_down acts at once. That is how a key
  // reaches a sequence that runs its own frames before it returns.
  void post_key(KeyCode key) { engine().platform.queue.push_back(InputRecord::make(INPUT_KEY_DOWN, key)); }
  audio::ChannelSnapshot channel(uint32_t ch) { return audio::channel_snapshot(engine_mixer(engine()), ch); }
};

// --- keys ---------------------------------------------------------------------------------------------

TEST_F(SequenceTest, CameraKeysStepBehindAShortCrossFade) {
  // keys are pressed in order from a fresh camera, whose yaw is pi; pitch is set by hand. The want
  // fields hold the camera after the last key.
  struct Case {
    const char* name;
    bool modern;
    std::vector<KeyCode> keys;
    float pitch;
    float want_yaw, want_pitch;
  };
  const float pi = 3.1415927f;
  // Modern Left and Right move the yaw by 1.57, so pi becomes 1.5715927 or 4.7115927, and Up takes
  // a level pitch to 1.25. With KEYS off the same keys do other things: Up turns by +1.57 and
  // keeps the pitch of 0.2, Right looks up, and Num6 does nothing.
  const Case cases[] = {
      {"modern Left", true, {KEY_LEFT}, 0, 1.5715927f, 0},
      {"modern Right", true, {KEY_RIGHT}, 0, 4.7115927f, 0},
      {"modern Up", true, {KEY_UP}, 0, pi, 1.25f},
      {"modern Up then Down", true, {KEY_UP, KEY_DOWN}, 0, pi, 0},
      {"modern Down twice from 0.5", true, {KEY_DOWN, KEY_DOWN}, 0.5f, pi, -1.25f},
      {"modern Num1", true, {numpad_key(1)}, 0, 1.5715927f, 0},
      {"ORIGINAL Up", false, {KEY_UP}, 0.2f, 4.7115927f, 0.2f},
      {"ORIGINAL Right", false, {KEY_RIGHT}, 0, pi, 1.25f},
      {"ORIGINAL Num4", false, {numpad_key(4)}, 0, 4.7115927f, 0},
      {"ORIGINAL Num6", false, {numpad_key(6)}, 0, pi, 0},
  };
  for (const Case& c : cases) {
    // KEYS picks between the two key layouts, so it has to be set before the first key of the
    // case.
    engine().settings.port.KEYS = c.modern;
    engine().camera = {};
    engine().camera.pitch = c.pitch;
    engine().fade_state = {};
    engine().engine_flags.input_locked = true;  // a qrLock: every step's capture ends it
    for (KeyCode key : c.keys) key_down(engine(), key);
    EXPECT_FLOAT_EQ(engine().camera.yaw, c.want_yaw) << c.name;
    EXPECT_FLOAT_EQ(engine().camera.pitch, c.want_pitch) << c.name;
    // The key count is needed for Up then Down, which ends where it began and yet has stepped
    // twice. Num6 in the other layout is the one case with no step.
    const bool stepped = c.want_yaw != pi || c.want_pitch != c.pitch || c.keys.size() > 1;
    EXPECT_EQ(engine().fade_state.fade_active, stepped) << c.name;
    // The short fade starts at 0.75, not at 0 as the full fade of a view change does. Without a
    // step the alpha means nothing here.
    if (stepped) {
      EXPECT_FLOAT_EQ(engine().fade_state.fade_alpha, 0.75f) << c.name;
    }
    // A key that does nothing must leave the lock standing, so Num6 ends with the input still
    // locked.
    EXPECT_EQ(engine().engine_flags.input_locked, !stepped) << c.name;
  }
}

// Sets a previous view, a held item and a cursor for it before each Escape, then checks that the
// item is dropped, the cursor is back at 19 and the view is right. The item is dropped even where
// the menu or the prompt keeps the view.
TEST_F(SequenceTest, EscapeBacksOutOfTheViewItCameIn) {
  write_tone("shut.ogg", 0.3);
  run("qrCreate(2004, 'map') qrTexture(2004, 'map.tga')");
  world().overlays.back().close_sound = "shut.ogg";
  // The overlay just created is the last one, so this binds the same overlay that was given the
  // close sound above.
  world().binds[type_index(TYPE_OVERLAY)] = world().overlays.size() - 1;
  // A room with one zoom open; Escape leaves as a right click does, so with the zoom closed it lands
  // in the node view.
  world().rooms.emplace_back();
  world().current_room = world().rooms.size() - 1;
  struct Case {
    ViewState view;
    bool zoom_open;
    ViewState want_view;
    bool full_fade;
  };
  // Leaving the inventory or an overlay lands in the zoom view if a zoom is open and in the node
  // view if not, both with a full fade. Menu and prompt stay as they are and start no fade.
  const Case cases[] = {
      {VIEW_INVENTORY, true, VIEW_ZOOM, true},  {VIEW_OVERLAY, true, VIEW_ZOOM, true},
      {VIEW_INVENTORY, false, VIEW_NODE, true}, {VIEW_OVERLAY, false, VIEW_NODE, true},
      {VIEW_MENU, true, VIEW_MENU, false},      {VIEW_PROMPT, true, VIEW_PROMPT, false},
  };
  for (const Case& c : cases) {
    // One entry stands for an open zoom and an empty stack for none.
    world().rooms.back().zoom_stack.assign(c.zoom_open ? 1 : 0, 1);
    world().view_state = c.view;
    // The previous view is the zoom view in every case, so the cases that land in the node view
    // prove that the zoom stack decides and not this field.
    world().prev_view_state = VIEW_ZOOM;
    world().held_item = 1;
    engine().cursor_code = 65;
    engine().fade_state = {};
    key_down(engine(), KEY_ESCAPE);
    EXPECT_EQ(world().view_state, c.want_view) << c.view;
    EXPECT_EQ(world().held_item, 0u) << c.view;
    EXPECT_EQ(engine().cursor_code, 19u) << c.view;
    EXPECT_EQ(engine().fade_state.fade_active, c.full_fade) << c.view;
    if (c.full_fade) {
      EXPECT_EQ(engine().fade_state.fade_alpha, 0.0f) << c.view;
    }
    EXPECT_FALSE(engine().engine_flags.quit_requested) << c.view;
  }
  EXPECT_EQ(channel(14).name, "shut.ogg");  // only the overlay has a close sound

  world().view_state = VIEW_NODE;
  key_down(engine(), KEY_ESCAPE);  // no menu takes Escape: the game ends
  EXPECT_TRUE(engine().engine_flags.quit_requested);
}

// The first three presses must leave no log line at all: a save under the menu, a save under an
// open prompt and a load with nothing to read. After that a broken file is put in the quick slot,
// and the load has to report it without changing the view.
TEST_F(SequenceTest, QuickSaveIsRefusedUnderTheMenuAndQuickLoadNeedsAFile) {
  testing::LogCapture log;
  world().view_state = VIEW_MENU;
  key_down(engine(), function_key(5));
  world().view_state = VIEW_NODE;
  engine().menu_state.prompt_open = true;
  key_down(engine(), function_key(5));
  key_down(engine(), function_key(7));  // no quick save on disk
  // The message after << is evaluated only when the check fails, that is when there is a line, so
  // lines()[0] is not read from an empty log.
  EXPECT_TRUE(log.lines().empty()) << log.lines()[0];

  const auto quick = engine().settings_folder / "quorin.011";
  // The JSON stops after its first key, so the file is found and opened but cannot be parsed.
  ASSERT_TRUE(write_file_atomically(quick, "{\"label\":").ok());
  world().view_state = VIEW_ZOOM;
  key_down(engine(), function_key(7));
  EXPECT_TRUE(log.contains_fragment("ERROR quorin::engine Could not load game: ")) << log.lines()[0];
  EXPECT_TRUE(log.contains("DEBUG quorin::engine feedback: Could not load the game"));
  // Refused before anything changed: no black screen, the prompt still up.
  EXPECT_EQ(world().view_state, VIEW_ZOOM);
  // The prompt was open during the last press too. It stops a quick save, but the load still got
  // as far as reading the file.
  EXPECT_TRUE(engine().menu_state.prompt_open);
}

TEST_F(SequenceTest, SlideshowEdgeClicksTurnOnlyInTheNodeView) {
  engine().settings.QUICKMODE = true;
  struct Case {
    const char* name;
    ViewState view;
    float x, y, pitch;
    float want_yaw, want_pitch;
  };
  const float pi = 3.1415927f;
  // The turn is 0.7855 to a side. A click at x 80 turns and one at x 100 does not, so the left
  // zone ends between them. Top raises a level pitch to 1.0 but leaves 1.2 alone, and bottom
  // brings 0.6 to level instead of going below it. At (80, 50) both zones match and only the pitch
  // changes.
  const Case cases[] = {
      {"left zone", VIEW_NODE, 80, 384, 0, pi - 0.7855f, 0},
      {"right zone", VIEW_NODE, 940, 384, 0, pi + 0.7855f, 0},
      {"between", VIEW_NODE, 100, 384, 0, pi, 0},
      {"top wins over a side", VIEW_NODE, 80, 50, 0, pi, 1.0f},
      {"top while looking up", VIEW_NODE, 512, 50, 1.2f, pi, 1.2f},
      {"bottom", VIEW_NODE, 512, 700, 0.6f, pi, 0.0f},
      {"zoom view", VIEW_ZOOM, 80, 384, 0, pi, 0},
  };
  for (const Case& c : cases) {
    world().view_state = c.view;
    engine().camera = {};
    engine().camera.pitch = c.pitch;
    engine().fade_state = {};
    engine().cursor_pos = {c.x, c.y};
    // The release alone is routed, with no press before it, so the turn hangs on the release.
    route_mouse(engine(), PointerEvent::LeftRelease);
    EXPECT_FLOAT_EQ(engine().camera.yaw, c.want_yaw) << c.name;
    EXPECT_FLOAT_EQ(engine().camera.pitch, c.want_pitch) << c.name;
    const bool turned = c.want_yaw != pi || c.want_pitch != c.pitch;
    // Both halves must hold for a turn and the pair must fail without one, so a full fade starting
    // at 0 would not pass as a turn.
    EXPECT_EQ(engine().fade_state.fade_active && engine().fade_state.fade_alpha == 0.75f, turned) << c.name;
  }
}

TEST_F(SequenceTest, SlideshowModeLeavesThePointerFreeForItsEdges) {
  engine().settings.ALT_CONTROL = true;
  // The order matters: the last pass leaves QUICKMODE on, and the click after the loop needs it.
  for (const bool quick : {false, true}) {
    engine().settings.QUICKMODE = quick;
    // The grab follows the settings only when a frame runs, so a tick is needed after each change.
    frame_tick(engine());
    EXPECT_EQ(engine().mouse_grabbed, !quick) << quick;
  }
  // The pointer reaches the left edge zone, and the click there turns the camera.
  engine().camera = {};
  // The cursor record comes first, so that the press and the release happen at (80, 384), inside
  // the left zone.
  const InputRecord click[] = {InputRecord::make(INPUT_CURSOR, 0, 80, 384), InputRecord::make(INPUT_PRESS, BUTTON_LEFT),
                               InputRecord::make(INPUT_RELEASE, BUTTON_LEFT)};
  handle_input_batch(engine(), click);
  EXPECT_FLOAT_EQ(engine().camera.yaw, 3.1415927f - 0.7855f);
}

// --- qrLookAt -----------------------------------------------------------------------------------------

TEST_F(SequenceTest, LookAtEndsExactlyOnItsTarget) {
  struct Case {
    int direction, mode;
    float yaw, pitch;
    float want_yaw, want_pitch;
  };
  // Direction 2 has two equal targets, 0 and 6.28, and takes the nearer: from 4.0 that is 6.28,
  // 2.28 away, and from 0.5 it is 0. Whole turns are dropped first, so 3.14 plus two turns needs
  // no yaw change, and -1.0 counts as about 5.28 on its way to 4.71. Direction 0, direction 7 and
  // mode 3 leave the camera alone.
  const Case cases[] = {
      {3, 1, 0.3f, 0.4f, 1.57f, 0},   {5, 1, 0, 0, 3.14f, 6.28f},
      {6, 1, 0, 0, 3.14f, -1.57f},    {7, 1, 0.3f, 0.4f, 0.3f, 0.4f},
      {1, 3, 0.3f, 0.4f, 0.3f, 0.4f}, {0, 2, 0.3f, 0.4f, 0.3f, 0.4f},
      {1, 2, 2.0f, 0, 3.14f, 0},      {2, 2, 4.0f, 0, 6.28f, 0},
      {2, 2, 0.5f, 0, 0, 0},          {6, 2, 3.14f + 6.2831855f * 2, 0.5f, 3.14f, -1.57f},
      {4, 2, -1.0f, 0, 4.71f, 0},
  };
  for (const Case& c : cases) {
    engine().camera.yaw = c.yaw;
    engine().camera.pitch = c.pitch;
    // The call returns only when the turn is over, so the camera can be read straight away.
    look_at(engine(), c.direction, c.mode);
    EXPECT_FLOAT_EQ(engine().camera.yaw, c.want_yaw) << c.direction << "," << c.mode << " from " << c.yaw;
    // The pitch has to match to the last bit, while the yaw check above allows a few units of
    // rounding.
    EXPECT_EQ(engine().camera.pitch, c.want_pitch) << c.direction << "," << c.mode << " from " << c.pitch;
  }
}

TEST_F(SequenceTest, TheAnimatedTurnHoldsThePointerAndRestoresTheLock) {
  // With an item in the inventory a right click would open it, unless the turn holds the pointer.
  world().items.emplace_back().name = "key";
  // An inventory with nothing in it holds a single 0, so the item comes after that entry.
  world().inventory = {0, world().items.size() - 1};
  for (bool locked_before : {false, true}) {
    // Set again for each pass, because the first turn ends on 3.14 and the second would have
    // nowhere to go.
    engine().camera.yaw = 2.0f;
    engine().engine_flags.input_locked = locked_before;
    const uint32_t next = engine().frame_counter + 1;
    // The right clicks fall on the first and third frames of the turn.
    engine().launch_options.input_events = {{next, ScriptedInputKind::RightClick, 0, 512, 384},
                                            {next + 2, ScriptedInputKind::RightClick, 0, 512, 384}};
    look_at(engine(), 1, 2);
    // Shows that the turn was still running when both clicks came. Otherwise the unchanged view
    // below would prove nothing.
    EXPECT_GT(engine().frame_counter, next + 2);
    EXPECT_EQ(world().view_state, VIEW_NODE);
    // The lock goes back to what it was and is not simply cleared, hence the pass that starts
    // locked.
    EXPECT_EQ(engine().engine_flags.input_locked, locked_before);
    EXPECT_EQ(engine().cursor_code, 19u);
    EXPECT_FALSE(engine().engine_flags.waiting);
  }
}

// --- qrCutscene ---------------------------------------------------------------------------------------

class CutsceneTest : public SequenceTest {
 protected:
  void SetUp() override {
    SequenceTest::SetUp();
    if (!engine_) return;
    const std::array<theora_writer::Rgb, 1> red = {{{200, 30, 30}}};
    clip_ = theora_writer::solid_colours({.frames = 8}, red);
    write("film.ogv", clip_);
    // Differs from the node view the tests start in, so a film that returned to the wrong field,
    // or a refused one that changed it, would show.
    world().prev_view_state = VIEW_ZOOM;
  }

  // Kept after SetUp because one test puts junk in front of these bytes and another writes them
  // again for a second engine.
  std::vector<uint8_t> clip_;
};

// Plays the same film twice, once as it is and once behind ten bytes of junk that include a near
// miss of the Ogg page mark: 'Ogg' followed by 0 instead of 'S'. The reader has to search on to
// the real first page without a warning.
TEST_F(CutsceneTest, PlaysToItsEndThenReturnsToTheViewBefore) {
  std::vector<uint8_t> junk = {'n', 'o', 't', ' ', 'O', 'g', 'g', 0, 1, 2};
  junk.insert(junk.end(), clip_.begin(), clip_.end());
  write("junk.ogv", junk);
  for (const char* file : {"film.ogv", "junk.ogv"}) {
    world().view_state = VIEW_NODE;
    // Emptied for each film, so that a filled slot can only come from the film just played.
    engine().renderer.frame.slots[26] = {};
    testing::LogCapture log;
    run(std::string("qrCutscene('") + file + "')");
    EXPECT_EQ(world().view_state, VIEW_NODE) << file;
    EXPECT_EQ(world().prev_view_state, VIEW_CUTSCENE) << file;
    EXPECT_FALSE(engine().video_player.has_value()) << file;
    EXPECT_TRUE(engine().renderer.frame.slots[26].filled) << file;  // its frames were shown
    EXPECT_EQ(engine().renderer.frame.slots[26].width, 64u) << file;
    EXPECT_TRUE(engine_lines(log, "WARN").empty()) << file;
  }
}

// A hang becomes a failure: past the bound the clock asks the engine to quit, which ends every loop.
Engine* guarded_engine = nullptr;
// Measured in real time, since the fake clock jumps ahead with its readings and cannot tell a hang
// from a normal run.
Clock::time_point guard_deadline;
bool guard_fired = false;

// Stands in for the engine's clock and still returns the fake time, so timers come due as in the
// other tests. A loop that goes on reading the clock passes through here and can be stopped.
Clock::time_point guarded_clock() {
  if (guarded_engine && std::chrono::steady_clock::now() > guard_deadline) {
    guarded_engine->engine_flags.quit_requested = true;
    guard_fired = true;
  }
  return FakeClock::read();
}

// The room's timer comes due while the first film runs, and its callback starts the second inside
// it. That one begins in the cutscene view, so going back only to the view before it would leave
// the game stuck there. Both flags are set after their calls, which shows that both returned.
TEST_F(CutsceneTest, AFilmStartedDuringAFilmEndsBothAndTheGameComesBack) {
  run("qrCreate(2000, 'room') qrBegin(2000) qrTimerCreate(1, 1, 'second_film') qrEnd(2000) "
      "function second_film() qrCutscene('film.ogv') second_done = true end");
  world().view_state = VIEW_NODE;
  guarded_engine = &engine();
  guard_deadline = std::chrono::steady_clock::now() + testing::HANG_BOUND;
  guard_fired = false;
  engine().clock.read_from(&guarded_clock);
  run("qrCutscene('film.ogv') first_done = true");
  // The engine keeps this clock until it is torn down, so the guard is switched off here and later
  // readings are plain fake time.
  guarded_engine = nullptr;
  EXPECT_FALSE(guard_fired);
  // tostring turns an unset flag into 'nil', so a missing one fails as a plain text difference and
  // not as a wrong type in bytes().
  EXPECT_EQ(bytes("tostring(second_done)"), "true");
  EXPECT_EQ(bytes("tostring(first_done)"), "true");
  EXPECT_EQ(world().view_state, VIEW_NODE);
  EXPECT_FALSE(engine().video_player.has_value());
}

TEST_F(CutsceneTest, EscapeEndsItAtOnceAndEmptiesTheZoomChannel) {
  write_tone("track.ogg", 5.0);
  run("qrFXPlayEx(14, 'track.ogg', 0, 0)");
  // Queued, not pressed: key_down would act before the film starts and, in the node view, end the
  // game.
  post_key(KEY_ESCAPE);
  const uint32_t before = engine().frame_counter;
  run("qrCutscene('film.ogv')");
  EXPECT_EQ(engine().frame_counter, before + 1);
  EXPECT_EQ(world().view_state, VIEW_NODE);
  EXPECT_FALSE(channel(14).loaded);
  EXPECT_FALSE(engine().video_player.has_value());
  EXPECT_TRUE(engine().fade_state.fade_active);
}

TEST_F(CutsceneTest, FilesThatCannotPlayAreReportedAndChangeNothing) {
  // A sound file under a film's name: the Ogg container is sound, but it holds only a Vorbis
  // stream. It gets past loading and fails with a different message from the two names that find
  // no file.
  write_tone("bad.ogv", 0.2);
  testing::LogCapture log;
  run("qrCutscene('missing.ogv') qrCutscene('') qrCutscene('bad.ogv')");
  EXPECT_EQ(engine_lines(log, "WARN"),
            (std::vector<std::string>{"Load: file missing.ogv not loaded", "Load: file  not loaded",
                                      "bad.ogv: no Theora stream"}));
  EXPECT_EQ(world().view_state, VIEW_NODE);
  // A film that plays leaves VIEW_CUTSCENE here, so the old value shows that none of the three got
  // as far as changing the view.
  EXPECT_EQ(world().prev_view_state, VIEW_ZOOM);
}

TEST_F(CutsceneTest, SkipVideosNeverStartsIt) {
  LaunchOptions options;
  options.skip_videos = true;
  // The option is read from the launch options, so this test starts an engine of its own and
  // repeats the parts of SetUp it needs.
  start(std::move(options));
  engine().archive.unmount();
  write("film.ogv", clip_);
  world().view_state = VIEW_NODE;
  testing::LogCapture log;
  const uint32_t before = engine().frame_counter;
  run("qrCutscene('film.ogv')");
  EXPECT_TRUE(log.lines().empty());
  // Not even one frame ran, so the call returned before its loop.
  EXPECT_EQ(engine().frame_counter, before);
  EXPECT_EQ(world().view_state, VIEW_NODE);
}

// --- qrScriptGo ---------------------------------------------------------------------------------------

Engine* probe_engine = nullptr;
std::vector<float> probed_music;

// Called from Lua by the room's timer while the script is speaking. It notes the music's actual
// level at that moment and hands nothing back to Lua.
int probe_music(lua_State*) {
  probed_music.push_back(audio::channel_snapshot(engine_mixer(*probe_engine), 1).volume);
  return 0;
}

// The four lines cover a voice with text, a text added with 1, a text without a voice and a voice
// without text. The timer probes the music while they run, and the level must be back afterwards.
TEST_F(SequenceTest, ScriptLinesSpeakInTurnWithTheMusicDucked) {
  for (const char* name : {"v1.ogg", "v2.ogg", "v3.ogg"}) write_tone(name, 0.4);
  write_tone("music.ogg", 10.0);
  run("qrFXPlayEx(1, 'music.ogg', 0, 1)");
  audio::set_sound_volume(engine_mixer(engine()), 1, 0.8f);
  // Read back from the mixer instead of assuming 0.8; the ducked and the restored level are both
  // judged against it.
  const float music = channel(1).target_volume;
  probe_engine = &engine();
  probed_music.clear();
  lua_register(L, "probe_music", probe_music);
  run("qrCreate(2000, 'hall') qrBegin(2000) qrTimerCreate(1, 1, 'probe_music') qrEnd(2000)"
      " qrCreate(2006, 'talk') qrScriptAdd('v1.ogg', 'one', 0) qrScriptAdd('v2.ogg', 'two', 1)"
      " qrScriptAdd('', 'three', 0) qrScriptAdd('v3.ogg', '', 0)");
  world().current_room = world().rooms.size() - 1;
  // With HINTS off the line added with 1 shows no text, so 'two' is absent from the expected list
  // while 'one' and 'three' are there.
  engine().settings.HINTS = false;
  testing::LogCapture log;
  post_key(KEY_ESCAPE);  // skips the first line only
  run("qrScriptGo('talk')");
  std::vector<std::string> shown;
  for (const std::string& line : engine_lines(log, "DEBUG")) {
    if (line.starts_with("feedback: ")) shown.push_back(line);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"feedback: one", "feedback: three"}));
  EXPECT_EQ(channel(13).name, "v3.ogg");  // the last voice played to its end
  // Has to stop the test, because front() on an empty vector is undefined.
  ASSERT_FALSE(probed_music.empty());
  // While a line is spoken the music is lowered by a fixed 0.25, not by a share of its level.
  EXPECT_FLOAT_EQ(probed_music.front(), music - 0.25f);
  EXPECT_FLOAT_EQ(channel(1).target_volume, music);
  EXPECT_TRUE(engine().caption_state.lines.empty());

  testing::LogCapture errors;
  // An unknown name is logged and does not raise a Lua error, which run() would turn into a
  // failure.
  run("qrScriptGo('nope')");
  EXPECT_EQ(engine_lines(errors, "ERROR"),
            (std::vector<std::string>{"qrScriptGo: RetrieveID: ID not found for 'nope' (type 2006)"}));
}

}  // namespace
}  // namespace quorin
