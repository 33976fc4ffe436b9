// Lua snippets run against the qr functions of a live engine.
#pragma once

#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <lua.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace quorin {

class LuaScriptTest : public ::testing::Test {
 protected:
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

  lua_State* L = nullptr;
};

}  // namespace quorin
