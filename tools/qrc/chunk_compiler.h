// Compiles Lua text with the system Lua 5.1 and writes the chunk in the game's layout: the native
// dump with every size_t field narrowed to 4 bytes.
#pragma once

#include "base/error.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorin::qrc {

inline constexpr uint8_t GAME_SIZE_T_WIDTH = 4;

// lua_dump's own output for the text, compiled under `chunk_name` ("@file.lua" reads as a file).
// A syntax error is the error, with Lua's message.
Result<std::vector<uint8_t>> compile_native(std::string_view source, const std::string& chunk_name);

// compile_native narrowed to the game's 4-byte size_t.
Result<std::vector<uint8_t>> compile_game_chunk(std::string_view source, const std::string& chunk_name);

}  // namespace quorin::qrc
