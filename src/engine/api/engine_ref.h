// The weak engine handle that every native closure the engine gives to Lua carries as an upvalue.
#pragma once

#include <memory>

#include <lua.hpp>

namespace quorin {

struct Engine;

// Pushes a full userdata holding a copy of the handle, released by the garbage collector. May raise
// (memory), so call it only where no C++ object with a destructor is live, e.g. under lua_cpcall.
void push_engine_ref(lua_State* L, const std::weak_ptr<Engine>& engine);

// The handle in the userdata at `index`; null when the value is not one. Never raises.
std::weak_ptr<Engine>* engine_ref_at(lua_State* L, int index);

}  // namespace quorin
