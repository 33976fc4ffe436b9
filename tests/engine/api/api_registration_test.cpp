// The qr table and its registration, on a bare Lua state whose engine reference is empty.
#include "engine/api/api_table.h"
#include "engine/scene/cursor_slots.h"
#include "engine/state/engine.h"
#include "script/lua_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace quorin {
namespace {

// The script interface as the game's scripts know it, in its documented order.
const std::vector<std::string> EXPECTED_NAMES = {"qrAbort",
                                                 "qrAttach",
                                                 "qrAudio",
                                                 "qrBegin",
                                                 "qrBind",
                                                 "qrChoiceAdd",
                                                 "qrChoiceClear",
                                                 "qrChoiceGo",
                                                 "qrChoiceRemove",
                                                 "qrCreate",
                                                 "qrCursor",
                                                 "qrCutscene",
                                                 "qrDisable",
                                                 "qrEnable",
                                                 "qrEnd",
                                                 "qrFeedback",
                                                 "qrFeedbackEx",
                                                 "qrFont",
                                                 "qrFootstep",
                                                 "qrFXPlay",
                                                 "qrFXPlayEx",
                                                 "qrFXSet",
                                                 "qrFXStop",
                                                 "qrGet",
                                                 "qrGo",
                                                 "qrHints",
                                                 "qrHintsSet",
                                                 "qrInit",
                                                 "qrInventoryAdd",
                                                 "qrInventoryReaction",
                                                 "qrInventoryRemove",
                                                 "qrInventorySet",
                                                 "qrJournalAdd",
                                                 "qrJournalClear",
                                                 "qrJournalSet",
                                                 "qrJournalShow",
                                                 "qrLoadSettings",
                                                 "qrLoadSubtitle",
                                                 "qrLock",
                                                 "qrLookAt",
                                                 "qrMenuSet",
                                                 "qrMenuSetEx",
                                                 "qrMenuSetSaveFunc",
                                                 "qrMenuShow",
                                                 "qrMotion",
                                                 "qrMusicFadeIn",
                                                 "qrMusicFadeOut",
                                                 "qrMusicPlay",
                                                 "qrMusicStop",
                                                 "qrOnClick",
                                                 "qrOnEnter",
                                                 "qrOnExit",
                                                 "qrOnHover",
                                                 "qrOverlay",
                                                 "qrPlace",
                                                 "qrPlaylistClear",
                                                 "qrPlaylistFirst",
                                                 "qrPlaylistLast",
                                                 "qrPlaylistNext",
                                                 "qrPlaylistPrevious",
                                                 "qrPlaylistQueue",
                                                 "qrPlaylistStart",
                                                 "qrPlaylistStop",
                                                 "qrReaction",
                                                 "qrRun",
                                                 "qrScriptAdd",
                                                 "qrScriptGo",
                                                 "qrSet",
                                                 "qrSetAmbience",
                                                 "qrSetLastVisited",
                                                 "qrSleep",
                                                 "qrStill",
                                                 "qrSwitch",
                                                 "qrTerminate",
                                                 "qrTexture",
                                                 "qrTextureUpdate",
                                                 "qrTimerCreate",
                                                 "qrTimerCreateGlobal",
                                                 "qrTrackFadeOut",
                                                 "qrTrackPlay",
                                                 "qrTrackSet",
                                                 "qrTrackSet3D",
                                                 "qrTrackSetEx",
                                                 "qrTrackStop",
                                                 "qrUnloadSubtitle",
                                                 "qrUnlock",
                                                 "qrWait"};

// The lambda takes an unsigned char because std::tolower is undefined for negative values, which a
// plain char can hold. Lowercasing gives the order the table test needs: as raw bytes "qrFXPlay"
// sorts before "qrFootstep" ('X' < 'o'), while in lower case "qrfootstep" comes first ('o' < 'x').
std::string lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

// SetUp registers nothing, so a test that needs the qr globals calls register_api itself and
// passes an empty engine reference. The table and argument tests work without that call.
class Registration : public ::testing::Test {
 protected:
  // A failed ASSERT here makes gtest skip the test body, so the tests may use L without checking
  // it. lua_ is a pointer because the state exists only once create() has succeeded, and its value
  // is moved out of the result.
  void SetUp() override {
    auto created = LuaState::create();
    ASSERT_TRUE(created.ok());
    lua_ = std::make_unique<LuaState>(std::move(created).value());
    L = lua_->get();
  }
  // Runs the expression as a Lua chunk with "return " in front and describes the value on top of
  // the stack: its type name, then its number if it converts to one. std::to_string prints six
  // decimals, so 1 reads "number 1.000000", and nil reads just "nil". If the chunk returns several
  // values, the last one is described. A Lua error comes back as text starting with "error: ", so
  // it fails the caller's comparison with the message in view.
  std::string eval(const std::string& expression) {
    if (luaL_dostring(L, ("return " + expression).c_str()) != 0) return std::string("error: ") + lua_tostring(L, -1);
    std::string out = luaL_typename(L, -1);
    if (lua_isnumber(L, -1)) out += " " + std::to_string(lua_tonumber(L, -1));
    // Clears the results so that they do not pile up below those of the next call.
    lua_settop(L, 0);
    return out;
  }
  // Owns the Lua state. L is a borrowed pointer taken from it and is valid only as long as this
  // object lives.
  std::unique_ptr<LuaState> lua_;
  lua_State* L = nullptr;
};

// The size check must be fatal, because the first loop indexes EXPECTED_NAMES with the table's own
// length. The second loop compares neighbours with a strict less-than, so it rejects two names
// that differ only in case as well as a wrong order. A new function needs its entry at the same
// place in both lists.
TEST_F(Registration, TableHoldsTheInterfaceInCaseInsensitiveOrder) {
  ASSERT_EQ(API_TABLE.size(), EXPECTED_NAMES.size());
  for (size_t i = 0; i < API_TABLE.size(); ++i) EXPECT_EQ(API_TABLE[i].name, EXPECTED_NAMES[i]) << i;
  for (size_t i = 1; i < API_TABLE.size(); ++i) EXPECT_LT(lower(API_TABLE[i - 1].name), lower(API_TABLE[i].name));
}

// Works from both sides: each expected name must be a function, then a walk over _G counts the
// string keys that start with "qr". An extra global leaves the first loop green but raises the
// count above 87. That number is the length of EXPECTED_NAMES written out as text, so it has to
// change together with the list. The Lua snippets also need the base and string libraries in the
// state.
TEST_F(Registration, EveryNameBecomesAGlobalFunctionAndNothingElse) {
  ASSERT_TRUE(register_api(L, std::weak_ptr<Engine>()).ok());
  for (const std::string& name : EXPECTED_NAMES)
    EXPECT_EQ(eval("type(" + name + ") == 'function' and 1 or 0"), "number 1.000000") << name;
  // No other qr global appears.
  EXPECT_EQ(eval("(function() local n = 0 for k, v in pairs(_G) do if type(k) == 'string' and k:sub(1, 2) == 'qr' "
                 "then n = n + 1 end end return n end)()"),
            "number 87.000000");
}

// A default-constructed weak_ptr locks to null just as an expired one does, so no engine has to be
// built and destroyed here. The calls include qrTerminate and qrRun, which with a live engine
// would end the run or wait.
TEST_F(Registration, CallsAfterTheEngineIsGoneReturnOneNil) {
  auto engine_gone = std::weak_ptr<Engine>();
  ASSERT_TRUE(register_api(L, engine_gone).ok());
  // The element type is std::string, not const char*, because the calls are joined to string
  // literals with + below.
  for (const std::string call : {"qrGet(1038)", "qrTerminate()", "qrCreate(2000, 'r')", "qrRun()"}) {
    // select('#', ...) counts the results. eval alone would not notice a surplus value, since it
    // describes just the last one.
    EXPECT_EQ(eval("select('#', " + call + ")"), "number 1.000000") << call;
    EXPECT_EQ(eval(call), "nil") << call;
  }
}

// Shows where the two readings of one argument part ways. -3 is no valid count and becomes 0, yet
// as a flag it is true because it is not zero. 0.4 is false as a flag although it is not zero, so
// the flag follows the rounded integer. 2.5 gives the count 2, the text '9' is read as a number,
// and a table counts as 0 and false.
TEST_F(Registration, ArgumentsReadInTheirCountAndFlagForms) {
  const struct {
    const char* argument;
    uint32_t count;
    bool flag;
  } cases[] = {{"-3", 0, true}, {"'9'", 9, true}, {"0.4", 0, false}, {"2.5", 2, true}, {"{}", 0, false}};
  for (const auto& c : cases) {
    // The chunk leaves its value on the empty stack at index 1, which is where collect() finds the
    // first argument. The lua_settop at the end of the loop restores the empty stack; without it
    // the next value would land at index 2 and args.count(1) would read the old one.
    ASSERT_EQ(luaL_dostring(L, (std::string("return ") + c.argument).c_str()), 0) << c.argument;
    const ApiArgs args = ApiArgs::collect(L);
    EXPECT_EQ(args.count(1), c.count) << c.argument;
    EXPECT_EQ(args.flag(1), c.flag) << c.argument;
    lua_settop(L, 0);
  }
}

// Needs no Lua state, hence a plain TEST without the fixture. The mapping is no single offset: 3
// to 6 give 58 to 61, 21 to 24 give 19 to 22, but 25 jumps to 57, and 32 and 33 share slot 23.
// Kinds such as 2, 26 and 0, which lie just outside the ranges, must give an empty optional rather
// than a neighbouring slot.
TEST(CursorSlot, KindsMapToTheirPointerSlots) {
  const std::vector<std::pair<int32_t, std::optional<uint32_t>>> cases = {
      {3, 58},  {4, 59},  {5, 60},  {6, 61},    {21, 19},          {22, 20},           {23, 21},         {24, 22},
      {25, 57}, {32, 23}, {33, 23}, {3005, 18}, {2, std::nullopt}, {26, std::nullopt}, {0, std::nullopt}};
  for (const auto& [kind, slot] : cases) EXPECT_EQ(cursor_slot(kind), slot) << kind;
}

}  // namespace
}  // namespace quorin
