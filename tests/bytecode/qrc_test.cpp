// Chunks made by the qrc tool convert back to the system Lua's own dump, load and run.
#include "bytecode/chunk_converter.h"
#include "qrc/chunk_compiler.h"
#include "support/process.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <memory>
#include <regex>

namespace quorin {
namespace {

using testing::run_process;
using testing::TempDir;

// The raw literal keeps \0 as Lua's two-character escape, so the string_view isn't cut short
// there. The expected result follows from the script: #greeting is 5 + 1 + 5 = 11, and inc(1, 2)
// adds 2.5 * 2, then inc(nil) adds 2.5 * 1, since select counts a nil argument, giving 7.5.
constexpr std::string_view SCRIPT = R"lua(
local greeting = "hello\0world"
local counter = 0
local function make(step)
  return function(...)
    counter = counter + step * select("#", ...)
    return counter
  end
end
local inc = make(2.5)
inc(1, 2)
inc(nil)
local t = { flag = true, none = nil, [1] = "one", nested = { deep = function() return #greeting end } }
result = string.format("%s|%d|%g|%s|%s", greeting:sub(1, 5), t.nested.deep(), counter, tostring(t.flag), t[1])
)lua";

struct LuaCloser {
  void operator()(lua_State* L) const { lua_close(L); }
};

std::string run_chunk(const std::vector<uint8_t>& chunk) {
  std::unique_ptr<lua_State, LuaCloser> L(luaL_newstate());
  luaL_openlibs(L.get());
  // The call runs only if the load succeeded; either failure leaves its message on top of the
  // stack.
  if (luaL_loadbuffer(L.get(), reinterpret_cast<const char*>(chunk.data()), chunk.size(), "=test") != 0 ||
      lua_pcall(L.get(), 0, 0, 0) != 0) {
    return std::string("error: ") + lua_tostring(L.get(), -1);
  }
  lua_getglobal(L.get(), "result");
  const char* s = lua_tostring(L.get(), -1);
  // The text belongs to the Lua state, so it is copied into the returned string before L closes
  // the state.
  return s ? s : "no result";
}

TEST(Qrc, ChunkConvertsBackToTheSystemDumpAndRuns) {
  TempDir dir;
  const auto source = dir.write("script.lua", SCRIPT);
  auto compiled = run_process({QRC_PATH, source.string(), (dir / "script.qr").string()});
  ASSERT_EQ(compiled.exit_code, 0) << compiled.err;
  const std::string game = testing::read_text(dir / "script.qr");
  const std::vector<uint8_t> game_chunk(game.begin(), game.end());
  ASSERT_GT(game_chunk.size(), 12u);
  EXPECT_EQ(game_chunk[8], 4) << "the game's size_t width";

  // The chunk name is stored in the dump, so it must equal the one the tool writes for the
  // byte-for-byte comparison to hold.
  auto native = qrc::compile_native(SCRIPT, "@script.lua");
  ASSERT_TRUE(native.ok()) << native.error().full();
  auto converted = convert_chunk(game_chunk);
  ASSERT_TRUE(converted.ok()) << converted.error().full();
  EXPECT_EQ(*converted, *native);
  EXPECT_EQ(run_chunk(*converted), "hello|11|7.5|true|one");
}

TEST(Qrc, EveryPrefixOfARealChunkFailsCleanly) {
  auto chunk = qrc::compile_game_chunk(SCRIPT, "@script.lua");
  ASSERT_TRUE(chunk.ok());
  const std::regex truncated("truncated chunk at ([0-9]+)");
  // Starts just past the 12-byte header and stops one byte short of the whole chunk.
  for (size_t len = 12; len < chunk->size(); ++len) {
    auto out = convert_chunk(std::span<const uint8_t>(chunk->data(), len));
    ASSERT_FALSE(out.ok()) << len;
    std::smatch m;
    // The match results point into this string, so it has to outlive them.
    const std::string& message = out.error().message();
    ASSERT_TRUE(std::regex_match(message, m, truncated)) << len << ": " << message;
    const size_t at = std::stoul(m[1]);
    // The reported offset lies past the header but not past the cut: a 12-byte prefix must report
    // exactly 12.
    ASSERT_TRUE(at >= 12 && at <= len) << len << ": " << message;
  }
}

TEST(Qrc, DeepNestingTheLuaLoaderAcceptsConverts) {
  // 150 nested functions: well inside both limits.
  std::string text;
  for (int i = 0; i < 150; ++i) text += "local function f() ";
  text += "result = 'deep' ";
  // Each level calls the function it has just closed, so the last call descends through all 150
  // and only the innermost sets result.
  for (int i = 0; i < 150; ++i) text += "end f() ";
  auto chunk = qrc::compile_game_chunk(text, "=deep");
  ASSERT_TRUE(chunk.ok()) << chunk.error().full();
  auto converted = convert_chunk(*chunk);
  ASSERT_TRUE(converted.ok()) << converted.error().full();
  EXPECT_EQ(run_chunk(*converted), "deep");
}

TEST(Qrc, ReportsCompileErrorsAndUsage) {
  TempDir dir;
  const auto bad = dir.write("bad.lua", "local = 1");
  auto r = run_process({QRC_PATH, bad.string(), (dir / "bad.qr").string()});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.err.find("bad.lua:1:"), std::string::npos) << r.err;
  EXPECT_FALSE(std::filesystem::exists(dir / "bad.qr"));
  // Without an output path the tool exits with 2, its usage error, distinct from 1 for a script
  // that doesn't compile.
  EXPECT_EQ(run_process({QRC_PATH, bad.string()}).exit_code, 2);
}

}  // namespace
}  // namespace quorin
