// Finding and reading the two scripts.
#include "engine/api/script_startup.h"

#include "script/lua_state.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace quorin {
namespace {

// A precompiled chunk in this interpreter's own layout (which the converter copies unchanged).
std::string compiled(const std::string& source) {
  auto lua = LuaState::create();
  lua_State* L = lua->get();
  // The long brackets take the source as it stands, so it must not contain "]]" itself. loadstring
  // compiles it without running it, and the dump is left on top of the stack.
  EXPECT_EQ(luaL_dostring(L, ("return string.dump(loadstring([[" + source + "]]))").c_str()), 0);
  size_t size = 0;
  // The size comes back separately because a chunk holds zero bytes. The pointer belongs to the
  // Lua state, so the bytes are copied before lua closes it on return.
  const char* bytes = lua_tolstring(L, -1, &size);
  return std::string(bytes, size);
}

std::string as_text(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

TEST(ScriptSearch, QrBeforeLuaAndTheExtensionReplaced) {
  testing::TempDir dir;
  dir.write("game.qr", "-- qr");
  dir.write("game.lua", "-- lua");
  dir.write("other.lua", "-- other");
  // "game.txt" does not exist: its extension is swapped for .qr, so the three names lead to the
  // same file.
  for (const char* name : {"game", "game.lua", "game.txt"}) {
    auto found = find_script(dir.path(), name);
    ASSERT_TRUE(found.ok()) << name;
    EXPECT_EQ(found->path, dir / "game.qr") << name;
    EXPECT_EQ(as_text(found->bytes), "-- qr");
    EXPECT_FALSE(found->binary);
  }
  // There is no other.qr, so the search falls back to .lua.
  auto other = find_script(dir.path(), "other");
  ASSERT_TRUE(other.ok());
  EXPECT_EQ(other->path, dir / "other.lua");
}

// The game directory stays empty, yet the tool is found elsewhere, and its missing extension is
// still filled in.
TEST(ScriptSearch, AbsoluteNamesStandForThemselves) {
  testing::TempDir game;
  testing::TempDir elsewhere;
  elsewhere.write("tool.lua", "-- tool");
  auto found = find_script(game.path(), (elsewhere / "tool").string());
  ASSERT_TRUE(found.ok());
  EXPECT_EQ(found->path, elsewhere / "tool.lua");
}

TEST(ScriptSearch, MissingScriptNamesTheQrPath) {
  testing::TempDir dir;
  auto found = find_script(dir.path(), "quorin");
  ASSERT_FALSE(found.ok());
  EXPECT_EQ(found.error().full(), "Script file not found: " + (dir / "quorin.qr").string());
}

TEST(ScriptSearch, PrecompiledQrIsConvertedAndBrokenOnesAreRefused) {
  testing::TempDir dir;
  const std::string chunk = compiled("x = 1");
  dir.write("good.qr", chunk);
  auto good = find_script(dir.path(), "good");
  ASSERT_TRUE(good.ok()) << good.error().full();
  EXPECT_TRUE(good->binary);
  EXPECT_EQ(as_text(good->bytes), chunk);

  // The refusal names the file, as the other script's line before it does.
  std::string header_32 = chunk.substr(0, 12);
  // Twelve bytes are exactly a Lua 5.1 header, so the reader gets through it, wants the next byte
  // at offset 12 and stops there.
  header_32[8] = 4;  // size_t of a 32-bit interpreter, and nothing after the header
  const struct {
    const char* name;
    std::string bytes;
    std::string reason;
  } refused[] = {
      {"bad", "\x1bLu", "not a Lua 5.1 chunk"},
      {"cut", header_32, "truncated chunk at 12"},
  };
  for (const auto& r : refused) {
    dir.write(std::string(r.name) + ".qr", r.bytes);
    auto bad = find_script(dir.path(), r.name);
    ASSERT_FALSE(bad.ok());
    EXPECT_EQ(bad.error().full(), (dir / (std::string(r.name) + ".qr")).string() + ": " + r.reason);
  }
}

// No first byte marks it as a chunk, so it counts as found, as text of no bytes.
TEST(ScriptSearch, AnEmptyQrIsText) {
  testing::TempDir dir;
  dir.write("empty.qr", "");
  auto found = find_script(dir.path(), "empty");
  ASSERT_TRUE(found.ok());
  EXPECT_FALSE(found->binary);
  EXPECT_TRUE(found->bytes.empty());
}

}  // namespace
}  // namespace quorin
