// The script's numeric globals, as a save holds them.
#pragma once

#include "base/error.h"

#include <string>
#include <utility>
#include <vector>

#include <lua.hpp>

namespace quorin {

using NumericGlobals = std::vector<std::pair<std::string, double>>;

// Every global whose key is a string and whose value is a number, read raw (no metamethods) in a
// protected call. Names become UTF-8 with U+FFFD for broken bytes and are stable-sorted by bytes.
// Error: the Lua error's text.
Result<NumericGlobals> collect_numeric_globals(lua_State* L);

// Puts saved globals back: an empty list changes nothing; otherwise every current numeric global
// missing from the list becomes nil, then each pair is assigned in list order. Assignments go
// through metamethods, each inside a protected call; a Lua error stops there (what was already
// assigned stays) and is returned as its text.
Status restore_numeric_globals(lua_State* L, const NumericGlobals& saved);

// The error value on top of the stack as an Error; pops it.
Error lua_error_message(lua_State* L);

}  // namespace quorin
