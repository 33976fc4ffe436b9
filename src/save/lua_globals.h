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
// missing from the list becomes nil, then each pair is assigned in list order where its name now
// holds nil, a number or a string. A name holding anything else (a function, a library table) keeps
// it, with a warning naming it. Every read and write is raw, in one protected call, so no script
// guard can stop it half way; only running out of memory fails, as the Lua error's text.
Status restore_numeric_globals(lua_State* L, const NumericGlobals& saved);

// The error value on top of the stack as an Error; pops it.
Error lua_error_message(lua_State* L);

}  // namespace quorin
