// The qr functions that need no device, registered on a game state alone: no window, GPU, sound
// device or archive. A function that needs one is not registered, so calling it fails the test.
#pragma once

#include "base/game_text.h"
#include "engine/api/api_table.h"
#include "engine/state/game_state.h"
#include "lua_script_fixture.h"
#include "script/lua_state.h"

#include <optional>
#include <string>
#include <variant>

namespace quorin {

class HeadlessTest : public LuaScriptTest {
 protected:
  void SetUp() override {
    auto lua = LuaState::create();
    ASSERT_TRUE(lua.ok()) << lua.error().full();
    lua_.emplace(std::move(lua).value());
    L = lua_->get();
    state_.settings = default_settings();
    state_.world = world_new();
    for (size_t row = 0; row < API_TABLE.size(); ++row) {
      if (!API_TABLE[row].call.on_state) continue;
      lua_pushlightuserdata(L, &state_);
      lua_pushnumber(L, static_cast<lua_Number>(row));
      lua_pushcclosure(L, call_row, 2);
      lua_setfield(L, LUA_GLOBALSINDEX, API_TABLE[row].name.data());
    }
  }

  GameState& engine() { return state_; }
  World& world() { return state_.world; }

 private:
  static int call_row(lua_State* L) {
    auto* state = static_cast<GameState*>(lua_touserdata(L, lua_upvalueindex(1)));
    const ApiEntry& entry = API_TABLE[static_cast<size_t>(lua_tonumber(L, lua_upvalueindex(2)))];
    const ApiValue result = entry.call.on_state(*state, entry.name, ApiArgs::collect(L));
    if (const auto* text = std::get_if<std::string>(&result)) {
      const std::string latin1 = string_to_latin1(*text);
      lua_pushlstring(L, latin1.data(), latin1.size());
    } else {
      lua_pushnumber(L, std::holds_alternative<double>(result) ? std::get<double>(result) : 0);
    }
    return 1;
  }

  std::optional<LuaState> lua_;
  GameState state_;
};

}  // namespace quorin
