#include "save/lua_globals.h"

#include "base/log.h"
#include "base/log_text.h"
#include "save/utf8_repair.h"
#include "script/lua_state.h"

#include <algorithm>
#include <new>
#include <string_view>
#include <unordered_set>

namespace quorin {
namespace {

struct Walk {
  NumericGlobals* out;
  bool out_of_memory = false;
};

bool add_global(Walk& walk, const char* name, size_t len, double value) noexcept {
  try {
    walk.out->emplace_back(utf8_repaired(std::string_view(name, len)), value);
    return true;
  } catch (const std::bad_alloc&) {
    walk.out_of_memory = true;
    return false;
  }
}

// Runs under lua_cpcall: a Lua error longjmps out, so this frame owns nothing with a destructor.
int walk_globals(lua_State* L) {
  auto* walk = static_cast<Walk*>(lua_touserdata(L, 1));
  walk->out->clear();  // a second try starts afresh
  lua_pushnil(L);
  while (lua_next(L, LUA_GLOBALSINDEX) != 0) {
    if (lua_type(L, -2) == LUA_TSTRING && lua_type(L, -1) == LUA_TNUMBER) {
      size_t len = 0;
      const char* name = lua_tolstring(L, -2, &len);
      if (!add_global(*walk, name, len, lua_tonumber(L, -1))) return luaL_error(L, "not enough memory");
    }
    lua_pop(L, 1);
  }
  return 0;
}

// Prepared outside the protected call, so that nothing inside it allocates on the C++ side.
struct Assignments {
  const NumericGlobals* saved;
  const std::unordered_set<std::string_view>* saved_names;
  std::vector<int>* current_types;  // per saved pair, the type its name held before the load
};

bool replaceable(int type) { return type == LUA_TNIL || type == LUA_TNUMBER || type == LUA_TSTRING; }

// Raw throughout, like the walk that gathers the globals: a guard on _G cannot stop a load half
// way, and no metamethod runs. Only running out of memory can raise here.
int assign_globals(lua_State* L) {
  auto* job = static_cast<Assignments*>(lua_touserdata(L, 1));
  const NumericGlobals& saved = *job->saved;
  for (size_t i = 0; i < saved.size(); ++i) {
    lua_pushlstring(L, saved[i].first.data(), saved[i].first.size());
    lua_rawget(L, LUA_GLOBALSINDEX);
    (*job->current_types)[i] = lua_type(L, -1);
    lua_pop(L, 1);
  }
  // Clearing fields that exist is allowed while traversing.
  lua_pushnil(L);
  while (lua_next(L, LUA_GLOBALSINDEX) != 0) {
    if (lua_type(L, -2) == LUA_TSTRING && lua_type(L, -1) == LUA_TNUMBER) {
      size_t len = 0;
      const char* name = lua_tolstring(L, -2, &len);
      if (!job->saved_names->contains(std::string_view(name, len))) {
        lua_pushvalue(L, -2);
        lua_pushnil(L);
        lua_rawset(L, LUA_GLOBALSINDEX);
      }
    }
    lua_pop(L, 1);
  }
  for (size_t i = 0; i < saved.size(); ++i) {
    if (!replaceable((*job->current_types)[i])) continue;
    lua_pushlstring(L, saved[i].first.data(), saved[i].first.size());
    lua_pushnumber(L, saved[i].second);
    lua_rawset(L, LUA_GLOBALSINDEX);
  }
  return 0;
}

}  // namespace

Error lua_error_message(lua_State* L) {
  const char* text = lua_tostring(L, -1);
  Error error(text ? text : "(error object is not a string)");
  lua_pop(L, 1);
  return error;
}

Result<NumericGlobals> collect_numeric_globals(lua_State* L) {
  NumericGlobals globals;
  Walk walk{&globals};
  if (lua_cpcall_collecting(L, walk_globals, &walk) != 0) return lua_error_message(L);
  std::stable_sort(globals.begin(), globals.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  return globals;
}

Status restore_numeric_globals(lua_State* L, const NumericGlobals& saved) {
  if (saved.empty()) return {};
  std::unordered_set<std::string_view> names;
  names.reserve(saved.size());
  for (const auto& pair : saved) names.insert(pair.first);
  std::vector<int> current_types(saved.size(), LUA_TNIL);
  Assignments job{&saved, &names, &current_types};
  if (lua_cpcall_collecting(L, assign_globals, &job) != 0) return lua_error_message(L);
  for (size_t i = 0; i < saved.size(); ++i)
    if (!replaceable(current_types[i]))
      log::warn(log::Target::Engine, "saved global {} skipped: this game holds a {} under that name",
                log_text(saved[i].first), lua_typename(L, current_types[i]));
  return {};
}

}  // namespace quorin
