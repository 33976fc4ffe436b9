#include "engine/api/engine_ref.h"

#include <new>

namespace quorin {
namespace {

// The metatable sits in the registry under a light-userdata key, so finding it allocates nothing
// and cannot raise.
char metatable_key;

int engine_ref_gc(lua_State* L) {
  auto* ref = static_cast<std::weak_ptr<Engine>*>(lua_touserdata(L, 1));
  if (ref) ref->~weak_ptr();
  return 0;
}

void push_metatable(lua_State* L) {
  lua_pushlightuserdata(L, &metatable_key);
  lua_rawget(L, LUA_REGISTRYINDEX);
  if (!lua_isnil(L, -1)) return;
  lua_pop(L, 1);
  lua_createtable(L, 0, 1);
  lua_pushcfunction(L, engine_ref_gc);
  lua_setfield(L, -2, "__gc");
  lua_pushlightuserdata(L, &metatable_key);
  lua_pushvalue(L, -2);
  lua_rawset(L, LUA_REGISTRYINDEX);
}

}  // namespace

void push_engine_ref(lua_State* L, const std::weak_ptr<Engine>& engine) {
  void* memory = lua_newuserdata(L, sizeof(std::weak_ptr<Engine>));
  push_metatable(L);
  // Constructed only once nothing can raise before the metatable is attached.
  new (memory) std::weak_ptr<Engine>(engine);
  lua_setmetatable(L, -2);
}

std::weak_ptr<Engine>* engine_ref_at(lua_State* L, int index) {
  void* memory = lua_touserdata(L, index);
  if (!memory || lua_islightuserdata(L, index) || !lua_getmetatable(L, index)) return nullptr;
  lua_pushlightuserdata(L, &metatable_key);
  lua_rawget(L, LUA_REGISTRYINDEX);
  const bool ours = lua_rawequal(L, -1, -2) != 0;
  lua_pop(L, 2);
  return ours ? static_cast<std::weak_ptr<Engine>*>(memory) : nullptr;
}

}  // namespace quorin
