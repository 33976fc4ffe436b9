// What a qr handler receives (the script's arguments, already read) and what it gives back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <lua.hpp>

namespace quorin {

struct Engine;

// Plain (the script sees 0), a number, or an engine text (the script gets it as Latin-1).
using ApiValue = std::variant<std::monostate, double, std::string>;

// One argument as the readers of the script host see it.
struct ApiArg {
  double number = 0.0;              // lua_arg_number
  std::optional<std::string> text;  // lua_arg_string
};

// The values a script passed to a qr function, numbered from 1. An index past the last reads as
// 0 or as no text, like a value that is neither number nor string.
class ApiArgs {
 public:
  ApiArgs() = default;
  explicit ApiArgs(std::vector<ApiArg> args) : args_(std::move(args)) {}

  // Every value on the stack of the current call, read once; changes nothing and raises nothing.
  static ApiArgs collect(lua_State* L);

  size_t size() const { return args_.size(); }
  double number(int index) const;    // unrounded
  int32_t integer(int index) const;  // script integer: half to even, saturated
  uint32_t count(int index) const;   // max(integer, 0)
  bool flag(int index) const;        // integer != 0
  std::optional<std::string> string(int index) const;
  std::string text(int index) const;  // no text reads as ""

 private:
  const ApiArg* at(int index) const;
  std::vector<ApiArg> args_;
};

// Every qr function runs one of these: the engine, the function's own name, its arguments.
using ApiHandler = ApiValue (*)(Engine& engine, std::string_view name, const ApiArgs& args);

}  // namespace quorin
