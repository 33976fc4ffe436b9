// A real engine from engine_startup in a 1024 x 768 window, with its settings folder in a temporary
// folder, driven through Lua snippets. Skips without a display.
#pragma once

#include "engine/api/api_table.h"
#include "engine/state/engine.h"
#include "engine/state/engine_startup.h"
#include "lua_script_fixture.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <memory>

namespace quorin {

// A clock the tests move by hand. The engine takes a plain function pointer, so it lives in statics.
struct FakeClock {
  static inline Clock::time_point now;
  static inline Clock::duration step{};
  static Clock::time_point read() {
    now += step;
    return now;
  }
};

class EngineTest : public LuaScriptTest {
 protected:
  // Video stays up between the tests' engines, so the GL driver is not unloaded before the leak
  // checker can attribute its own allocations to it.
  static void SetUpTestSuite() {
    if (std::getenv("DISPLAY")) SDL_InitSubSystem(SDL_INIT_VIDEO);
  }

  void SetUp() override { start({}); }

  void start(LaunchOptions options) {
    engine_.reset();
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    setenv("XDG_DATA_HOME", (dir_ / "data").c_str(), 1);
    options.window_size = {{1024, 768}};
    auto started = engine_startup(dir_.path(), std::move(options), register_api);
    ASSERT_TRUE(started.ok()) << started.error().full();
    engine_ = std::move(started).value();
    L = engine_->L();
  }

  // The engine reads FakeClock::now from here on, moved on by `step` at every reading; its frame
  // and timer clocks start from it.
  void use_fake_clock(Clock::duration step = {}) {
    FakeClock::now = Clock::now();
    FakeClock::step = step;
    engine().clock_now = &FakeClock::read;
    engine().frame_clock = engine().timer_clock = FakeClock::now;
  }

  Engine& engine() { return *engine_; }
  World& world() { return engine_->world; }

  testing::TempDir dir_;
  std::shared_ptr<Engine> engine_;
};

}  // namespace quorin
