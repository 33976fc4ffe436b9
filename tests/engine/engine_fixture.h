// A real engine from engine_startup in a 1024 x 768 window, with its settings folder in a temporary
// folder, driven through Lua snippets. Skips without a display.
#pragma once

#include "engine/api/api_table.h"
#include "engine/state/engine.h"
#include "engine/state/engine_startup.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace quorin {

class EngineTest : public ::testing::Test {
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

  Engine& engine() { return *engine_; }
  World& world() { return engine_->world; }

  // Runs Lua source; a Lua error fails the test.
  void run(const std::string& source) {
    if (luaL_dostring(L, source.c_str()) != 0) {
      ADD_FAILURE() << source << ": " << lua_tostring(L, -1);
    }
    lua_settop(L, 0);
  }

  double number(const std::string& expression) {
    run("__result = " + expression);
    lua_getglobal(L, "__result");
    EXPECT_EQ(lua_type(L, -1), LUA_TNUMBER) << expression;
    const double value = lua_tonumber(L, -1);
    lua_settop(L, 0);
    return value;
  }

  // The raw (Latin-1) bytes of a string result.
  std::string bytes(const std::string& expression) {
    run("__result = " + expression);
    lua_getglobal(L, "__result");
    EXPECT_EQ(lua_type(L, -1), LUA_TSTRING) << expression;
    size_t size = 0;
    const char* data = lua_tolstring(L, -1, &size);
    std::string value = data ? std::string(data, size) : std::string();
    lua_settop(L, 0);
    return value;
  }

  // The lines at a level ("ERROR", "DEBUG", ...) from the engine's target.
  static std::vector<std::string> engine_lines(const testing::LogCapture& log, std::string_view level) {
    std::vector<std::string> out;
    const std::string prefix = std::string(level) + " quorin::engine ";
    for (const std::string& line : log.lines()) {
      if (line.starts_with(prefix)) out.push_back(line.substr(prefix.size()));
    }
    return out;
  }

  testing::TempDir dir_;
  std::shared_ptr<Engine> engine_;
  lua_State* L = nullptr;
};

}  // namespace quorin
