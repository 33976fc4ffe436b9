#include "engine/api/watched_coroutines.h"

namespace quorin {
namespace {

enum class CoStatus { Running, Suspended, Normal, Dead };

constexpr const char* STATUS_NAMES[] = {"running", "suspended", "normal", "dead"};

CoStatus status_of(lua_State* L, lua_State* co) {
  if (L == co) return CoStatus::Running;
  switch (lua_status(co)) {
    case LUA_YIELD:
      return CoStatus::Suspended;
    case 0: {
      lua_Debug ar;
      if (lua_getstack(co, 0, &ar) > 0) return CoStatus::Normal;  // it resumed another
      return lua_gettop(co) == 0 ? CoStatus::Dead : CoStatus::Suspended;
    }
    default:
      return CoStatus::Dead;  // ended in an error
  }
}

ThreadSwitches* switches_in(lua_State* L, int slot) {
  auto* held = static_cast<ThreadSwitches**>(lua_touserdata(L, slot));
  return held == nullptr ? nullptr : *held;
}

// Lua's own resume; the results, or the error message, are left on L's stack. Gives the number of
// results, or -1 after an error.
int resume(lua_State* L, lua_State* co, int narg, int slot) {
  const CoStatus status = status_of(L, co);
  if (lua_checkstack(co, narg) == 0) return luaL_error(L, "too many arguments to resume");
  if (status != CoStatus::Suspended) {
    lua_pushfstring(L, "cannot resume %s coroutine", STATUS_NAMES[static_cast<int>(status)]);
    return -1;
  }
  lua_xmove(L, co, narg);
  lua_setlevel(L, co);
  // Nothing between the two reports may raise: the watch must never be left pointing at `co`.
  if (ThreadSwitches* switches = switches_in(L, slot)) switches->resuming(co);
  const int result = lua_resume(co, narg);
  if (ThreadSwitches* switches = switches_in(L, slot)) switches->resumed(L);
  if (result == 0 || result == LUA_YIELD) {
    const int nres = lua_gettop(co);
    if (lua_checkstack(L, nres + 1) == 0) return luaL_error(L, "too many results to resume");
    lua_xmove(co, L, nres);
    return nres;
  }
  lua_xmove(co, L, 1);
  return -1;
}

int co_resume(lua_State* L) {
  lua_State* co = lua_tothread(L, 1);
  luaL_argcheck(L, co != nullptr, 1, "coroutine expected");
  const int r = resume(L, co, lua_gettop(L) - 1, lua_upvalueindex(1));
  if (r < 0) {
    lua_pushboolean(L, 0);
    lua_insert(L, -2);
    return 2;
  }
  lua_pushboolean(L, 1);
  lua_insert(L, -(r + 1));
  return r + 1;
}

// The function coroutine.wrap gives: upvalue 1 the slot, 2 the coroutine.
int wrapped_call(lua_State* L) {
  lua_State* co = lua_tothread(L, lua_upvalueindex(2));
  const int r = resume(L, co, lua_gettop(L), lua_upvalueindex(1));
  if (r < 0) {
    if (lua_isstring(L, -1) != 0) {  // where the call was, as Lua's own wrap adds
      luaL_where(L, 1);
      lua_insert(L, -2);
      lua_concat(L, 2);
    }
    return lua_error(L);
  }
  return r;
}

int co_wrap(lua_State* L) {
  luaL_argcheck(L, lua_isfunction(L, 1) && !lua_iscfunction(L, 1), 1, "Lua function expected");
  lua_State* co = lua_newthread(L);
  lua_pushvalue(L, 1);
  lua_xmove(L, co, 1);
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, -2);
  lua_pushcclosure(L, wrapped_call, 2);
  return 1;
}

}  // namespace

void watch_coroutines(lua_State* L, int slot) {
  slot = slot < 0 ? lua_gettop(L) + slot + 1 : slot;
  lua_getglobal(L, "coroutine");
  if (!lua_istable(L, -1)) {
    lua_pop(L, 1);
    return;
  }
  lua_pushvalue(L, slot);
  lua_pushcclosure(L, co_resume, 1);
  lua_setfield(L, -2, "resume");
  lua_pushvalue(L, slot);
  lua_pushcclosure(L, co_wrap, 1);
  lua_setfield(L, -2, "wrap");
  lua_pop(L, 1);
}

}  // namespace quorin
