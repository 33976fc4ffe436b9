/*
 * Checks how a running game becomes a save: numeric globals are walked out of Lua, the rest is
 * gathered from the world, journal, view and sound channels, and the result is written to a slot.
 * Expected text is compared literally, which pins the order and spelling of the file's keys. The
 * writing tests then break a step, by a Lua error, a blocked path or a killed process, and look at
 * what is left on disk.
 */
#include "save/save_gather.h"
#include "save/lua_globals.h"
#include "save/save_slots.h"
#include "save/save_writer.h"
#include "save/slot_labels.h"
#include "script/lua_state.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstdlib>
#include <random>

namespace quorin {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Globals = NumericGlobals;

class LuaGlobals : public ::testing::Test {
 protected:
  // A failed ASSERT leaves run() only; the test body goes on with whatever the chunk had set by
  // then.
  void run(const char* code) { ASSERT_EQ(luaL_dostring(L(), code), 0) << lua_tostring(L(), -1); }
  lua_State* L() { return lua_.get(); }
  LuaState lua_ = LuaState::create().value();
};

TEST_F(LuaGlobals, OnlyStringKeysWithNumbersSortedByBytes) {
  // Key 5 is not a string, and s, t and flag hold no numbers, so these four are left out. The rest
  // is ordered by byte: "B" is 0x42 and comes before "a", 0x61.
  run("a = 1.5 B = 2 s = 'x' t = {} _G[5] = 3 ab = 4 flag = true");
  // Lua's decimal escape \228 is the single byte 0xE4, which is not valid UTF-8 here, so the name
  // comes back with U+FFFD (EF BF BD) in its place.
  run("_G['z\\228hler'] = 6");  // a Latin-1 name
  auto globals = collect_numeric_globals(L());
  ASSERT_TRUE(globals.ok());
  EXPECT_EQ(*globals, (Globals{{"B", 2.0}, {"a", 1.5}, {"ab", 4.0}, {"z\xef\xbf\xbdhler", 6.0}}));
}

TEST_F(LuaGlobals, WalkIgnoresMetamethods) {
  run("setmetatable(_G, {__index = function() error('no') end, __newindex = function() error('no') end})");
  // A plain n = 1 would call __newindex and raise the error; rawset goes round it.
  run("rawset(_G, 'n', 1)");
  auto globals = collect_numeric_globals(L());
  ASSERT_TRUE(globals.ok()) << globals.error().message();
  EXPECT_EQ(*globals, (Globals{{"n", 1.0}}));
}

// A script that caught its own memory error and let the data go leaves the state full to its cap, with
// nothing collected: a save or a load collects and goes on.
TEST(LuaGlobalsMemory, GatherAndRestoreRunOnAStateLeftFull) {
  LuaState lua = LuaState::create(8u << 20).value();
  lua_State* L = lua.get();
  const char* fill =
      "BIG = {} pcall(function() while true do BIG[#BIG + 1] = {1, 2, 3, 4, 5, 6, 7, 8} end end) BIG = nil";
  ASSERT_EQ(luaL_dostring(L, ("kept = 7 " + std::string(fill)).c_str()), 0);
  auto globals = collect_numeric_globals(L);
  ASSERT_TRUE(globals.ok()) << globals.error().message();
  EXPECT_EQ(*globals, (Globals{{"kept", 7.0}}));

  // Filled a second time, because the gather above has already collected what the first run left.
  ASSERT_EQ(luaL_dostring(L, fill), 0);
  auto restored = restore_numeric_globals(L, Globals{{"kept", 8.0}, {"added", 9.0}});
  ASSERT_TRUE(restored.ok()) << restored.error().full();
  lua_getglobal(L, "added");
  EXPECT_EQ(lua_tonumber(L, -1), 9.0);
  lua_pop(L, 1);
}

// A gathering world: a zoom open in room 1, an item in the inventory.
World small_world() {
  World w = world_new();
  w.rooms.resize(2);
  // Timer fields run func, id, interval, elapsed, enabled, so this is timer 2 with 1 of 5 elapsed;
  // the file puts func last.
  w.rooms[1] = {"hall", "", "", "", {1}, {1}, {{"drip", 2, 5, 1, true}}, 1, 1};
  w.nodes.resize(2);
  w.nodes[1].faces = {"f1.jpg", "f2.jpg", "f3.jpg", "f4.jpg", "f5.jpg", "f6.jpg"};
  w.zooms.resize(2);
  w.zooms[1].texture = "desk.jpg";
  w.spots.resize(2);
  w.spots[1].enabled = true;
  w.items.resize(2);
  w.items[1].icon = "coin.tga";
  w.inventory = {0, 1};
  w.current_room = 1;
  w.view_state = VIEW_NODE;
  w.prev_view_state = VIEW_ZOOM;
  return w;
}

// Owns the state behind a SaveSources, above all the Lua state handed over as a bare pointer, so
// it must outlive the value from get(). Tests change its members before they call get().
struct Sources {
  LuaState lua = LuaState::create().value();
  World world = small_world();
  std::vector<std::string> journal = {"Day one"};
  std::vector<bool> seen = std::vector<bool>(1000, false);
  uint32_t menu_view = VIEW_NODE;

  SaveSources get() {
    seen[3] = true;
    return {lua.get(),
            world,
            {true, false, false, false, false, false, false, true},
            {311, 0, 2},
            true,
            "font.tga",
            journal,
            seen,
            0,
            1.5f,
            -0.5f,
            menu_view,
            [](uint64_t ch) {
              audio::ChannelSnapshot s;
              s.target_volume = 1.0f;
              s.volume = 1.0f;
              // The file gets gain 0.8 and not 0.25, so a save made in the middle of a fade keeps
              // the level the fade began from.
              if (ch == 1) s = {"music.ogg", 0.25f, 0.8f, 0, 3, true, true, true};  // fading out from 0.8
              return s;
            }};
  }
};

TEST(SaveGather, RecordsTheGameInFileOrder) {
  Sources src;
  luaL_dostring(src.lua.get(), "score = 12");
  auto d = gather_save_data(src.get(), "Chapter 1");
  ASSERT_TRUE(d.ok());
  const std::string text = format_save_data(*d);
  EXPECT_TRUE(
      text.starts_with(R"({"label":"Chapter 1","globals":[["score",12.0]],)"
                       R"("fx":[true,false,false,false,false,false,false,true],"ambience":[311,0,2],)"
                       R"("hints_active":true,"font":"font.tga","journal_lines":["Day one"],"journal_seen":[3],)"
                       R"("journal_first":0,"yaw":1.5,"look_y":-0.5,"state":4000,"prev_state":4002,"cur_room":1,)"))
      << text;
  // Room 0 and node 0 are written too, as blank records, because a record's place in its list is
  // its id.
  EXPECT_THAT(text, HasSubstr(R"("rooms":[{"cur_node":0,"entry_node":0,"zoom_stack":[],"timers":[]},)"
                              R"({"cur_node":1,"entry_node":1,"zoom_stack":[1],"timers":[{"id":2,"interval":5,)"
                              R"("elapsed":1,"enabled":true,"func":"drip"}]}],"node_faces":[[["","","","","",""],)"));
  EXPECT_THAT(text,
              HasSubstr(R"("zoom_textures":[["",""],["desk.jpg",""]],"objects_enabled":[false,true],)"
                        R"("items":[{"icon":"","title":"","refusal":"","refusal_audio":""},{"icon":"coin.tga",)"));
  EXPECT_THAT(text, HasSubstr(R"("inventory":[0,1],"channels":[{"ch":1,"file":"music.ogg","loaded":true,)"
                              R"("playing":true,"gain":0.8,"fade_in":0,"fade_out":3,"looped":true},{"ch":2,)"));
  EXPECT_TRUE(text.ends_with(R"({"ch":17,"file":"","loaded":false,"playing":false,"gain":1.0,"fade_in":0,)"
                             R"("fade_out":0,"looped":false}]})"));
  ASSERT_EQ(d->channels.size(), 17u);
  for (uint64_t ch = 1; ch <= 17; ++ch) EXPECT_EQ(d->channels[ch - 1].ch, ch);
}

TEST(SaveGather, ViewStateRecorded) {
  // Node and zoom views are saved as they are, and the five from VIEW_INVENTORY to VIEW_OVERLAY as
  // 4000, the node view. Under VIEW_MENU the menu_view is saved unchanged: there the inventory
  // gives 4003, and 0 stays 0.
  const std::tuple<ViewState, uint32_t, int32_t> cases[] = {
      {VIEW_NODE, 0, 4000},    {VIEW_ZOOM, 0, 4002},         {VIEW_INVENTORY, 0, 4000},
      {VIEW_JOURNAL, 0, 4000}, {VIEW_PROMPT, 0, 4000},       {VIEW_CUTSCENE, 0, 4000},
      {VIEW_OVERLAY, 0, 4000}, {VIEW_MENU, VIEW_ZOOM, 4002}, {VIEW_MENU, VIEW_INVENTORY, 4003},
      {VIEW_MENU, 0, 0},
  };
  for (const auto& [view, menu_view, saved] : cases) {
    Sources src;
    src.world.view_state = view;
    src.menu_view = menu_view;
    auto d = gather_save_data(src.get(), "");
    ASSERT_TRUE(d.ok());
    EXPECT_EQ(d->state, saved) << view << " " << menu_view;
  }
}

TEST(SaveGather, FadeSecondsKeepTheirBits) {
  audio::ChannelSnapshot s;
  s.fade_in_secs = 0xFFFFFFFFu;
  // Unsigned seconds go into a signed field, so 0xFFFFFFFF is stored as -1; the cast back gives
  // the same 32 bits.
  EXPECT_EQ(channel_save(4, s).fade_in, -1);
  EXPECT_EQ(static_cast<uint32_t>(channel_save(4, s).fade_in), s.fade_in_secs);
}

// Lua that runs out of memory mid-walk stands for any Lua error.
struct FailingAllocator {
  bool fail = false;
  static void* alloc(void* ud, void* ptr, size_t, size_t size) {
    // Lua frees a block by asking for size 0. This comes before the test of fail, so freeing still
    // works while new memory is refused.
    if (size == 0) {
      std::free(ptr);
      return nullptr;
    }
    if (static_cast<FailingAllocator*>(ud)->fail) return nullptr;
    return std::realloc(ptr, size);
  }
};

TEST(SaveWrite, LuaErrorWritesNothing) {
  testing::TempDir dir;
  Sources src;
  FailingAllocator allocator;
  lua_State* L = lua_newstate(&FailingAllocator::alloc, &allocator);
  SaveSources sources = src.get();
  sources.L = L;
  // Set only now, because lua_newstate needs memory to build the state; the walk is then the first
  // to be refused.
  allocator.fail = true;
  auto st = write_save(sources, dir / "new" / "quorin.001", "x");
  allocator.fail = false;
  lua_close(L);
  ASSERT_FALSE(st.ok());
  EXPECT_EQ(st.error().message(), "not enough memory");
  // The folder's absence shows that gathering finishes before the path is touched; a folder
  // created first would be left behind.
  EXPECT_FALSE(std::filesystem::exists(dir / "new"));
}

TEST(SaveWrite, CreatesTheFolderAndWritesOneLine) {
  testing::TempDir dir;
  Sources src;
  const auto path = save_file_path(dir / "a" / "b", QUICKSAVE_SLOT);
  ASSERT_TRUE(write_save(src.get(), path, "quicksave").ok());
  const std::string text = testing::read_text(path);
  EXPECT_TRUE(text.starts_with(R"({"label":"quicksave","globals":[)"));
  EXPECT_TRUE(text.ends_with("}]}"));
  EXPECT_EQ(read_save_label(path, &src.world), "quicksave");
}

std::vector<std::string> folder_names(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(SaveWrite, FailuresNameThePathAndLeaveNoTemporaryFile) {
  testing::TempDir dir;
  Sources src;
  testing::LogCapture log;
  // The slot's name is taken by a folder: the rename fails after the temporary file was written.
  std::filesystem::create_directories(dir / "quorin.003" / "inside");
  auto st = write_save(src.get(), dir / "quorin.003", "");
  ASSERT_FALSE(st.ok());
  // The error is the bare path with no cause joined to it; the failed write also leaves a DEBUG
  // line in the log.
  EXPECT_EQ(st.error().full(), (dir / "quorin.003").string());
  EXPECT_THAT(folder_names(dir.path()), ElementsAre("quorin.003"));
  EXPECT_TRUE(log.contains_fragment("DEBUG quorin::engine save: write "));

  // The settings folder's name is taken by a file.
  dir.write("blocked", "");
  st = write_save(src.get(), dir / "blocked" / "quorin.001", "");
  ASSERT_FALSE(st.ok());
  EXPECT_EQ(st.error().full(), "cannot create " + (dir / "blocked").string() + ": Not a directory");

  // A dangling link where the folder should be.
  std::filesystem::create_symlink(dir / "gone", dir / "link");
  st = write_save(src.get(), dir / "link" / "quorin.001", "");
  ASSERT_FALSE(st.ok());
  EXPECT_THAT(st.error().full(), HasSubstr("cannot create " + (dir / "link").string() + ": "));
}

// A writer killed at any moment leaves the slot holding either the old save or the new one.
TEST(SaveWrite, KilledWriterNeverDestroysTheSlot) {
  testing::TempDir dir;
  const auto path = save_file_path(dir.path(), AUTOSAVE_SLOT);
  SaveData data;
  data.label = "old";
  // With quotes and comma a line takes 63 bytes, so the list alone is about 189,000 bytes.
  data.journal_lines.assign(3000, std::string(60, 'x'));  // long enough to be caught mid-write
  ASSERT_TRUE(write_save_file(path, data).ok());
  std::mt19937 rng(7);
  for (int round = 0; round < 25; ++round) {
    const pid_t child = fork();
    // This must stop the test: after a failed fork child is -1, and kill(-1, SIGKILL) would signal
    // every process the user may signal.
    ASSERT_GE(child, 0);
    if (child == 0) {
      SaveData next = data;
      // The child must not leave this loop. Past it, it would run the parent's part of the test
      // and, on return, destroy its copy of the TempDir. SIGKILL ends it without running
      // destructors.
      for (int i = 0;; ++i) {
        next.label = fmt::format("new {}", i);
        (void)write_save_file(path, next);
      }
    }
    usleep(static_cast<useconds_t>(rng() % 20000));
    kill(child, SIGKILL);
    int status = 0;
    // Waiting reaps the child and makes sure it has stopped writing before the slot is read.
    waitpid(child, &status, 0);
    // A label is returned only for a file that loads whole, so a half-written slot would show up
    // here as nullopt. The label may come from an earlier round, if this child was killed before
    // its first write was done.
    const auto label = read_save_label(path);
    ASSERT_TRUE(label.has_value()) << "round " << round;
    EXPECT_TRUE(*label == "old" || label->starts_with("new ")) << *label;
  }
}

}  // namespace
}  // namespace quorin
