// Reading the arguments of a script's call into the engine.
//
// Arguments are numbered from 1. Only numbers and strings carry a value; every other kind (nil,
// boolean, table, function, ...) and an index past the last argument read as 0 or as no text.
// None of these raise a Lua error or change the Lua stack.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <lua.hpp>

namespace quorin {

// The argument as a double: a number as it is (a near-integral number snapped to its integer), a
// string by the strict grammar of parse_script_number, anything else 0.0.
double lua_arg_number(lua_State* L, int index);

// The script integer: lua_arg_number rounded half to even, saturated to int32, NaN 0.
int32_t lua_arg_int(lua_State* L, int index);

// The argument as an engine (UTF-8) string: a number as number_to_text, a string read as Latin-1,
// anything else none.
std::optional<std::string> lua_arg_string(lua_State* L, int index);

// A numeric text from a script: valid UTF-8, trimmed of Unicode white space, then
// [+-]digits[.digits][(e|E)[+-]digits] (one side of the point may be empty) or [+-]inf, infinity,
// nan in any case. Anything else (hex, trailing text, inner blanks, empty) reads as 0.0.
double parse_script_number(std::string_view bytes);

// Rounds half to even and saturates to the int32 range; NaN gives 0.
int32_t script_integer(double value);

// True when x is within [-2^63, 2^63) and closer than 2^-52 to trunc(x).
bool is_integral_number(double x);

// A Lua number as text: integral numbers as integers ("3", "-12", "0" for -0.0 and 1e-20),
// others in the shortest fixed notation that reads back exactly ("0.5", "0.0000001",
// "100000000000000000000"); "NaN", "inf", "-inf".
std::string number_to_text(double x);

}  // namespace quorin
