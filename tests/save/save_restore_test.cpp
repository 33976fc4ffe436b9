/*
 * Checks how a loaded save is put into a game. A fake target records the calls made on it as text
 * and holds a world and a Lua state, so tests can compare the order of steps, the world's fields
 * and the globals. Some tests hand a SaveData straight to apply_save; those about refused files go
 * through restore_save, which reads and checks the file first. A refused file must leave the
 * target as it was.
 */
#include "save/save_restore.h"
#include "fake_save_target.h"
#include "sample_save.h"
#include "save/save_file.h"
#include "save/save_slots.h"
#include "save/save_writer.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <fstream>
#include <functional>

namespace quorin {
namespace {

using ::testing::ElementsAre;
using testing::FakeSaveTarget;
using ::testing::HasSubstr;

// Fields run ch, file, loaded, playing, gain, fade_in, fade_out, looped.
ChannelSave idle(uint64_t ch) { return {ch, "", false, false, 1.0f, 0, 0, false}; }

TEST(SaveRestore, StepsRunInOrder) {
  FakeSaveTarget target;
  target.run("a = 5");
  SaveData d = testing::sample_save();
  d.globals = {{"a", 1.0}};
  // Channel 1 is a playing sound, 2 is empty, and 8 is one the restore leaves alone, so no call
  // below names it. The list order 1, 8, 2 is kept.
  d.channels = {{1, "music/theme.ogg", true, true, 0.5f, 2, 3, true}, idle(8), idle(2)};

  ASSERT_TRUE(apply_save(target, d).ok());
  // A channel is freed before anything is loaded into it. The record gives fade_in 2 before
  // fade_out 3, but the calls are made the other way round. The room is entered before the zoom on
  // top of its stack, and the camera is set after both switches. Item 1 gets texture 65, which is
  // 64 plus its id.
  EXPECT_THAT(target.calls,
              ElementsAre("fx 10100010", "ambience -1 0 42", "hints true", "journal 2 lines, first 1",  //
                          "free 1", "load 1 'music/theme.ogg'", "volume 1 0.5", "play 1 looped", "fade_out 1 3",
                          "fade_in 1 2",           //
                          "free 2", "volume 2 1",  //
                          "switch 2000 study", "switch 2002 safe", "camera 3.1415927 -0.25", "texture 65 coin.tga",
                          "font font_def.tga"));
  EXPECT_EQ(target.global_a_at_switch, "1");  // the room's entry function sees the restored globals
  const World& w = target.world();
  EXPECT_EQ(w.current_room, 2u);
  EXPECT_EQ(w.bound(TYPE_ROOM), 2u);
  // Without the pop the stack would end as 1, 2, 2.
  EXPECT_THAT(w.rooms[2].zoom_stack, ElementsAre(1u, 2u));  // popped, then pushed again by the switch
  EXPECT_EQ(w.rooms[2].timers, (std::vector<Timer>{{"drip", 1, 5, 0, false}}));
  EXPECT_EQ(w.global_timers, (std::vector<Timer>{{"on_bell", 7, 30, 12, true}}));
  EXPECT_EQ(w.nodes[1].faces[0], "a1.jpg");
  EXPECT_EQ(w.zooms[1].mask, "desk_mask.tga");
  EXPECT_TRUE(w.spots[1].enabled);
  EXPECT_EQ(w.items[1].refusal_audio, "voice/refuse.ogg");
  EXPECT_THAT(w.inventory, ElementsAre(0u, 2u, 1u));
  EXPECT_EQ(w.prev_view_state, 4000u);
}

// setup changes the sample save, the target or both before apply_save runs, and check looks at the
// target afterwards.
struct Case {
  const char* name;
  std::function<void(SaveData&, FakeSaveTarget&)> setup;
  std::function<void(FakeSaveTarget&)> check;
};

// As a load does it: the whole file is read and checked before anything is changed.
Status restore_save(FakeSaveTarget& target, const std::filesystem::path& path) {
  // The target's own world is what the ids are checked against. On an error the function returns
  // here, before apply_save has made a single call.
  auto data = read_save_file(path, &target.world());
  if (!data) return std::move(data).error();
  return apply_save(target, *data);
}

bool called(const FakeSaveTarget& t, const std::string& prefix) {
  // The match is by prefix, so "switch" finds any switch, but "free 1" would also find "free 17".
  // Give enough of the call to tell them apart.
  for (const auto& c : t.calls)
    if (c.starts_with(prefix)) return true;
  return false;
}

TEST(SaveRestore, AppliesEachPartAsSaved) {
  const Case cases[] = {
      {"empty globals leave every global",
       [](SaveData& d, FakeSaveTarget& t) {
         // global() gives text, so the sum in the check joins "5" and "7" to "57".
         t.run("a = 5 b = 7");
         d.globals.clear();
       },
       [](FakeSaveTarget& t) { EXPECT_EQ(t.global("a") + t.global("b"), "57"); }},
      {"saved globals replace the numeric ones only",
       [](SaveData& d, FakeSaveTarget& t) {
         // b is a number the save does not hold, so it becomes nil; s and t are no numbers and
         // stay.
         t.run("a = 5 b = 7 s = 'x' t = {}");
         d.globals = {{"a", 1.0}};
       },
       [](FakeSaveTarget& t) {
         EXPECT_EQ(t.global("a"), "1");
         EXPECT_EQ(t.global("b"), "nil");
         EXPECT_EQ(t.global("s"), "x");
         t.run("assert(type(t) == 'table' and type(math) == 'table')");
       }},
      {"cur_room 0 switches nothing", [](SaveData& d, FakeSaveTarget&) { d.cur_room = 0; },
       [](FakeSaveTarget& t) { EXPECT_FALSE(called(t, "switch")); }},
      {"a zoom view with an empty stack enters the room only",
       [](SaveData& d, FakeSaveTarget&) { d.rooms[2].zoom_stack.clear(); },
       [](FakeSaveTarget& t) {
         EXPECT_TRUE(called(t, "switch 2000 study"));
         EXPECT_FALSE(called(t, "switch 2002"));
       }},
      {"the node view keeps the stack and opens no zoom", [](SaveData& d, FakeSaveTarget&) { d.state = 4000; },
       [](FakeSaveTarget& t) {
         EXPECT_FALSE(called(t, "switch 2002"));
         EXPECT_THAT(t.world().rooms[2].zoom_stack, ElementsAre(1u, 2u));
       }},
      {"extra saved records are passed over, extra world records kept",
       [](SaveData& d, FakeSaveTarget& t) {
         // The world has rooms 0 to 2, so the added room has no place to go. The shortened
         // objects_enabled reaches spot 0 alone, and spot 2 keeps the flag set here.
         d.rooms.push_back({9, 9, {}, {}});
         d.items.push_back({"extra.tga", "", "", ""});
         d.objects_enabled = {true};
         t.world().spots[2].enabled = true;
       },
       [](FakeSaveTarget& t) {
         EXPECT_EQ(t.world().rooms.size(), 3u);
         EXPECT_TRUE(t.world().spots[2].enabled);
         EXPECT_FALSE(called(t, "texture 67"));
       }},
      {"an empty inventory is [0] and nothing stays in hand",
       [](SaveData& d, FakeSaveTarget& t) {
         // Entry 0 is put back even when the save has none, and held item 2 is dropped because it
         // is no longer carried.
         d.inventory.clear();
         t.world().held_item = 2;
       },
       [](FakeSaveTarget& t) {
         EXPECT_THAT(t.world().inventory, ElementsAre(0u));
         EXPECT_EQ(t.world().held_item, 0u);
       }},
      {"journal ids past the flags are passed over",
       [](SaveData& d, FakeSaveTarget&) {
         d.journal_seen = {5, 1200};
       },
       [](FakeSaveTarget& t) {
         ASSERT_EQ(t.journal_seen.size(), JOURNAL_SEEN_FLAGS);
         EXPECT_EQ(std::count(t.journal_seen.begin(), t.journal_seen.end(), true), 1);
         EXPECT_TRUE(t.journal_seen[5]);
       }},
      {"only items with an icon get a picture",
       [](SaveData& d, FakeSaveTarget&) {
         d.items.push_back({"", "Key", "", ""});
       },
       [](FakeSaveTarget& t) {
         EXPECT_TRUE(called(t, "texture 65 coin.tga"));
         EXPECT_FALSE(called(t, "texture 66"));
       }},
      {"an empty channel takes its volume",
       [](SaveData& d, FakeSaveTarget&) {
         d.channels = {{3, "", false, false, 0.4f, 0, 0, false}};
       },
       [](FakeSaveTarget& t) {
         EXPECT_TRUE(called(t, "free 3"));
         EXPECT_TRUE(called(t, "volume 3 0.4"));
         EXPECT_FALSE(called(t, "load"));
       }},
      {"a loaded channel without a file loads nothing and takes its volume",
       [](SaveData& d, FakeSaveTarget&) {
         // The empty name still goes to load, and the volume is set although no sound came of it.
         d.channels = {{4, "", true, false, 0.3f, 0, 0, false}};
       },
       [](FakeSaveTarget& t) {
         EXPECT_TRUE(called(t, "load 4 ''"));
         EXPECT_TRUE(called(t, "volume 4 0.3"));
       }},
      {"footsteps and zoom sounds are left alone",
       [](SaveData& d, FakeSaveTarget&) {
         // Channels 8 and 14 are skipped although the save has them loaded and playing: no free,
         // no volume.
         d.channels = {{8, "step.ogg", true, true, 1, 0, 0, true}, {14, "zoom.ogg", true, true, 1, 0, 0, false}};
       },
       [](FakeSaveTarget& t) {
         EXPECT_FALSE(called(t, "free"));
         EXPECT_FALSE(called(t, "volume"));
       }},
      {"a negative fade of a hand-made file keeps its bits",
       [](SaveData& d, FakeSaveTarget&) {
         // -1 in the signed field becomes 4294967295 seconds, the reverse of what the gathering
         // side does with large values.
         d.channels = {{5, "", false, false, 1, -1, 0, false}};
       },
       [](FakeSaveTarget& t) { EXPECT_TRUE(called(t, "fade_in 5 4294967295")); }},
      {"no font keeps the font", [](SaveData& d, FakeSaveTarget&) { d.font.clear(); },
       [](FakeSaveTarget& t) { EXPECT_FALSE(called(t, "font")); }},
  };
  // A new target and a new copy of the sample are made for the case, so no change leaks into the
  // next one.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeSaveTarget target;
    SaveData d = testing::sample_save();
    c.setup(d, target);
    ASSERT_TRUE(apply_save(target, d).ok());
    c.check(target);
  }
}

TEST(SaveRestore, ItemPicturesStayInsideTheTextureSlots) {
  FakeSaveTarget target;
  // Ids now run from 0 to 65. A picture goes to slot 64 + id, so item 63 takes slot 127, the last
  // one, and item 64 would need 128. It is passed over with a warning, and the load still
  // succeeds.
  target.world().items.resize(66);
  target.world().items[63].icon = "last.tga";
  target.world().items[64].icon = "beyond.tga";
  SaveData d = testing::sample_save();
  // With no saved items the world's own icons stay, and the pictures are loaded from those.
  d.items.clear();
  testing::LogCapture log;
  ASSERT_TRUE(apply_save(target, d).ok());
  EXPECT_TRUE(called(target, "texture 127 last.tga"));
  EXPECT_FALSE(called(target, "texture 128"));
  EXPECT_TRUE(log.contains("WARN quorin::engine item 64 has no texture slot for its icon beyond.tga"));
}

// Saved globals land raw, and only where the name holds nothing the game's code depends on.
TEST(SaveRestore, GlobalsReplaceOnlyNilNumbersAndStrings) {
  FakeSaveTarget target;
  target.run(
      "a = 5 s = 'text' gone = 3 flag = true t = {} f = print "
      "setmetatable(_G, {__newindex = function(t, k) error('no new globals: ' .. k) end})");
  SaveData d = testing::sample_save();
  // a and s are overwritten and fresh is new. The name string is Lua's library table; it, flag, t
  // and f are skipped with a warning, while gone, a number the save lacks, becomes nil.
  d.globals = {{"a", 1.0}, {"fresh", 2.0}, {"s", 3.0}, {"string", 4.0}, {"flag", 5.0}, {"t", 6.0}, {"f", 7.0}};
  testing::LogCapture log;
  ASSERT_TRUE(apply_save(target, d).ok());
  EXPECT_EQ(target.global("a"), "1");
  EXPECT_EQ(target.global("fresh"), "2");  // the guard on _G does not stop a load half way
  EXPECT_EQ(target.global("s"), "3");
  EXPECT_EQ(target.global("gone"), "nil");
  target.run("assert(type(string.format) == 'function' and flag == true and type(t) == 'table' and f == print)");
  for (const auto& [name, type] :
       {std::pair{"string", "table"}, {"flag", "boolean"}, {"t", "table"}, {"f", "function"}})
    EXPECT_TRUE(log.contains(
        fmt::format("WARN quorin::engine saved global {} skipped: this game holds a {} under that name", name, type)))
        << name;
  EXPECT_TRUE(called(target, "switch 2002 safe"));
}

// A refused file changes nothing: no global, no world field, no channel, no switch.
TEST(SaveRestore, BadSavesAreRefusedWhole) {
  const std::string good = format_save_data(testing::sample_save());
  // For values the struct can hold: they are changed there and written out as a well-formed file.
  const auto with = [](std::function<void(SaveData&)> change) {
    SaveData d = testing::sample_save();
    change(d);
    return format_save_data(d);
  };
  // For faults the struct cannot hold, such as a wrong type or a repeated key. A pattern that is
  // not in the text is reported first, then replace() throws on the npos position.
  const auto replaced = [&](std::string_view from, std::string_view to) {
    std::string text = good;
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
  };
  // yaw 1e39 fits a double but not a float, so it parses and is then refused as not finite; gain
  // 1e400 does not fit a double and fails in the parser. The sample has 17 channels, so one more
  // makes 18. The escape byte in the font name appears in the message as the four characters \x1b.
  const std::pair<std::string, std::string> cases[] = {
      {good.substr(0, good.size() - 1), "EOF while parsing an object"},
      {good.substr(0, good.find("\"rooms\"") + 20), "EOF while parsing"},
      {replaced("\"hints_active\":true", "\"hints_active\":1"), "invalid type: integer `1`, expected a boolean"},
      {replaced("\"cur_room\":2", "\"cur_room\":\"2\""), "invalid type: string \"2\", expected an unsigned integer"},
      {replaced("{\"label\":", "{\"label\":\"x\",\"label\":"), "duplicate field `label`"},
      {with([](SaveData& d) { d.cur_room = 3; }), "cur_room 3 is not a room id"},
      {with([](SaveData& d) { d.inventory.push_back(7); }), "inventory entry 7 is not an item id"},
      {with([](SaveData& d) { d.rooms[1].zoom_stack = {5}; }), "room 1 zoom_stack entry 5"},
      {with([](SaveData& d) { d.prev_state = 4006; }), "prev_state 4006 is not a view"},
      {replaced("\"yaw\":3.1415927", "\"yaw\":1e39"), "yaw is not a finite number"},
      {replaced("\"gain\":0.5", "\"gain\":1e400"), "number out of range"},
      {with([](SaveData& d) { d.channels.push_back(d.channels[0]); }), "18 channel entries, more than 17"},
      {with([](SaveData& d) { d.channels[16].ch = 1; }), "channel 1 is given twice"},
      {with([](SaveData& d) { d.channels[3].ch = 18; }), "channel 18 is not a sound channel"},
      {with([](SaveData& d) { d.global_timers[0].elapsed = INT32_MAX; }), "elapsed 2147483647"},
      {with([](SaveData& d) { d.rooms[2].timers[0].elapsed = -1; }), "room 2 timer 1 has elapsed -1"},
      {with([](SaveData& d) { d.font = "/\x1b[2J" + std::string(200, 'x'); }), "font \"/\\x1b[2Jxxx"},
      {with([](SaveData& d) { d.channels[0].file = "../../home/player/.ssh/id_rsa"; }), "channel 1 sound"},
      {with([](SaveData& d) { d.items[1].icon = "/etc/passwd"; }), "item 1 icon"},
      {with([](SaveData& d) { d.zoom_textures[1].first = "..\\..\\x.jpg"; }), "zoom 1 picture"},
  };
  testing::TempDir dir;
  int n = 0;
  for (const auto& [text, message] : cases) {
    SCOPED_TRACE(message);
    FakeSaveTarget target;
    target.run("a = 5 b = 7");
    const auto path = dir.write(fmt::format("quorin.{:03}", ++n), text);
    auto st = restore_save(target, path);
    ASSERT_FALSE(st.ok());
    EXPECT_THAT(st.error().message(), HasSubstr(message));
    EXPECT_LT(st.error().message().size(), 160u);  // text from the file is cut for the log
    EXPECT_TRUE(target.calls.empty());
    EXPECT_EQ(target.global("a") + target.global("b"), "57");
    // Room 0, an inventory of [0] and an item without an icon are what a new target starts with;
    // any other value means part of the save got through.
    EXPECT_EQ(target.world().current_room, 0u);
    EXPECT_THAT(target.world().inventory, ElementsAre(0u));
    EXPECT_TRUE(target.world().items[1].icon.empty());
  }
}

TEST(SaveRestore, UnreadableFilesAreRefusedWithTheirPath) {
  testing::TempDir dir;
  const auto huge = dir / "quorin.001";
  {
    // A real save followed by 20 MB of spaces: well-formed, but no save is that large.
    std::ofstream out(huge, std::ios::binary);
    // 20u << 20 is 20,971,520 bytes, over the 16 MiB limit. White space after a save is allowed,
    // so the size alone is at fault.
    out << format_save_data(testing::sample_save()) << std::string(20u << 20, ' ');
  }
  // The escape \xfc ends at the n, which is no hex digit. A letter from a to f there would be
  // taken into the escape.
  const auto latin1 = dir.write("quorin.002", "{\"label\":\"Kapitel f\xfcnf\"}");
  for (const auto& path : {huge, latin1, dir / "quorin.009"}) {
    FakeSaveTarget target;
    auto st = restore_save(target, path);
    ASSERT_FALSE(st.ok());
    EXPECT_EQ(st.error().message(), path.string());
    // The path is the message and the reason its one cause, whether the file is too large, not
    // UTF-8 or, like quorin.009, not there.
    EXPECT_EQ(st.error().causes().size(), 1u);
    EXPECT_TRUE(target.calls.empty());
  }
}

TEST(SaveRestore, WrittenSaveRestoresTheSameGame) {
  testing::TempDir dir;
  const auto path = save_file_path(dir.path(), QUICKSAVE_SLOT);
  ASSERT_TRUE(write_save_file(path, testing::sample_save()).ok());
  FakeSaveTarget target;
  ASSERT_TRUE(restore_save(target, path).ok());
  EXPECT_TRUE(called(target, "switch 2002 safe"));
  // The value goes through the file's text and back into Lua unchanged; -0.25 has an exact binary
  // form, so it prints without rounding digits.
  EXPECT_EQ(target.global("score"), "-0.25");
}

}  // namespace
}  // namespace quorin
