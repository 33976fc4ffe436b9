// Calling global script functions by name.
//
// The name is looked up anew on every call (scripts may redefine their functions at any time), as
// an ordinary index of the globals table, so a metamethod on the globals takes part. Lookup and
// call run protected: a broken script is logged (target quorin::script), never propagated, and the
// Lua stack has the same height afterwards. The caller must hold no engine block across these
// calls: the script may call back into the engine.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <lua.hpp>

namespace quorin {

// Calls the global function `name` (an engine string) with no arguments and drops its results.
// Empty name: nothing. Missing, not a function, or the lookup raised: WARN "lua: no function '{}'".
// Before the call DEBUG "lua: {}()". On failure ERROR "lua: {}: {}" with the error text:
// "runtime error: " + message and traceback, or "memory error: " + message, after which the
// garbage is collected (collect_lua_garbage). A call that cannot start because the state is full to
// its cap logs the same memory error, collects, and is tried once more.
void call_lua_function(lua_State* L, std::string_view name);

// Calls the global function `name` with no arguments; its first result when that is a string
// (read as Latin-1), else none. A missing function gives none without a log line; a failure logs
// the ERROR line of call_lua_function.
std::optional<std::string> call_lua_function_for_string(lua_State* L, std::string_view name);

// Message handler for lua_pcall: turns the error value into text and appends a stack traceback
// ("stack traceback:" then one "\n\t" line per frame). Never consults the script's debug table.
int lua_traceback_handler(lua_State* L);

}  // namespace quorin
