// qrInit, the hooks, input records, the frame tick, waits and the autosave rule on a live engine
// whose clock the test drives.
#include "engine/api/script_startup.h"
#include "engine/api/test_hooks.h"
#include "engine/engine_fixture.h"
#include "engine/loop/frame_tick.h"
#include "engine/loop/input_handling.h"
#include "engine/loop/key_commands.h"
#include "engine/loop/main_loop.h"
#include "engine/loop/waiting.h"
#include "engine/saving/autosave.h"
#include "engine/saving/game_saves.h"
#include "engine/scene/render_frame.h"
#include "engine/scene/texture_loading.h"
#include "engine/state/screen_transitions.h"
#include "imgload/decode_image.h"
#include "render/frame_composer.h"

#include <chrono>
#include <cmath>
#include <filesystem>

namespace quorin {
namespace {

using namespace std::chrono_literals;

// Puts the engine that EngineTest starts onto a clock the tests move by hand: setting
// FakeClock::now jumps to a time, and a non-zero FakeClock::step lets time run while a wait is in
// progress. Each test then drives frame_tick, render_frame or a record handler directly and reads
// the engine's state back.
class LoopTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // A failed assertion in the base SetUp only returns from that function, so this one would
    // carry on and use an engine that does not exist.
    if (!engine_) return;
    use_fake_clock();
    // Starts the autosave interval on the fake time line, so that the rule subtracts two fake
    // times and not a fake one and a real one.
    engine().autosave_time = FakeClock::now;
    // Gives the test's Lua state the hooks that the scripts below call, such as __post and __view.
    ASSERT_TRUE(install_run_globals(L, engine_).ok());
  }

  // Empties the engine's queue and hands over what was in it. Tests use the result as the batch to
  // compare or handle, or drop it to discard what earlier calls queued.
  std::vector<InputRecord> take_queue() { return std::exchange(engine().platform.queue, {}); }
};

// --- qrInit -----------------------------------------------------------------------------------------

TEST_F(LoopTest, InitWithoutArchivesWarnsThenQuits) {
  testing::LogCapture log;
  run("qrInit()");
  EXPECT_TRUE(log.contains_fragment("WARN quorin::engine open " + (dir_ / "quorin.res").string())) << log.lines()[0];
  EXPECT_TRUE(log.contains_fragment("ERROR quorin::engine open " + (dir_ / "game.res").string()));
  EXPECT_TRUE(engine().engine_flags.quit_requested);
  EXPECT_TRUE(log.contains("DEBUG quorin::engine LoadTexture: texture font_def.tga not loaded"));
  EXPECT_FALSE(engine().renderer.frame.slots[24].filled);
  // No picture anywhere, yet the fade zoom's picture would still be black.
  load_texture(engine(), 27, "black.jpg");
  EXPECT_TRUE(engine().renderer.frame.slots[27].filled);
  EXPECT_EQ(engine().renderer.frame.slots[27].width, 16u);
}

// --- __post -----------------------------------------------------------------------------------------

TEST_F(LoopTest, PostQueuesRecordsInWindowPixels) {
  // A 1024 x 768 window maps interface units 1:1.
  struct Case {
    // The whole queue expected after the call, in order; an empty list means that the call must
    // queue nothing.
    const char* call;
    std::vector<InputRecord> records;
  };
  // Key numbers go through the virtual key table: 65 becomes code 19, and 27.9 loses its fraction
  // and becomes 114 as 27 does. An untabled, negative or absent number queues nothing. A click
  // moves the cursor before it presses, so the press lands at the given point. A nil coordinate
  // counts as 0, and names are matched with their case, so 'Click' is unknown.
  const Case cases[] = {
      {"__post('key', 65)", {InputRecord::make(INPUT_KEY_DOWN, 19)}},
      {"__post('key', 27.9)", {InputRecord::make(INPUT_KEY_DOWN, 114)}},
      {"__post('key', 66)", {}},
      {"__post('key', -65)", {}},
      {"__post('key')", {}},
      {"__post('click', 512, 384)",
       {InputRecord::make(INPUT_CURSOR, 0, 512, 384), InputRecord::make(INPUT_PRESS, 0),
        InputRecord::make(INPUT_RELEASE, 0)}},
      {"__post('rclick', 10, nil)",
       {InputRecord::make(INPUT_CURSOR, 0, 10, 0), InputRecord::make(INPUT_PRESS, 1),
        InputRecord::make(INPUT_RELEASE, 1)}},
      {"__post('move', 1.5, 2.5)", {InputRecord::make(INPUT_CURSOR, 0, 1.5f, 2.5f)}},
      {"__post('Click', 1, 1)", {}},
  };
  for (const Case& c : cases) {
    take_queue();
    run(c.call);
    EXPECT_EQ(take_queue(), c.records) << c.call;
  }
  // select('#') counts returned values, so this shows that __post returns none at all, not even
  // nil. The call still queues its key, which the next line throws away.
  EXPECT_EQ(number("select('#', __post('key', 65))"), 0);
  take_queue();
  // A table in place of the number raises a Lua error, and it must do so before anything is
  // queued, or half a post would reach the engine.
  run("ok, message = pcall(__post, 'key', {})");
  EXPECT_EQ(bytes("tostring(ok)"), "false");
  EXPECT_TRUE(take_queue().empty());
}

TEST_F(LoopTest, ViewReportsTheScreenAMenuPromptAndThePassThroughBlack) {
  engine().world.view_state = VIEW_JOURNAL;
  run("v, p, h = __view()");
  EXPECT_EQ(number("v"), VIEW_JOURNAL);
  EXPECT_EQ(bytes("tostring(p) .. tostring(h)"), "falsefalse");
  engine().menu_state.prompt_open = true;
  // Both flags read false above. With a prompt open and a Handover alive they read true, so a
  // script can tell these moments from plain play in the same view.
  const Handover handover(engine());
  run("v, p, h = __view()");
  EXPECT_EQ(bytes("tostring(p) .. tostring(h)"), "truetrue");
}

TEST_F(LoopTest, HooksDoNothingOnceTheEngineIsGone) {
  // The Lua state dies with the engine, so keep the hooks in a second state that outlives it.
  auto other = LuaState::create();
  ASSERT_TRUE(other.ok());
  ASSERT_TRUE(install_run_globals(other->get(), engine_).ok());
  // Destroys the engine together with the fixture's own Lua state, while the hooks in the second
  // state can still be called.
  engine_.reset();
  // luaL_dostring gives 0 when the chunk raised no error, so no hook may fail here. The assert
  // inside the chunk also demands that __view returns no values, where a live engine gives three.
  ASSERT_EQ(luaL_dostring(
                other->get(),
                "__post('key', 65) __snap('x.png') __dofile_qr('x.qr') assert(select('#', __view()) == 0) return 1"),
            0);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "x.png"));
}

// --- input records ----------------------------------------------------------------------------------

TEST_F(LoopTest, RecordHandling) {
  // The defaults describe a record that changes nothing: cursor, yaw and pitch equal the values
  // the loop sets before each case. A case therefore spells out only what its record should alter.
  struct Case {
    const char* name;
    InputRecord record;
    bool grabbed = false;
    uint32_t view = VIEW_NODE;
    bool invert_y = false;
    // Expected afterwards.
    CursorPos cursor{1, 1};
    float yaw = 3.0f, pitch = 0.5f, vel_yaw = 0, vel_pitch = 0;
    bool hotspot = false, history = false, quit = false;
  };
  // Motion feeds the velocities and leaves the angles alone, while a look adds to the angles at
  // once: yaw 3 + 0.25 = 3.25 and pitch 0.5 + 0.5 = 1. Pitch is held between -2 and 1.75, so 0.5 +
  // 5 ends at 1.75 and the inverted 0.5 - 5 at -2. Yaw has no such limit and reaches 13. INVERT_Y
  // turns the vertical part only.
  const Case cases[] = {
      {"cursor", InputRecord::make(INPUT_CURSOR, 0, 30, 40), false, VIEW_NODE, false, {30, 40}},
      {"cursor while grabbed", InputRecord::make(INPUT_CURSOR, 0, 30, 40), true},
      // MOUSE_SPEED 5 gives k = 1; the window's scale is 1.
      {"motion while grabbed",
       InputRecord::make(INPUT_MOTION, 0, 4, 6),
       true,
       VIEW_NODE,
       false,
       {1, 1},
       3.0f,
       0.5f,
       4,
       6},
      {"inverted motion", InputRecord::make(INPUT_MOTION, 0, 4, 6), true, VIEW_NODE, true, {1, 1}, 3.0f, 0.5f, 4, -6},
      {"motion without the grab", InputRecord::make(INPUT_MOTION, 0, 4, 6)},
      {"look", InputRecord::make(INPUT_LOOK, 0, 0.25f, 0.5f), false, VIEW_NODE, false, {1, 1}, 3.25f, 1.0f},
      {"look up to the limit", InputRecord::make(INPUT_LOOK, 0, 10, 5), false, VIEW_NODE, false, {1, 1}, 13.0f, 1.75f},
      {"look down to the limit", InputRecord::make(INPUT_LOOK, 0, 0, 5), false, VIEW_NODE, true, {1, 1}, 3.0f, -2.0f},
      {"look in the inventory", InputRecord::make(INPUT_LOOK, 0, 1, 1), false, VIEW_INVENTORY},
      {"tab", InputRecord::make(INPUT_KEY_DOWN, 63), false, VIEW_NODE, false, {1, 1}, 3, 0.5f, 0, 0, true},
      {"h", InputRecord::make(INPUT_KEY_DOWN, 26), false, VIEW_NODE, false, {1, 1}, 3, 0.5f, 0, 0, false, true},
      {"quit", InputRecord::make(INPUT_QUIT), false, VIEW_NODE, false, {1, 1}, 3, 0.5f, 0, 0, false, false, true},
  };
  for (const Case& c : cases) {
    Engine& e = engine();
    e.cursor_pos = {1, 1};
    // The cases share one engine, so this also clears the velocities that a motion case left
    // behind.
    e.camera = {};
    e.camera.yaw = 3.0f;
    e.camera.pitch = 0.5f;
    e.mouse_grabbed = c.grabbed;
    e.world.view_state = ViewState{c.view};
    e.settings.port.INVERT_Y = c.invert_y;
    e.hotspot_key_held = e.history_key_held = false;
    e.engine_flags.quit_requested = false;
    handle_input_record(e, c.record);
    EXPECT_EQ(e.cursor_pos.x, c.cursor.x) << c.name;
    EXPECT_EQ(e.cursor_pos.y, c.cursor.y) << c.name;
    EXPECT_FLOAT_EQ(e.camera.yaw, c.yaw) << c.name;
    EXPECT_FLOAT_EQ(e.camera.pitch, c.pitch) << c.name;
    EXPECT_FLOAT_EQ(e.camera.vel_yaw, c.vel_yaw) << c.name;
    EXPECT_FLOAT_EQ(e.camera.vel_pitch, c.vel_pitch) << c.name;
    EXPECT_EQ(e.hotspot_key_held, c.hotspot) << c.name;
    EXPECT_EQ(e.history_key_held, c.history) << c.name;
    EXPECT_EQ(e.engine_flags.quit_requested, c.quit) << c.name;
  }
}

// Both flags are levels and not toggles: a press sets one, a release clears it. With HOTSPOT_KEY
// off, pressing key 63 sets nothing.
TEST_F(LoopTest, HeldKeyFlagsFollowTheirOptions) {
  Engine& e = engine();
  e.settings.port.HOTSPOT_KEY = false;
  key_down(e, 63);
  EXPECT_FALSE(e.hotspot_key_held);
  e.settings.port.HOTSPOT_KEY = true;
  key_down(e, 63);
  key_down(e, 26);
  EXPECT_TRUE(e.hotspot_key_held && e.history_key_held);
  key_up(e, 63);
  key_up(e, 26);
  EXPECT_FALSE(e.hotspot_key_held || e.history_key_held);
}

TEST_F(LoopTest, AQuitDropsTheRestOfItsBatch) {
  Engine& e = engine();
  e.cursor_pos = {1, 1};
  // The first cursor record is applied, the quit is taken, and the second cursor record is
  // dropped, so x stays 5 and does not become 9.
  const InputRecord batch[] = {InputRecord::make(INPUT_CURSOR, 0, 5, 5), InputRecord::make(INPUT_QUIT),
                               InputRecord::make(INPUT_CURSOR, 0, 9, 9)};
  handle_input_batch(e, batch);
  EXPECT_TRUE(e.engine_flags.quit_requested);
  EXPECT_EQ(e.cursor_pos.x, 5);
}

TEST_F(LoopTest, ResizeAdoptsTheNewTarget) {
  handle_input_record(engine(), InputRecord::resize(800, 600));
  EXPECT_EQ(engine().renderer.frame.target_size, (gfx::Vec2{800, 600}));
  // One zero side is enough for the record to be ignored. The last usable size stays, so nothing
  // later has to scale to an empty target.
  handle_input_record(engine(), InputRecord::resize(0, 600));  // minimised
  EXPECT_EQ(engine().renderer.frame.target_size, (gfx::Vec2{800, 600}));
}

// --- the frame tick ---------------------------------------------------------------------------------

TEST_F(LoopTest, TimersTickOncePerWholeSecondWithoutCatchingUp) {
  // A timer that has fired is disabled, so tick creates it again to get another turn. It also
  // creates an object of type 2001, which moves the node bind away and lets the test see whether
  // the frame tick puts it back.
  run("qrCreate(2000, 'r') qrBegin(2000) qrTimerCreate(1, 1, 'tick') qrEnd(2000)"
      "ticks = 0 function tick() ticks = ticks + 1 qrTimerCreate(1, 1, 'tick') qrCreate(2001, 'elsewhere') end");
  world().view_state = VIEW_NODE;
  const Clock::time_point start = FakeClock::now;
  // One millisecond short of a whole second must not count; exactly 1000 ms, set below, must.
  FakeClock::now = start + 999ms;
  frame_tick(engine());
  EXPECT_EQ(number("ticks"), 0);
  FakeClock::now = start + 1000ms;
  frame_tick(engine());
  EXPECT_EQ(number("ticks"), 1);
  // The node bind points back at the player's position after the timer function bound another.
  EXPECT_EQ(world().bound(TYPE_NODE), 0u);
  EXPECT_GT(world().nodes.size(), 1u);
  // A five-second stall is one timer tick, and the step is limited.
  FakeClock::now += 5s;
  frame_tick(engine());
  EXPECT_EQ(number("ticks"), 2);
  EXPECT_FLOAT_EQ(engine().frame_step, 10.0f);
  // One count for each frame_tick call: at 999 ms, at 1000 ms and after the stall.
  EXPECT_EQ(engine().frame_counter, 3u);
}

TEST_F(LoopTest, RunsThatTakePicturesOrReplayInputStepOneSixtiethAFrame) {
  struct Case {
    const char* name;
    LaunchOptions options;
    float step;  // after a frame that took 100 ms
  };
  // The picture and input requests are due at frame 50, which a single tick does not reach. Their
  // mere presence in the options has to switch the frame step.
  LaunchOptions shot, snap, input, exec;
  shot.shot = SnapRequest{50, "x.png"};
  snap.snaps = {SnapRequest{50, "y.png"}};
  input.input_events = parse_test_inputs("50:move:1,1");
  exec.exec_lua = "x = 1";
  // A step of 1 is a sixtieth of a second, so 100 ms on the clock gives 0.1 x 60 = 6. The first
  // three runs ignore the measured time and step 1, which makes what they show independent of the
  // machine's speed.
  const Case cases[] = {{"--shot", shot, 1.0f},
                        {"--snap", snap, 1.0f},
                        {"--input", input, 1.0f},
                        {"--exec alone", exec, 6.0f},
                        {"a player's run", {}, 6.0f}};
  for (const Case& c : cases) {
    start(c.options);
    // Must follow start and precede the 100 ms jump, so that the whole jump falls between the
    // engine's start and its first tick.
    use_fake_clock();
    world().view_state = VIEW_NODE;
    FakeClock::now += 100ms;
    frame_tick(engine());
    EXPECT_FLOAT_EQ(engine().frame_step, c.step) << c.name;
  }
}

TEST_F(LoopTest, TheGrabPinsThePointerToTheSceneCentre) {
  Engine& e = engine();
  e.world.view_state = VIEW_NODE;
  // A turn already under way must not carry over into the grab; the tick that takes the pointer is
  // expected to leave this at 0.
  e.camera.vel_yaw = 3;
  frame_tick(e);
  EXPECT_TRUE(e.mouse_grabbed);
  EXPECT_EQ(e.camera.vel_yaw, 0);
  EXPECT_EQ(e.cursor_pos.x, 512);
  EXPECT_EQ(e.cursor_pos.y, 384);
  // A post's pointer record is ignored while grabbed.
  inject_test_event(e, "move", 10, 10);
  // The injected event waits in the queue as a cursor record. Taking it out and handling it here
  // tests the record alone, without another tick pinning the pointer again.
  handle_input_batch(e, take_queue());
  EXPECT_EQ(e.cursor_pos.x, 512);
  // qrStill lets the pointer go.
  run("qrStill()");
  // The grab is settled by the tick, so its flag is read after one more frame and not straight
  // after qrStill.
  frame_tick(e);
  EXPECT_FALSE(e.mouse_grabbed);
}

TEST_F(LoopTest, ScriptedInputRunsAfterItsFrameWasDrawn) {
  LaunchOptions options;
  // Each entry starts with its frame number, and the list need not be sorted: the key release for
  // frame 1 comes last and still takes effect on the first tick.
  options.input_events = parse_test_inputs("2:look:1.5,-3;2:move:100,200;1:keyup:Tab");
  start(options);
  engine().settings.ALT_CONTROL = false;
  engine().hotspot_key_held = true;
  frame_tick(engine());
  EXPECT_FALSE(engine().hotspot_key_held);
  frame_tick(engine());
  // The yaw is set to the given value, not added to the old one. The pitch of -3 below lies past
  // the -2 at which a look record stops, so scripted looks take another path than records do.
  EXPECT_FLOAT_EQ(engine().camera.yaw, 1.5f);
  EXPECT_FLOAT_EQ(engine().camera.pitch, -3.0f);  // absolute, not limited
  EXPECT_EQ(engine().cursor_pos.x, 100);
  EXPECT_EQ(engine().cursor_pos.y, 200);
}

// --- waits ------------------------------------------------------------------------------------------

TEST_F(LoopTest, WaitsTickFramesUntilTheTimeIsUpOrAQuit) {
  Engine& e = engine();
  run("qrStill()");
  run("qrSleep(0)");
  // A wait of zero ticks no frame, yet motion is enabled and the cursor is the default one
  // afterwards, even though qrStill ran before it.
  EXPECT_EQ(e.frame_counter, 0u);
  EXPECT_TRUE(e.engine_flags.motion_enabled);
  EXPECT_EQ(e.cursor_code, CURSOR_DEFAULT);

  // The clock now moves on by itself while the wait runs; without this the wait would have no end.
  // One second in steps of 100 ms leaves room for ten frames at most, and for fewer when a frame
  // reads the clock more than once, hence the range below.
  FakeClock::step = 100ms;
  run("qrSleep(1)");
  EXPECT_GE(e.frame_counter, 3u);
  EXPECT_LE(e.frame_counter, 10u);
  EXPECT_FALSE(e.engine_flags.waiting);

  const uint32_t before = e.frame_counter;
  // Time stands still again, so the 60 seconds cannot run out and only the quit can end this wait.
  FakeClock::step = {};
  e.platform.queue.push_back(InputRecord::make(INPUT_KEY_DOWN, 159));  // F1: dropped, no skip
  // Comes after the key because a quit drops the rest of its batch; the other way round the key
  // would not be looked at.
  e.platform.queue.push_back(InputRecord::make(INPUT_QUIT));
  run("qrSleep(60)");
  EXPECT_EQ(e.frame_counter, before + 1);
  EXPECT_TRUE(e.engine_flags.quit_requested);
}

// --- autosave ---------------------------------------------------------------------------------------

TEST_F(LoopTest, AutosaveWaitsForARoomChangeAndTwentySeconds) {
  // Three rooms, so that the room numbers 1 to 3 used below exist. Number 0 means that no room has
  // been recorded yet.
  run("qrCreate(2000, 'r1') qrCreate(2000, 'r2') qrCreate(2000, 'r3')");
  Engine& e = engine();
  e.menu_state.game_running = true;
  e.world.view_state = VIEW_NODE;
  const Clock::time_point loaded = FakeClock::now;
  e.autosave_room = 0;
  e.autosave_time = loaded;
  const std::filesystem::path autosave = save_file_path(e.settings_folder, AUTOSAVE_SLOT);

  // One moment of play: the time since loading and the room the player is in, then the recorded
  // room and whether a save is expected after the rule has run.
  struct Step {
    Clock::duration at;
    uint64_t room;
    uint64_t autosave_room;
    bool saved;
  };
  // In the first walk, room 1 is only recorded at 1 s. Room 2 differs from it at 10 s and 19 s but
  // is too early, and at 20 s it is saved and becomes the recorded room. That save restarts the
  // interval, so room 3 at 25 s comes just 5 s later and has to wait.
  const auto walk = [&](const std::vector<Step>& steps) {
    for (const Step& s : steps) {
      FakeClock::now = loaded + s.at;
      e.world.current_room = s.room;
      // A save moves autosave_time on, so comparing it with this copy shows whether the rule
      // started one.
      const Clock::time_point before = e.autosave_time;
      apply_autosave_rule(e);
      EXPECT_EQ(e.autosave_room, s.autosave_room) << s.at.count();
      EXPECT_EQ(e.autosave_time != before, s.saved) << s.at.count();
      // Lets a started save finish before the file is looked for; otherwise the next line could
      // run ahead of the write.
      EXPECT_TRUE(settle_saves(e));
      // remove returns true only when there was a file, so this checks for the save and clears it
      // away for the next step in one go.
      EXPECT_EQ(std::filesystem::remove(autosave), s.saved) << s.at.count();
    }
  };
  // Where play resumes is only recorded; another room saves once 20 s have passed.
  walk({{1s, 1, 1, false}, {10s, 2, 1, false}, {19s, 2, 1, false}, {20s, 2, 2, true}, {25s, 3, 2, false}});
  // Walking back to the recorded room before the 20 s cancels the save.
  e.autosave_room = 0;
  e.autosave_time = loaded;
  // At 20 s the interval has passed, but the player is in the recorded room 1 again, so there is
  // no change to save.
  walk({{1s, 1, 1, false}, {10s, 2, 1, false}, {15s, 1, 1, false}, {20s, 1, 1, false}});

  // Nothing outside the node view, while locked or waiting, or with AUTOSAVE off.
  FakeClock::now = loaded + 60s;
  e.world.current_room = 3;
  // A save is due in every turn, with 60 s gone and room 3 against the recorded 1. Each turn sets
  // exactly one blocker: another view, locked input, a wait, or AUTOSAVE off. A recorded room that
  // is still 1 shows that this blocker alone held the rule back.
  for (int blocker = 0; blocker < 4; ++blocker) {
    e.world.view_state = blocker == 0 ? VIEW_ZOOM : VIEW_NODE;
    e.engine_flags.input_locked = blocker == 1;
    e.engine_flags.waiting = blocker == 2;
    e.settings.port.AUTOSAVE = blocker != 3;
    apply_autosave_rule(e);
    EXPECT_EQ(e.autosave_room, 1u) << blocker;
  }
}

TEST_F(LoopTest, ACutsceneWithoutAPlayerEndsOnItsFirstFrame) {
  // A fade still running when the cutscene ends gives way to the full fade from its last frame. The
  // film was started from a zoom that is still open.
  world().rooms.emplace_back();
  world().current_room = world().rooms.size() - 1;
  // The open zoom is what the view has to return to when the cutscene ends.
  world().rooms.back().zoom_stack = {1};
  for (const FadeState fade : {FadeState{0, false}, FadeState{0.5f, true}}) {
    // Both views are set anew in each turn because the ending cutscene swaps them: the zoom
    // becomes the current view and the cutscene the previous one.
    world().view_state = VIEW_CUTSCENE;
    world().prev_view_state = VIEW_ZOOM;
    engine().fade_state = fade;
    render_frame(engine(), false);
    EXPECT_TRUE(engine().fade_state.fade_active) << fade.fade_alpha;
    // Exactly 0 in both turns: the new fade starts from its beginning, and the half-done 0.5 is
    // not carried on.
    EXPECT_EQ(engine().fade_state.fade_alpha, 0.0f) << fade.fade_alpha;
    EXPECT_FALSE(engine().renderer.capture_requested);  // taken by this very frame
    EXPECT_EQ(world().view_state, VIEW_ZOOM);
    EXPECT_EQ(world().prev_view_state, VIEW_CUTSCENE);
  }
}

TEST_F(LoopTest, EveryComposedFrameStoresBackTheFadeSkyAndCaptionItMovedOn) {
  world().view_state = VIEW_NODE;
  Settings& s = engine().settings;
  s.fx[0] = true;  // the clear sky
  s.SKY_DETAIL = 2;
  engine().fade_state = {0.25f, true};
  // Kept before composing because the lift is checked as a difference, whatever value it starts
  // from.
  const float lift = engine().ambience_blend.gradient_lift;
  ui::show_caption(engine().caption_state, "a caption", s.TXT_SPEED, FakeClock::now);
  render_frame(engine(), false);
  // The second argument differs between the two calls, yet both must move the state on; hence the
  // factor 2 in the sums below.
  render_frame(engine(), true);
  // No frame_tick runs between the two frames, so one step value holds for both.
  const float step = engine().frame_step;
  EXPECT_NEAR(engine().fade_state.fade_alpha, 0.25f + 2 * step * 0.001f * float(s.fade_speed), 1e-6f);
  EXPECT_TRUE(engine().fade_state.fade_active);
  EXPECT_NEAR(engine().ambience_blend.gradient_lift, lift + 2 * render::GRADIENT_LIFT_STEP, 1e-6f);
  EXPECT_TRUE(engine().ambience_blend.initialized);
  EXPECT_FALSE(engine().caption_state.fresh);
  // The caption fades down from 1, and the frame that first shows it already counts: two frames
  // take off two steps.
  EXPECT_NEAR(engine().caption_state.fade, 1 - 2 * step * 0.001f * float(s.TXT_SPEED), 1e-6f);
}

TEST_F(LoopTest, EveryComposedFrameStepsTheFieldOfViewSwing) {
  run("qrEnable(1035)");
  const float start = engine().fov;
  render_frame(engine(), false);
  render_frame(engine(), true);
  // The swing adds a fixed amount per composed frame and, unlike the fades, does not scale with
  // frame_step.
  EXPECT_NEAR(engine().fov, start + 2 * render::FOV_SWING_STEP, 1e-5f);
  run("qrDisable(1035)");
  render_frame(engine(), false);
  // Switching the effect off does not swing back by steps. The next frame restores base_fov
  // itself, so the comparison is exact.
  EXPECT_EQ(engine().fov, engine().settings.base_fov);
}

}  // namespace
}  // namespace quorin
