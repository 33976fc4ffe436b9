// A quit from the window or a signal on a live engine: the settings are written back, and a script
// that never returns is ended so that the game still closes.
#include "engine/api/quit_watch.h"
#include "engine/engine_fixture.h"
#include "engine/loop/frame_tick.h"
#include "engine/loop/input_handling.h"
#include "engine/loop/key_commands.h"
#include "platform/key_code.h"
#include "support/bounded_wait.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <thread>

namespace quorin {
namespace {

using namespace std::chrono_literals;

// Turns a script that is never stopped into a failure instead of a hang: after a generous bound it
// interrupts the script from another thread, as the stand-alone Lua interpreter does on Ctrl-C, and
// ends the program when that does not reach it either (a loop inside a coroutine).
class HangBound {
 public:
  // The watch starts with the object and covers the script calls made until the end of its scope.
  explicit HangBound(lua_State* L) : thread_([this, L] { watch(L); }) {}
  HangBound(const HangBound&) = delete;
  HangBound& operator=(const HangBound&) = delete;
  ~HangBound() {
    {
      // The flag is set under the mutex so that the watching thread cannot check it, miss the
      // change and then sleep through the notification. The join afterwards keeps that thread from
      // outliving the members and the Lua state it uses.
      const std::lock_guard lock(mutex_);
      done_ = true;
    }
    wake_.notify_one();
    thread_.join();
  }

 private:
  static void give_up(lua_State* L, lua_Debug*) {
    // Runs on the script's own thread, inside the hook. The hook is removed first so that the
    // error is raised once and not again at each later instruction.
    lua_sethook(L, nullptr, 0, 0);
    luaL_error(L, "hang: the script was never stopped");
  }
  void watch(lua_State* L) {
    std::unique_lock lock(mutex_);
    // The wait gives back done_, so true means that the script ended in time and there is nothing
    // to stop.
    if (wake_.wait_for(lock, testing::HANG_BOUND, [this] { return done_; })) return;
    // With a count of 1 the hook runs at the next instruction of this state. A coroutine has its
    // own hook, so one that loops inside L is not reached, and the second wait below finds that
    // out.
    lua_sethook(L, give_up, LUA_MASKCOUNT, 1);
    if (wake_.wait_for(lock, std::chrono::seconds(10), [this] { return done_; })) return;
    std::fputs("hang: the script was never stopped, not even by the test's own hook\n", stderr);
    // The script still occupies the main thread, so no normal return or cleanup is possible; this
    // ends the process without running destructors.
    std::_Exit(1);
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  bool done_ = false;
  // Declared last because members are initialised in this order: the thread uses the mutex, the
  // condition and the flag as soon as it starts.
  std::thread thread_;
};

void push_sdl_quit() {
  SDL_Event event{};
  event.type = SDL_QUIT;  // what SDL makes of SIGTERM and SIGINT
  // SDL_PushEvent returns 1 when the event was queued. A failed assertion leaves only this helper,
  // and the calling test goes on.
  ASSERT_EQ(SDL_PushEvent(&event), 1);
}

void push_window_close() {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  // A close request is a window event with a subtype and not an SDL_QUIT, so the engine has to
  // recognise both forms as a quit.
  event.window.event = SDL_WINDOWEVENT_CLOSE;
  ASSERT_EQ(SDL_PushEvent(&event), 1);
}

class QuitTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    if (!engine_) return;
    // Lets the Lua chunks below size their loops by the engine's own grace, so they keep their
    // meaning when the constant changes.
    lua_pushnumber(L, QUIT_GRACE_INSTRUCTIONS);
    lua_setglobal(L, "QUIT_GRACE_INSTRUCTIONS");
    // Drops what starting the engine put into SDL's queue, and the next line drops records already
    // translated, so that the events a test pushes are the ones it sees.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    engine().platform.queue.clear();
  }
  // SDL's queue belongs to the process and not to the fixture, so a quit left in it could end a
  // script in the next test.
  void TearDown() override { SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT); }

  std::filesystem::path cfg() const { return dir_ / "data" / "quorin-run" / "quorin.cfg"; }
  // Empty when nothing was written, so a search in it fails as an ordinary expectation and not as
  // a file error.
  std::string cfg_text() const { return std::filesystem::exists(cfg()) ? testing::read_text(cfg()) : ""; }

  // Runs a chunk that may be stopped; gives its error text, empty when it ended by itself.
  std::string run_stoppable(const std::string& source) {
    const HangBound bound(L);
    std::string error;
    // The message is copied before the stack is cleared, because Lua owns the text only as long as
    // the value stays on the stack.
    if (luaL_dostring(L, source.c_str()) != 0) error = lua_tostring(L, -1);
    lua_settop(L, 0);
    return error;
  }
};

TEST_F(QuitTest, AWindowCloseOrSignalWritesWhatKeysAndScriptsChanged) {
  const struct {
    const char* what;
    void (*push)();
  } quits[] = {{"window close", push_window_close}, {"SIGTERM", push_sdl_quit}};
  for (const auto& quit : quits) {
    start({});
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    // One setting is changed by a key and the other by a script, so both ways of changing settings
    // have to reach the file.
    key_down(engine(), function_key(9));  // camera speed 50 -> 75
    run("qrSet(1017, 80)");
    quit.push();
    // Pumping turns the SDL events into input records, and handling the quit record among them is
    // what writes the file.
    handle_input_batch(engine(), pump_platform_events(engine().platform));
    EXPECT_TRUE(engine().engine_flags.quit_requested) << quit.what;
    const std::string text = cfg_text();
    // The line break in the searched text ends the number, so 750 would not pass for 75.
    EXPECT_NE(text.find("CAM_SPEED 75\n"), std::string::npos) << quit.what << "\n" << text;
    EXPECT_NE(text.find("TXT_SPEED 80\n"), std::string::npos) << quit.what << "\n" << text;
    // Otherwise the second kind of quit could pass on the file that the first one wrote.
    std::filesystem::remove(cfg());
  }
}

TEST_F(QuitTest, AQuitDuringAWaitWritesTheSettingsAndEndsTheWait) {
  use_fake_clock(10ms);
  run("qrSet(1016, 60)");
  // Queued before the wait begins, so the wait has to find the event by itself.
  push_window_close();
  const Clock::time_point start = FakeClock::now;
  run("qrSleep(30)");
  EXPECT_TRUE(engine().engine_flags.quit_requested);
  // The wait asks for 30 s of fake time, so ending within 1 s shows that the quit cut it short.
  EXPECT_LT(FakeClock::now - start, 1s);
  EXPECT_NE(cfg_text().find("CAM_SPEED 60\n"), std::string::npos);
}

TEST_F(QuitTest, TestRunsKeepTheirSettingsUnwrittenOnAWindowQuit) {
  LaunchOptions options;
  // A single default event is enough to make this a run with scripted input. The quit is still
  // taken, but the settings file must not appear.
  options.input_events = {ScriptedInputEvent{}};
  start(std::move(options));
  push_window_close();
  handle_input_batch(engine(), pump_platform_events(engine().platform));
  EXPECT_TRUE(engine().engine_flags.quit_requested);
  EXPECT_FALSE(std::filesystem::exists(cfg()));
}

TEST_F(QuitTest, AScriptThatNeverReturnsIsEndedByAQuit) {
  const struct {
    const char* what;
    const char* loop;
  } loops[] = {
      {"plain loop", "while true do end"},
      {"loop that catches the error", "while true do pcall(function() while true do end end) end"},
      {"loop of waits that return at once", "while true do qrSleep(0) end"},
      // Each step takes long enough that the grace in instructions alone would last minutes.
      {"loop of megabyte strings", "while true do local s = string.rep('x', 1e6) end"},
      {"string growing by concatenation", "local s = 'x' while true do s = s .. 'x' end"},
      // Lua hooks each coroutine apart.
      {"loop in a coroutine", "coroutine.resume(coroutine.create(function() while true do end end))"},
      {"loop in a wrapped coroutine", "coroutine.wrap(function() while true do end end)()"},
      {"loop in a coroutine of a coroutine",
       "coroutine.wrap(function() coroutine.resume(coroutine.create(function() while true do end end)) end)()"},
      {"coroutine loop that catches the error",
       "coroutine.wrap(function() while true do pcall(function() while true do end end) end end)()"},
      {"coroutine that yields to a loop",
       "local co = coroutine.wrap(function() while true do coroutine.yield() end end) while true do co() end"},
  };
  const struct {
    const char* what;
    void (*push)();
  } quits[] = {{"window close", push_window_close}, {"SIGTERM", push_sdl_quit}};
  for (const auto& c : loops) {
    for (const auto& quit : quits) {
      SCOPED_TRACE(std::string(c.what) + " after a " + quit.what);
      start({});
      SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
      run("qrSet(1016, 60)");
      // The quit is in SDL's queue before the script starts. A loop that never returns gives the
      // frame loop no chance to read it, so it has to be noticed while Lua is running.
      quit.push();
      testing::LogCapture log("warn");
      const std::string error = run_stoppable(c.loop);
      // The error has to come out of the outermost chunk. A pcall in the loop would normally catch
      // it, and coroutine.resume would hand it back as a plain result, after which the chunk would
      // end without an error.
      EXPECT_NE(error.find("the game is closing"), std::string::npos) << error;
      EXPECT_TRUE(engine().engine_flags.quit_requested);
      EXPECT_NE(cfg_text().find("CAM_SPEED 60\n"), std::string::npos);
      EXPECT_TRUE(log.contains_fragment("WARN quorin::script lua: the game is closing; stopping the script at "));
      std::filesystem::remove(cfg());
    }
  }
}

TEST_F(QuitTest, ALoopingTimerIsEndedAndTheLoopSeesTheQuit) {
  use_fake_clock();
  // Global timers count in the node view and not in the others, so without this spin would not be
  // called.
  engine().world.view_state = VIEW_NODE;
  run("qrTimerCreateGlobal(1, 1, 'spin') function spin() while true do end end");
  push_window_close();
  testing::LogCapture log("warn");
  // One whole second makes the timer due on the next tick.
  FakeClock::now += 1s;
  {
    // The script runs from inside frame_tick here and not through run_stoppable, so it needs a
    // bound of its own.
    const HangBound bound(L);
    frame_tick(engine());
  }
  // The stopped timer function is logged as a runtime error and the tick returns normally. The
  // flag is already set by then, so the main loop can end after this frame.
  EXPECT_TRUE(engine().engine_flags.quit_requested);
  EXPECT_TRUE(log.contains_fragment("ERROR quorin::script lua: spin: runtime error: the game is closing"));
  EXPECT_NE(cfg_text().find("SCRIPT QUORIN\n"), std::string::npos);
}

TEST_F(QuitTest, LookingForTheQuitLeavesEveryEventQueuedInItsOrder) {
  SDL_Event key{};
  // The quit is placed between a press and a release, so an event lost or moved while the quit is
  // looked for shows up in the final order.
  key.type = SDL_KEYDOWN;
  key.key.keysym.scancode = SDL_SCANCODE_F9;
  ASSERT_EQ(SDL_PushEvent(&key), 1);
  push_sdl_quit();
  // SDL_PushEvent copies the event, so the same variable can be changed and pushed again.
  key.type = SDL_KEYUP;
  ASSERT_EQ(SDL_PushEvent(&key), 1);
  // A non-empty error shows that the quit was seen from inside the loop; the pump below must still
  // find it in the queue.
  EXPECT_NE(run_stoppable("while true do end"), "");

  std::vector<uint8_t> kinds;
  for (const InputRecord& record : pump_platform_events(engine().platform)) {
    // Other kinds are skipped, since the window may add events of its own; only the order of the
    // three pushed ones matters.
    if (record.kind == INPUT_KEY_DOWN || record.kind == INPUT_KEY_UP || record.kind == INPUT_QUIT) {
      kinds.push_back(record.kind);
    }
  }
  EXPECT_EQ(kinds, (std::vector<uint8_t>{INPUT_KEY_DOWN, INPUT_QUIT, INPUT_KEY_UP}));
}

TEST_F(QuitTest, AScriptRunningWhenTheEngineTookTheQuitMayFinishButNotLoop) {
  push_window_close();
  // The engine takes the quit before any script runs, so the later scripts start with
  // quit_requested already set.
  handle_input_batch(engine(), pump_platform_events(engine().platform));
  ASSERT_TRUE(engine().engine_flags.quit_requested);
  // A long computation still ends by itself...
  // Four instructions a turn: half the grace in all.
  EXPECT_EQ(run_stoppable("n = 0 for i = 1, QUIT_GRACE_INSTRUCTIONS / 8 do n = n + 1 end"), "");
  EXPECT_EQ(number("n"), QUIT_GRACE_INSTRUCTIONS / 8);
  // ...while a loop is ended.
  EXPECT_NE(run_stoppable("while true do end").find("the game is closing"), std::string::npos);
}

// The watched coroutine functions answer as Lua's own, found in a state of the stock library.
TEST_F(QuitTest, CoroutinesAnswerAsLuasOwn) {
  // Each chunk returns a table of what the coroutine calls answered, with error texts as values.
  // The cases cover passing values both ways, resuming a finished, a running and a waiting outer
  // coroutine, wrong arguments, and errors that are strings, tables or numbers.
  const char* const chunks[] = {
      "local co = coroutine.create(function(a, b) local c = coroutine.yield(a + b) return c * 2, 'end' end) "
      "local r = {coroutine.resume(co, 1, 2)} for _, v in ipairs({coroutine.resume(co, 10)}) do r[#r + 1] = v end "
      "r[#r + 1] = coroutine.status(co) return r",
      "return {coroutine.resume(coroutine.create(function() error('boom') end))}",
      "return {coroutine.resume(coroutine.create(function() error({}) end))}",
      "local co = coroutine.create(function() end) coroutine.resume(co) return {coroutine.resume(co)}",
      "local co co = coroutine.create(function() return coroutine.resume(co) end) return {coroutine.resume(co)}",
      "local outer outer = coroutine.create(function() "
      "return coroutine.resume(coroutine.create(function() return coroutine.resume(outer) end)) end) "
      "return {coroutine.resume(outer)}",
      "return {pcall(function() coroutine.resume(1) end)}",
      "return {pcall(function() coroutine.wrap(print) end)}",
      "local f = coroutine.wrap(function() coroutine.yield(1, 2, 3) error('late') end) "
      "local r = {f()} r[#r + 1] = select(2, pcall(function() f() end)) r[#r + 1] = select(2, pcall(f)) return r",
      "local f = coroutine.wrap(function() error(42) end) return {pcall(function() f() end)}",
  };
  auto stock = LuaState::create();
  ASSERT_TRUE(stock.ok());
  // Runs a chunk in either state and turns its table into one line of text. "failed" means that
  // the chunk itself broke, as opposed to an error it caught and returned.
  const auto answer = [](lua_State* state, const char* chunk) {
    // table.maxn is used because the results may contain nil, where the length operator could stop
    // early. Tables are written as a plain word, since their addresses differ between the two
    // states.
    const char* const join =
        "local r = ... local t = {} for i = 1, table.maxn(r) do t[i] = type(r[i]) == 'table' and 'table' or "
        "tostring(r[i]) end return table.concat(t, ' | ')";
    if (luaL_loadstring(state, chunk) != 0 || lua_pcall(state, 0, 1, 0) != 0) return std::string("failed");
    if (luaL_loadstring(state, join) != 0) return std::string("failed");
    // The chunk's table lies below the joining function; the call needs the function first and its
    // argument on top.
    lua_insert(state, -2);
    if (lua_pcall(state, 1, 1, 0) != 0) return std::string("failed");
    std::string text = lua_tostring(state, -1);
    lua_settop(state, 0);
    return text;
  };
  for (const char* chunk : chunks) {
    SCOPED_TRACE(chunk);
    const std::string expected = answer(stock->get(), chunk);
    // Without this check, two chunks that both broke would compare as equal and pass.
    EXPECT_NE(expected, "failed");
    EXPECT_EQ(answer(L, chunk), expected);
  }
}

TEST_F(QuitTest, WithoutAQuitLongScriptsRunUntouched) {
  // Long enough for the watch to look a few times.
  EXPECT_EQ(run_stoppable("n = 0 for i = 1, 2 * QUIT_GRACE_INSTRUCTIONS do n = n + 1 end"), "");
  // At four instructions a turn the loop runs for eight times the grace, so length alone must not
  // stop a script. The exact count shows that no turn was lost.
  EXPECT_EQ(number("n"), 2.0 * QUIT_GRACE_INSTRUCTIONS);
  EXPECT_FALSE(engine().engine_flags.quit_requested);
  EXPECT_FALSE(std::filesystem::exists(cfg()));
}

}  // namespace
}  // namespace quorin
