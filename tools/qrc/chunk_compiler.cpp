/*
 * Parses Lua text in a short-lived state and collects the bytecode that lua_dump produces, without
 * running the script. The game variant takes those native bytes and passes them on for size_t
 * resizing, so both share one compile step and its errors.
 */
#include "qrc/chunk_compiler.h"

#include "bytecode/chunk_converter.h"

#include <lua.hpp>

#include <memory>

namespace quorin::qrc {
namespace {

struct LuaCloser {
  void operator()(lua_State* L) const { lua_close(L); }
};

// lua_dump hands over the chunk in pieces, so each call appends; returning 0 tells it to continue.
int append_dump(lua_State*, const void* data, size_t size, void* out) {
  auto* bytes = static_cast<std::vector<uint8_t>*>(out);
  const auto* p = static_cast<const uint8_t*>(data);
  bytes->insert(bytes->end(), p, p + size);
  return 0;
}

}  // namespace

Result<std::vector<uint8_t>> compile_native(std::string_view source, const std::string& chunk_name) {
  std::unique_ptr<lua_State, LuaCloser> L(luaL_newstate());
  if (!L) return Error("cannot create a Lua state");
  if (luaL_loadbuffer(L.get(), source.data(), source.size(), chunk_name.c_str()) != 0) {
    const char* message = lua_tostring(L.get(), -1);
    return Error(message ? message : "Lua compile error");
  }
  // Loading leaves the compiled function on top of the stack, where lua_dump expects it.
  std::vector<uint8_t> bytes;
  if (lua_dump(L.get(), append_dump, &bytes) != 0) return Error("lua_dump failed");
  return bytes;
}

Result<std::vector<uint8_t>> compile_game_chunk(std::string_view source, const std::string& chunk_name) {
  auto native = compile_native(source, chunk_name);
  if (!native) return std::move(native).error();
  return resize_chunk_size_t(*native, GAME_SIZE_T_WIDTH);
}

}  // namespace quorin::qrc
