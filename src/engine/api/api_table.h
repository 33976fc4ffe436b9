// The 87 qr functions that the game's scripts call, and their registration as Lua globals.
#pragma once

#include "base/error.h"
#include "engine/api/api_value.h"

#include <memory>
#include <span>
#include <string_view>

#include <lua.hpp>

namespace quorin {

struct ApiEntry {
  std::string_view name;
  ApiHandler call;
};

// The one list of the qr functions, their order and their arguments; its size is the function count.
extern const std::span<const ApiEntry> API_TABLE;

// Sets one global native closure per row, each holding its own weak reference to the engine, then
// installs the quit watch (quit_watch.h). The first failure stops and is returned; the rows before
// it stay registered.
Status register_api(lua_State* L, std::weak_ptr<Engine> engine);

// The body every qr closure runs: reads the arguments, runs the handler on the engine (nil without
// running anything once the engine is gone), and returns exactly one value. The only Lua error it
// raises is running out of memory while making a text result.
int api_call_trampoline(lua_State* L);

}  // namespace quorin
