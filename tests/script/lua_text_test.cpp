/*
 * Checks how engine strings, held as UTF-8, arrive in Lua as single-byte text, using a fresh Lua
 * state from the fixture.
 */
#include "script/lua_text.h"

#include "lua_fixture.h"

namespace quorin {
namespace {

using LuaText = LuaTest;

TEST_F(LuaText, PushesEngineStringsAsLatin1) {
  const struct {
    std::string text;
    std::string bytes;
  } cases[] = {
      {"", ""},
      {"caf\xC3\xA9 \xE2\x82\xAC", "caf\xE9 ?"},
      {std::string("a\0b", 3), std::string("a\0b", 3)},
      {"bad\xC3", "bad?"},
      // Longer than one Lua buffer.
      {std::string(20000, 'x') + "\xC3\xBF", std::string(20000, 'x') + "\xFF"},
  };
  for (const auto& c : cases) {
    lua_settop(L, 0);
    push_engine_string(L, c.text);
    ASSERT_EQ(lua_gettop(L), 1);
    size_t length = 0;
    // The length comes from Lua: read as a C string, the \0 case would end after "a".
    const char* bytes = lua_tolstring(L, 1, &length);
    EXPECT_EQ(std::string(bytes, length), c.bytes);
  }
}

}  // namespace
}  // namespace quorin
