// Rewrites precompiled Lua 5.1 chunks to another size_t width, leaving every other byte as it was.
// The game's chunks come from a 32-bit interpreter (4-byte size_t); ours is 64-bit.
//
// Errors: "not a Lua 5.1 chunk", "unsupported Lua 5.1 chunk layout", "bad constant type {}",
// "truncated chunk at {}" (the offset where the cut item starts), and "malformed Lua chunk: ..."
// for a size_t width outside 1 to 8, a negative code or line-info count, prototypes nested deeper
// than MAX_PROTO_DEPTH, or (when narrowing) a string too long for the target width.
#pragma once

#include "base/error.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace quorin {

static_assert(sizeof(size_t) == 8, "the converter widens chunks to an 8-byte size_t");

inline constexpr uint8_t NATIVE_SIZE_T_WIDTH = sizeof(size_t);
inline constexpr size_t LUA_CHUNK_HEADER_SIZE = 12;
// The Lua 5.1 loader itself refuses deeper nesting ("code too deep").
inline constexpr int MAX_PROTO_DEPTH = 200;

// The chunk with every size_t field widened to the native 8 bytes. A chunk already at 8 comes back
// as an exact copy; otherwise bytes after the main function are dropped (logged at DEBUG).
Result<std::vector<uint8_t>> convert_chunk(std::span<const uint8_t> chunk);

// The same walk towards any width from 1 to 8; the script compiler narrows native chunks to 4.
Result<std::vector<uint8_t>> resize_chunk_size_t(std::span<const uint8_t> chunk, uint8_t target_width);

}  // namespace quorin
