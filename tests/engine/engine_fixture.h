// A real engine with a 1024 x 768 frame and its settings folder in a temporary folder, driven
// through Lua snippets. It needs no display: it has no window, and its renderer's back end draws
// nothing. A test that looks at pixels starts it with Display::Gl, a real window and GPU, and skips
// without a display.
#pragma once

#include "engine/api/api_table.h"
#include "engine/state/engine.h"
#include "engine/state/engine_startup.h"
#include "lua_script_fixture.h"
#include "support/null_frame_backend.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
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

enum class Display { None, Gl };

class EngineTest : public LuaScriptTest {
 protected:
  static constexpr uint32_t WIDTH = 1024, HEIGHT = 768;

  void SetUp() override { start({}); }

  void start(LaunchOptions options, Display display = Display::None) {
    engine_.reset();
    setenv("XDG_DATA_HOME", (dir_ / "data").c_str(), 1);
    options.window_size = {{WIDTH, HEIGHT}};
    Result<std::shared_ptr<Engine>> started = Error("not started");
    if (display == Display::Gl) {
      if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
      // Video stays up between the tests' engines, so the GL driver is not unloaded before the leak
      // checker can attribute its own allocations to it.
      SDL_InitSubSystem(SDL_INIT_VIDEO);
      started = engine_startup(dir_.path(), std::move(options), register_api);
    } else {
      started = start_without_display(std::move(options));
    }
    ASSERT_TRUE(started.ok()) << started.error().full();
    engine_ = std::move(started).value();
    L = engine_->L();
  }

  // engine_startup's steps, with a platform that has only SDL's event queue and a null back end.
  Result<std::shared_ptr<Engine>> start_without_display(LaunchOptions options) {
    const std::filesystem::path settings_folder = settings_dir();
    Settings settings = startup_settings(settings_folder, options, dir_.path());
    StartupDevices devices;
    auto events = SdlSubsystem::start(SDL_INIT_EVENTS);
    if (!events) return std::move(events).error();
    devices.platform.video = std::move(events).value();
    devices.platform.attributes.inner_size = {WIDTH, HEIGHT};
    auto renderer = gfx::gpu_start(std::make_unique<gfx::testing::NullBackend>(WIDTH, HEIGHT));
    if (!renderer) return std::move(renderer).error();
    devices.renderer = std::move(renderer).value();
    return engine_assemble(std::move(devices), dir_.path(), settings_folder, std::move(settings), std::move(options),
                           register_api);
  }

  // The engine reads FakeClock::now from here on, moved on by `step` at every reading; its frame
  // and timer clocks start from it.
  void use_fake_clock(Clock::duration step = {}) {
    FakeClock::now = Clock::now();
    FakeClock::step = step;
    engine().clock.read_from(&FakeClock::read);
    engine().frame_clock = engine().timer_clock = FakeClock::now;
  }

  Engine& engine() { return *engine_; }
  World& world() { return engine_->world; }

  testing::TempDir dir_;
  std::shared_ptr<Engine> engine_;
};

}  // namespace quorin
