/*
 * Copies a Lua call's arguments once into number-and-text pairs and answers each later lookup from
 * that copy, not from the Lua stack. The typed readers share one range check in at, and count and
 * flag take their rounding from integer.
 */
#include "engine/api/api_value.h"

#include "script/lua_args.h"

#include <algorithm>

namespace quorin {

ApiArgs ApiArgs::collect(lua_State* L) {
  const int top = lua_gettop(L);
  std::vector<ApiArg> args;
  args.reserve(static_cast<size_t>(top));
  for (int i = 1; i <= top; ++i) args.push_back(ApiArg{lua_arg_number(L, i), lua_arg_string(L, i)});
  return ApiArgs(std::move(args));
}

// Index 1 is element 0; with two arguments, 0 and 3 both give null.
const ApiArg* ApiArgs::at(int index) const {
  if (index < 1 || static_cast<size_t>(index) > args_.size()) return nullptr;
  return &args_[static_cast<size_t>(index) - 1];
}

double ApiArgs::number(int index) const {
  const ApiArg* arg = at(index);
  return arg ? arg->number : 0.0;
}

int32_t ApiArgs::integer(int index) const { return script_integer(number(index)); }

// Clamping before the cast turns -1 into 0; a bare cast would give 4294967295.
uint32_t ApiArgs::count(int index) const { return static_cast<uint32_t>(std::max(integer(index), 0)); }

bool ApiArgs::flag(int index) const { return integer(index) != 0; }

std::optional<std::string> ApiArgs::string(int index) const {
  const ApiArg* arg = at(index);
  return arg ? arg->text : std::nullopt;
}

std::string ApiArgs::text(int index) const { return string(index).value_or(std::string()); }

}  // namespace quorin
