#include "script/lua_text.h"

#include "base/game_text.h"

namespace quorin {

void push_engine_string(lua_State* L, std::string_view text) {
  // Built in a Lua buffer, not a std::string: a raise here must not skip a destructor.
  luaL_Buffer buffer;
  luaL_buffinit(L, &buffer);
  for (size_t i = 0; i < text.size();) {
    const char32_t c = next_character(text, i);
    luaL_addchar(&buffer, c <= 0xFF ? static_cast<char>(c) : '?');
  }
  luaL_pushresult(&buffer);
}

}  // namespace quorin
