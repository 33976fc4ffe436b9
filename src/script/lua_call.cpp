#include "script/lua_call.h"

#include "base/game_text.h"
#include "base/log.h"
#include "script/lua_state.h"

namespace quorin {
namespace {

using log::Target;

// Frames shown before and after the gap of a long traceback.
constexpr int TRACEBACK_HEAD = 12;
constexpr int TRACEBACK_TAIL = 10;

enum class Stage { Lookup, NotFunction, Called };

// Shared with the protected call below. Every member is trivially destructible: a Lua error
// unwinds through the frame that uses it with longjmp.
struct CallContext {
  std::string_view name;         // engine string, for the log
  std::string_view name_latin1;  // as the script spells it
  bool log_call;
  bool want_string;
  Stage stage;
  int status;
  bool has_text;
  std::string* text;  // error text, or the string result
};

// Copies a Lua string into the context. Runs where no Lua error can be raised.
void take_text(CallContext& ctx, const char* bytes, size_t length) noexcept {
  *ctx.text = latin1_to_string(std::string_view(bytes, length));
  ctx.has_text = true;
}

void log_call(std::string_view name) noexcept { log::debug(Target::Script, "lua: {}()", name); }

int protected_call_by_name(lua_State* L) {
  auto& ctx = *static_cast<CallContext*>(lua_touserdata(L, 1));
  lua_pushcfunction(L, lua_traceback_handler);  // 2
  lua_pushlstring(L, ctx.name_latin1.data(), ctx.name_latin1.size());
  lua_gettable(L, LUA_GLOBALSINDEX);  // 3; may raise through __index
  if (!lua_isfunction(L, 3)) {
    ctx.stage = Stage::NotFunction;
    return 0;
  }
  ctx.stage = Stage::Called;
  if (ctx.log_call) log_call(ctx.name);
  ctx.status = lua_pcall(L, 0, LUA_MULTRET, 2);
  size_t length = 0;
  if (ctx.status != 0) {
    if (lua_type(L, -1) == LUA_TSTRING) {
      const char* bytes = lua_tolstring(L, -1, &length);
      take_text(ctx, bytes, length);
    }
  } else if (ctx.want_string && lua_gettop(L) >= 3 && lua_type(L, 3) == LUA_TSTRING) {
    const char* bytes = lua_tolstring(L, 3, &length);
    take_text(ctx, bytes, length);
  }
  return 0;
}

std::string error_text(int status, std::string message) {
  switch (status) {
    case LUA_ERRRUN:
      return "runtime error: " + message;
    case LUA_ERRMEM:
      return "memory error: " + message;
    case LUA_ERRERR:
      return "error handler error: " + message;
    default:
      return "error: " + message;
  }
}

struct CallOutcome {
  Stage stage;
  int status;
  bool has_text;
};

// One lookup and call under lua_cpcall; restores the stack height. A failure before the call (the
// protected call's own closure, the name, the lookup) comes back as the outer status.
CallOutcome attempt_call(lua_State* L, std::string_view name, const std::string& latin1, bool log_call,
                         bool want_string, std::string& text) {
  CallContext ctx{name, latin1, log_call, want_string, Stage::Lookup, 0, false, &text};
  const int top = lua_gettop(L);
  const int outer = lua_cpcall(L, protected_call_by_name, &ctx);
  lua_settop(L, top);
  if (ctx.stage == Stage::Called) return {ctx.stage, ctx.status, ctx.has_text};
  return {ctx.stage, outer, false};
}

bool cannot_start_for_memory(const CallOutcome& outcome) {
  return outcome.stage != Stage::Called && outcome.status == LUA_ERRMEM;
}

void report_memory_error(lua_State* L, std::string_view name) {
  log::error(Target::Script, "lua: {}: {}", name, error_text(LUA_ERRMEM, "not enough memory"));
  collect_lua_garbage(L);
}

// Runs the lookup and the call, and logs a failed call. A state full to its cap cannot even start
// the call: that is a memory error too, and after the collection the call is tried once more, so a
// script that caught its own memory error and dropped the data loses none of the engine's calls.
CallOutcome call_by_name(lua_State* L, std::string_view name, bool log_call, bool want_string, std::string& text) {
  const std::string latin1 = string_to_latin1(name);
  CallOutcome outcome = attempt_call(L, name, latin1, log_call, want_string, text);
  if (cannot_start_for_memory(outcome)) {
    report_memory_error(L, name);
    outcome = attempt_call(L, name, latin1, log_call, want_string, text);
    if (cannot_start_for_memory(outcome)) report_memory_error(L, name);
  }
  if (outcome.stage == Stage::Called && outcome.status != 0) {
    log::error(Target::Script, "lua: {}: {}", name,
               error_text(outcome.status, outcome.has_text ? text : "(error object is not a string)"));
    if (outcome.status == LUA_ERRMEM) collect_lua_garbage(L);
  }
  return outcome;
}

// Appends the description of one stack frame, as "\n\tsource:line: in function 'name'".
void push_frame_line(lua_State* L, lua_Debug& ar) {
  lua_getinfo(L, "Snl", &ar);
  lua_pushfstring(L, "\n\t%s:", ar.short_src);
  if (ar.currentline > 0) lua_pushfstring(L, "%d:", ar.currentline);
  if (*ar.namewhat != '\0') {
    lua_pushfstring(L, " in function '%s'", ar.name);
  } else if (*ar.what == 'm') {
    lua_pushliteral(L, " in main chunk");
  } else if (*ar.what == 'C' || *ar.what == 't') {
    lua_pushliteral(L, " ?");
  } else {
    lua_pushfstring(L, " in function <%s:%d>", ar.short_src, ar.linedefined);
  }
}

}  // namespace

int lua_traceback_handler(lua_State* L) {
  // The message, as text.
  const int kind = lua_type(L, 1);
  if (kind == LUA_TSTRING || kind == LUA_TNUMBER) {
    lua_pushvalue(L, 1);
    lua_tostring(L, -1);
  } else if (!luaL_callmeta(L, 1, "__tostring")) {
    lua_pushfstring(L, "(error object is a %s value)", luaL_typename(L, 1));
  } else if (lua_type(L, -1) != LUA_TSTRING) {
    lua_pop(L, 1);
    lua_pushfstring(L, "(error object is a %s value)", luaL_typename(L, 1));
  }
  const int base = lua_gettop(L);
  lua_pushliteral(L, "\nstack traceback:");
  // Level 0 is this handler.
  lua_Debug ar;
  int level = 1;
  while (lua_getstack(L, level, &ar)) {
    if (level == TRACEBACK_HEAD + 1 && lua_getstack(L, level + TRACEBACK_TAIL, &ar)) {
      lua_pushliteral(L, "\n\t...");
      while (lua_getstack(L, level + TRACEBACK_TAIL, &ar)) ++level;
      lua_getstack(L, level, &ar);
    }
    push_frame_line(L, ar);
    lua_concat(L, lua_gettop(L) - base + 1);
    ++level;
  }
  lua_concat(L, lua_gettop(L) - base + 1);
  return 1;
}

void call_lua_function(lua_State* L, std::string_view name) {
  if (name.empty()) return;
  std::string text;
  const CallOutcome outcome = call_by_name(L, name, true, false, text);
  if (outcome.stage != Stage::Called && outcome.status != LUA_ERRMEM) {
    log::warn(Target::Script, "lua: no function '{}'", name);
  }
}

std::optional<std::string> call_lua_function_for_string(lua_State* L, std::string_view name) {
  std::string text;
  const CallOutcome outcome = call_by_name(L, name, false, true, text);
  if (outcome.stage != Stage::Called || outcome.status != 0 || !outcome.has_text) return std::nullopt;
  return text;
}

}  // namespace quorin
