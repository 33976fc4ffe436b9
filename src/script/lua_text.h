// Handing engine texts to Lua.
#pragma once

#include <string_view>

#include <lua.hpp>

namespace quorin {

// Pushes an engine (UTF-8) string as Latin-1 bytes, '?' for characters above U+00FF.
// Like every lua_push function it may raise a Lua memory error: call it from a C function run by
// Lua (or under lua_cpcall), in a frame that holds no C++ object with a destructor.
void push_engine_string(lua_State* L, std::string_view text);

}  // namespace quorin
