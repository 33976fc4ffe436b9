// The assembled sample game folder: its files, its precompiled scripts, and that every picture and
// function its script names is really there.
#include "base/file_io.h"
#include "bytecode/chunk_converter.h"
#include "picture_checks.h"

#include <gtest/gtest.h>

#include <lua.hpp>

#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace quorin::test {
namespace {

namespace fs = std::filesystem;
const fs::path GAME = SAMPLE_GAME_DIR;

// Lets unique_ptr close the Lua state on every way out of a test, including a failed ASSERT.
struct LuaCloser {
  void operator()(lua_State* L) const { lua_close(L); }
};
using LuaPtr = std::unique_ptr<lua_State, LuaCloser>;

// A file that cannot be read or converted is recorded as a test failure and comes back as an empty
// vector, so the caller goes on running unless it checks for that.
std::vector<uint8_t> converted(const fs::path& path) {
  auto bytes = read_file(path);
  EXPECT_TRUE(bytes) << path;
  if (!bytes) return {};
  EXPECT_FALSE(bytes->empty());
  // Precompiled Lua chunks begin with the escape byte 0x1B, which Lua source text does not.
  EXPECT_EQ(bytes->front(), 0x1B) << path << " is not precompiled";
  auto chunk = convert_chunk(*bytes);
  EXPECT_TRUE(chunk) << path << ": " << (chunk ? "" : chunk.error().full());
  return chunk ? std::move(chunk).value() : std::vector<uint8_t>{};
}

TEST(SampleGame, FolderHoldsItsFiveFiles) {
  for (const char* name : {"quorin.qr", "quorin.res", "quorin.cfg", "morvaneth.qr", "game.res"}) {
    EXPECT_TRUE(fs::is_regular_file(GAME / name)) << name;
  }
  auto cfg = read_file(GAME / "quorin.cfg");
  ASSERT_TRUE(cfg);
  // Compared byte for byte: a further key or a missing final newline fails.
  EXPECT_EQ(std::string(cfg->begin(), cfg->end()), "SCRIPT MORVANETH\n");
}

TEST(SampleGame, BothScriptsConvertAndLoad) {
  for (const char* name : {"quorin.qr", "morvaneth.qr"}) {
    SCOPED_TRACE(name);
    const std::vector<uint8_t> chunk = converted(GAME / name);
    LuaPtr L(luaL_newstate());
    // Loading only builds the function and does not run it. On failure Lua leaves its message on
    // top of the stack, which is what gets printed.
    EXPECT_EQ(luaL_loadbuffer(L.get(), reinterpret_cast<const char*>(chunk.data()), chunk.size(), name), 0)
        << lua_tostring(L.get(), -1);
  }
}

// Every qr call the script makes, with its arguments as text.
struct Call {
  std::string name;
  std::vector<std::string> args;
};

// Stands in for every qr function. Upvalue 1 points to the call list and upvalue 2 is the name
// that was looked up.
int record(lua_State* L) {
  auto* calls = static_cast<std::vector<Call>*>(lua_touserdata(L, lua_upvalueindex(1)));
  Call call{lua_tostring(L, lua_upvalueindex(2)), {}};
  for (int i = 1; i <= lua_gettop(L); ++i) {
    // Numbers turn into text, so 2002 is compared as "2002" later. Tables, booleans, functions and
    // nil give null and are stored as "", which keeps the later arguments at their positions.
    const char* s = lua_tostring(L, i);
    call.args.push_back(s ? s : "");
  }
  calls->push_back(std::move(call));
  // The script gets the number 0 back from each recorded call, whatever the function's name.
  lua_pushnumber(L, 0);
  return 1;
}

// Any global qr function the script looks up answers with a recorder.
int lookup(lua_State* L) {
  const char* key = lua_tostring(L, 2);
  // Returning no values makes any other missing global read as nil, as it would without the
  // metatable.
  if (!key || std::string_view(key).substr(0, 2) != "qr") return 0;
  // The push order sets the upvalue numbers `record` relies on: the list first, then the name.
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_pushstring(L, key);
  lua_pushcclosure(L, record, 2);
  return 1;
}

// Runs the sample script against recorders in place of the engine, then lets the tests inspect the
// calls. GoogleTest builds a new fixture for each test, so the calls and the Lua state are never
// shared between tests.
class SampleScript : public ::testing::Test {
 protected:
  void SetUp() override {
    auto game_res = open_resource_archive(GAME / "game.res");
    ASSERT_TRUE(game_res) << game_res.error().full();
    archive.emplace(std::move(game_res).value());

    const std::vector<uint8_t> chunk = converted(GAME / "morvaneth.qr");
    ASSERT_FALSE(chunk.empty());
    L.reset(luaL_newstate());
    luaL_openlibs(L.get());
    // Lua consults __index only for keys the globals table lacks, so the standard libraries and
    // the script's own functions are reached directly, and only missing names go to `lookup`.
    lua_pushvalue(L.get(), LUA_GLOBALSINDEX);
    lua_newtable(L.get());
    lua_pushlightuserdata(L.get(), &calls);
    lua_pushcclosure(L.get(), lookup, 1);
    lua_setfield(L.get(), -2, "__index");
    lua_setmetatable(L.get(), -2);
    lua_pop(L.get(), 1);
    ASSERT_EQ(luaL_loadbuffer(L.get(), reinterpret_cast<const char*>(chunk.data()), chunk.size(), "morvaneth"), 0);
    // Running the main chunk fills `calls`; functions the script merely defines are not run by
    // this.
    ASSERT_EQ(lua_pcall(L.get(), 0, 0, 0), 0) << lua_tostring(L.get(), -1);
  }

  // The pointers lead into `calls` and hold only until another call is recorded, since growing the
  // vector may move its elements.
  std::vector<const Call*> calls_of(std::string_view name) const {
    std::vector<const Call*> out;
    for (const Call& c : calls) {
      if (c.name == name) out.push_back(&c);
    }
    return out;
  }

  // A missing name that starts with "qr" also counts as a function, because this read goes through
  // `lookup` too.
  bool is_global_function(const std::string& name) {
    lua_getfield(L.get(), LUA_GLOBALSINDEX, name.c_str());
    const bool f = lua_isfunction(L.get(), -1);
    lua_pop(L.get(), 1);
    return f;
  }

  std::optional<ResourceArchive> archive;
  std::vector<Call> calls;
  // Declared after `calls` so that it is destroyed first: the Lua state holds a raw pointer to
  // that list.
  LuaPtr L;
};

TEST_F(SampleScript, InitialisesFirstAndRunsLast) {
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.front().name, "qrInit");
  EXPECT_EQ(calls.back().name, "qrRun");
}

TEST_F(SampleScript, EveryPictureItNamesIsInGameResWithItsMask) {
  int masks = 0;
  for (const Call* c : calls_of("qrTexture")) {
    ASSERT_EQ(c->args.size(), 2u);
    const std::string& file = c->args[1];
    SCOPED_TRACE(file);
    auto p = load_picture(*archive, file);
    ASSERT_TRUE(p);
    // Pictures set for 2002 may have any size; the others must be 1024 x 1024.
    const bool face = c->args[0] != "2002";
    if (face) {
      EXPECT_EQ(p->width, 1024u);
      EXPECT_EQ(p->height, 1024u);
    }
    // The engine derives the mask's name from the picture's; a mask that is there must match it.
    const std::string mask = file.substr(0, file.find('.')) + "_msk.tga";
    if (archive->find(mask)) {
      auto m = load_picture(*archive, mask);
      ASSERT_TRUE(m) << mask;
      EXPECT_EQ(m->width, p->width);
      EXPECT_EQ(m->height, p->height);
      ++masks;
    }
  }
  EXPECT_GT(masks, 0) << "no face shows the sky";
}

TEST_F(SampleScript, EveryFunctionAndTargetItNamesExists) {
  std::map<std::string, std::set<std::string>> created;  // type code -> names
  // Names are grouped by type code, so a target counts only if it was created under the same code
  // that refers to it.
  for (const Call* c : calls_of("qrCreate")) created[c->args.at(0)].insert(c->args.at(1));

  std::vector<std::string> functions;
  for (const Call* c : calls_of("qrOnEnter")) functions.push_back(c->args.at(0));
  for (const Call* c : calls_of("qrTimerCreate")) functions.push_back(c->args.at(2));
  for (const Call* c : calls_of("qrOnClick")) {
    const std::string& kind = c->args.at(0);
    // For 31 the second argument is a function name, for the three codes below it is the name of
    // something created; other kinds are not checked.
    if (kind == "31") functions.push_back(c->args.at(1));
    if (kind == "2000" || kind == "2001" || kind == "2002") {
      EXPECT_TRUE(created[kind].count(c->args.at(1))) << kind << " " << c->args.at(1);
    }
  }
  for (const Call* c : calls_of("qrChoiceAdd")) functions.push_back(c->args.at(1));
  const std::vector<const Call*> menu = calls_of("qrMenuSet");
  ASSERT_EQ(menu.size(), 1u);
  // These are copies on purpose: running the functions below records more calls, which can
  // invalidate the pointers in `menu`.
  const std::array<std::string, 2> games = {menu[0]->args.at(7), menu[0]->args.at(8)};
  functions.insert(functions.end(), games.begin(), games.end());
  // Without these two checks the loops above could pass having collected nothing.
  EXPECT_FALSE(calls_of("qrTimerCreate").empty());
  EXPECT_FALSE(calls_of("qrChoiceAdd").empty());
  for (const std::string& f : functions) EXPECT_TRUE(is_global_function(f)) << f;
  // The game and the bonus episode start from the menu: their switches count as well.
  for (const std::string& game : games) {
    lua_getfield(L.get(), LUA_GLOBALSINDEX, game.c_str());
    ASSERT_EQ(lua_pcall(L.get(), 0, 0, 0), 0) << lua_tostring(L.get(), -1);
  }
  // Counts the switches from the main chunk and from both menu functions together.
  ASSERT_EQ(calls_of("qrSwitch").size(), 2u);
  for (const Call* c : calls_of("qrSwitch")) EXPECT_TRUE(created[c->args.at(0)].count(c->args.at(1)));
}

TEST_F(SampleScript, MenuPicturesAreInGameResAtTheirSizes) {
  const std::vector<const Call*> menu = calls_of("qrMenuSet");
  ASSERT_EQ(menu.size(), 1u);
  // Arguments 0 to 6 are pictures, the first 256 x 128 and the other six 128 x 112; 7 and 8 are
  // the functions that start the games.
  for (size_t i = 0; i < 7; ++i) {
    const std::string& file = menu[0]->args.at(i);
    SCOPED_TRACE(file);
    auto p = load_picture(*archive, file);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->width, i == 0 ? 256u : 128u);
    EXPECT_EQ(p->height, i == 0 ? 128u : 112u);
  }
  // The menu picture is drawn in the 1024 x 640 scene area, one pixel to a unit.
  const std::vector<const Call*> ex = calls_of("qrMenuSetEx");
  ASSERT_EQ(ex.size(), 1u);
  EXPECT_EQ(ex[0]->args.at(0), "3008");
  auto back = load_picture(*archive, ex[0]->args.at(1));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->width, 1024u);
  EXPECT_EQ(back->height, 640u);
}

TEST_F(SampleScript, PointersAreDrawnForTheHotSpotsTheyArePlacedBy) {
  // The engine draws a pointer 8 units up-left of the mouse for the menu, choice-list and look
  // slots, 24 for the take and walk slots and 32 for the slideshow arrows: an arrow's tip, a ring's
  // centre, a shape's centre sits there.
  struct Case {
    int kind;
    float hot_spot;
    bool tip;
  };
  const std::vector<Case> cases = {{3005, 8, true}, {22, 8, false}, {23, 8, true},  {32, 24, false}, {24, 24, false},
                                   {3, 32, false},  {4, 32, false}, {5, 32, false}, {6, 32, false}};
  std::map<int, std::string> files;
  for (const Call* c : calls_of("qrCursor")) files[std::stoi(c->args.at(0))] = c->args.at(1);
  // Equal sizes, together with the lookup of each kind below, mean the script sets exactly these
  // slots. A slot set twice keeps its last file.
  EXPECT_EQ(files.size(), cases.size());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    ASSERT_TRUE(files.count(c.kind));
    auto p = load_picture(*archive, files[c.kind]);
    ASSERT_TRUE(p);
    ASSERT_EQ(p->width, 64u);
    ASSERT_EQ(p->height, 64u);
    // Counting only pixels more than half opaque keeps a faint edge or shadow from shifting the
    // measured box.
    const Box shape = bounding_box(*p, 0, 0, 64, 64, [](Pixel q) { return q.a > 128; });
    ASSERT_FALSE(shape.empty());
    if (c.tip) {
      // With a hot spot of 8 the first solid column and row must lie within 1.5 of 7, that is from
      // 6 to 8.
      EXPECT_NEAR(shape.left, c.hot_spot - 1, 1.5f);
      EXPECT_NEAR(shape.top, c.hot_spot - 1, 1.5f);
    } else {
      // Pixel indices start at 0, so a shape filling columns 0 to 63 has its centre at 31.5, half
      // a pixel below the hot spot of 32.
      EXPECT_NEAR(shape.centre_x(), c.hot_spot - 0.5f, 1.0f);
      EXPECT_NEAR(shape.centre_y(), c.hot_spot - 0.5f, 1.0f);
    }
    EXPECT_EQ(pixel_at(*p, 63, 63).a, 0);  // clear round the shape
  }
}

}  // namespace
}  // namespace quorin::test
