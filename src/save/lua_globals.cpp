#include "save/lua_globals.h"

#include "save/utf8_repair.h"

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

struct Assignments {
  const std::string* const* clear;  // names set to nil
  size_t clear_count;
  const NumericGlobals* saved;
};

int assign_globals(lua_State* L) {
  const auto* job = static_cast<const Assignments*>(lua_touserdata(L, 1));
  for (size_t i = 0; i < job->clear_count; ++i) {
    lua_pushlstring(L, job->clear[i]->data(), job->clear[i]->size());
    lua_pushnil(L);
    lua_settable(L, LUA_GLOBALSINDEX);
  }
  for (size_t i = 0; i < job->saved->size(); ++i) {
    const auto& pair = (*job->saved)[i];
    lua_pushlstring(L, pair.first.data(), pair.first.size());
    lua_pushnumber(L, pair.second);
    lua_settable(L, LUA_GLOBALSINDEX);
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
  if (lua_cpcall(L, walk_globals, &walk) != 0) return lua_error_message(L);
  std::stable_sort(globals.begin(), globals.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  return globals;
}

Status restore_numeric_globals(lua_State* L, const NumericGlobals& saved) {
  if (saved.empty()) return {};
  auto current = collect_numeric_globals(L);
  if (!current) return std::move(current).error();
  std::unordered_set<std::string_view> keep;
  for (const auto& pair : saved) keep.insert(pair.first);
  std::vector<const std::string*> clear;
  for (const auto& pair : *current)
    if (!keep.contains(pair.first)) clear.push_back(&pair.first);
  Assignments job{clear.data(), clear.size(), &saved};
  if (lua_cpcall(L, assign_globals, &job) != 0) return lua_error_message(L);
  return {};
}

}  // namespace quorin
