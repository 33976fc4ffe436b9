/*
 * Checks which saves are refused and with what message. Most tests start from the valid sample
 * save, apply one change and examine the result, so a refusal can be traced to that change.
 * check_save_data() is given the SaveData itself, with world counts when ids are to be checked;
 * accept_save_text() is given the written text. The difference matters, since writing mends some
 * values that the direct check refuses.
 */
#include "save/save_check.h"
#include "sample_save.h"
#include "save/save_acceptance.h"
#include "save/save_writer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

namespace quorin {
namespace {

using ::testing::HasSubstr;

TEST(SaveCheck, AssetNames) {
  // A name is refused when ".." forms a whole path part, with either slash as separator, or when
  // it starts at a root or a drive. Dots inside a part are fine, so "a..b/c.." passes. The empty
  // name passes because it means that there is no file.
  const std::pair<const char*, bool> cases[] = {
      {"", true},          {"coin.tga", true},   {"voice/a.ogg", true},  {"a..b/c..", true},
      {"./x.jpg", true},   {"..", false},        {"../x.jpg", false},    {"a/../../b", false},
      {"a\\..\\b", false}, {"a/..", false},      {"/etc/passwd", false}, {"\\\\server\\x", false},
      {"C:x.jpg", false},  {"c:\\x.jpg", false},
  };
  for (const auto& [name, safe] : cases) EXPECT_EQ(is_safe_asset_name(name), safe) << name;
  // The length is given explicitly, as the string would otherwise end at the zero byte and only
  // "a" would be checked.
  EXPECT_FALSE(is_safe_asset_name(std::string("a\0b", 3)));
}

TEST(SaveCheck, SampleFitsItsWorld) {
  const World world = testing::sample_world();
  // The sample lists fewer nodes, zooms and items than the world has, so this also shows that a
  // shorter save is accepted.
  EXPECT_TRUE(check_save_data(testing::sample_save(), world_counts(world)).ok());
  // Views a save can hold: none yet (a menu opened before any view), and every screen.
  for (int32_t view : {0, 4000, 4001, 4002, 4003, 4004, 4005, 4007, 4008}) {
    SaveData d = testing::sample_save();
    // Both fields take the same values; 4006 is left out because it is not a view.
    d.state = d.prev_state = view;
    d.journal_first = d.journal_lines.size();  // an empty page after the last
    EXPECT_TRUE(check_save_data(d, world_counts(world)).ok()) << view;
  }
}

TEST(SaveCheck, RefusesWhatCannotBeApplied) {
  const float inf = std::numeric_limits<float>::infinity();
  // Faults that show without knowing the world. Indices are not ids here: channels[3] is channel
  // 4, and globals[0] is the one named B. The numbers sit right at the limits: 32 timers where 31
  // are allowed, channels 0 and 18 around 1 to 17, and journal_first 3 where 2 lines allow up to
  // 2.
  const std::pair<std::function<void(SaveData&)>, const char*> cases[] = {
      {[&](SaveData& d) { d.yaw = inf; }, "yaw is not a finite number"},
      {[&](SaveData& d) { d.look_y = std::nanf(""); }, "look_y is not a finite number"},
      {[&](SaveData& d) { d.channels[3].gain = -inf; }, "channel 4 gain"},
      {[](SaveData& d) { d.globals[0].second = std::nan(""); }, "global B"},
      {[](SaveData& d) { d.channels[0].ch = 0; }, "channel 0 is not a sound channel"},
      {[](SaveData& d) { d.channels[0].ch = 18; }, "channel 18 is not a sound channel"},
      {[](SaveData& d) { d.channels[2].file = "../../secret.ogg"; }, "channel 3 sound"},
      {[](SaveData& d) { d.node_faces[1].second[5] = "/abs.tga"; }, "node 1 mask"},
      {[](SaveData& d) { d.zoom_textures[1].first = "../desk.jpg"; }, "zoom 1 picture"},
      {[](SaveData& d) { d.items[1].refusal_audio = "..\\x.ogg"; }, "item 1 sound"},
      {[](SaveData& d) { d.font = "C:\\font.tga"; }, "font"},
      {[](SaveData& d) { d.global_timers.resize(32); }, "more than 31"},
      {[](SaveData& d) { d.state = 4006; }, "state 4006 is not a view"},
      {[](SaveData& d) { d.prev_state = 3999; }, "prev_state 3999 is not a view"},
      {[](SaveData& d) { d.prev_state = 4009; }, "prev_state 4009 is not a view"},
      {[](SaveData& d) { d.journal_first = 3; }, "journal_first 3 is past the 2 journal lines"},
  };
  for (const auto& [change, message] : cases) {
    SaveData d = testing::sample_save();
    change(d);
    // Without world counts the id checks are skipped, so each refusal comes from the save alone.
    auto st = check_save_data(d, std::nullopt);
    // Fatal, because an accepted result has no error to read on the next line.
    ASSERT_FALSE(st.ok()) << message;
    EXPECT_THAT(st.error().message(), HasSubstr(message));
  }
}

TEST(SaveCheck, IdsAreCheckedAgainstTheWorld) {
  const World world = testing::sample_world();
  // Ids must be below the count, so the first bad one equals it: room 3 of 3, node 4 of 4, zoom 3
  // of 3. The inventory entry is the largest 64-bit value, which would wrap to 0 in a check that
  // adds 1 first.
  const std::pair<std::function<void(SaveData&)>, const char*> cases[] = {
      {[](SaveData& d) { d.cur_room = 3; }, "cur_room 3 is not a room id (the game has 3)"},
      {[](SaveData& d) { d.rooms[2].cur_node = 4; }, "room 2 cur_node 4"},
      {[](SaveData& d) { d.rooms[1].entry_node = 99; }, "room 1 entry_node 99"},
      {[](SaveData& d) { d.rooms[2].zoom_stack.push_back(3); }, "room 2 zoom_stack entry 3"},
      {[](SaveData& d) { d.inventory.push_back(18446744073709551615ull); }, "inventory entry"},
  };
  for (const auto& [change, message] : cases) {
    SaveData d = testing::sample_save();
    change(d);
    // The same save passes without counts, which proves that the refusal below comes from the
    // comparison with the world.
    EXPECT_TRUE(check_save_data(d, std::nullopt).ok()) << message;
    auto st = check_save_data(d, world_counts(world));
    ASSERT_FALSE(st.ok()) << message;
    EXPECT_THAT(st.error().message(), HasSubstr(message));
  }
}

TEST(SaveCheck, SavedRoomsBeyondTheWorldArePassedOver) {
  const World world = testing::sample_world();
  SaveData d = testing::sample_save();
  // This becomes room 3 of a world with rooms 0 to 2, so its node and zoom ids of 999 are not
  // looked at. The 50 object flags likewise outnumber the 3 spots.
  d.rooms.push_back({999, 999, {999}, {}});  // restoring never applies it
  d.objects_enabled.resize(50, true);
  EXPECT_TRUE(check_save_data(d, world_counts(world)).ok());
}

// A save is kept exactly when a load takes its text back: what the writer mends (non-finite numbers,
// text that is not UTF-8) passes, and what no load would take is refused, however it came about.
TEST(SaveCheck, ASavedTextIsAcceptedExactlyWhenALoadWouldTakeIt) {
  const World world = testing::sample_world();
  const double inf = std::numeric_limits<double>::infinity();
  const float nanf = std::numeric_limits<float>::quiet_NaN();
  // Pads the label so that the whole text is `size` bytes.
  const auto text_of_size = [](uintmax_t size) {
    // Each added 'x' is one byte in the text and needs no escape, so the missing bytes equal the
    // padding length. The size asked for must be at least that of the unpadded text, or the
    // unsigned subtraction wraps.
    return [size](SaveData& d) { d.label += std::string(size - format_save_data(d).size(), 'x'); };
  };
  // A null message means the text must be accepted. The two sizes around MAX_SAVE_FILE_BYTES show
  // that the limit itself is still allowed. The 17 MiB name shows that the limit applies to the
  // whole text and not just the label.
  const std::pair<std::function<void(SaveData&)>, const char*> cases[] = {
      {[](SaveData&) {}, nullptr},
      {[](SaveData& d) { d.globals.emplace_back("ratio", std::nan("")); }, nullptr},
      {[&](SaveData& d) { d.globals.emplace_back("far", -inf); }, nullptr},
      {[&](SaveData& d) { d.yaw = nanf; }, nullptr},
      {[&](SaveData& d) { d.look_y = static_cast<float>(inf); }, nullptr},
      {[&](SaveData& d) { d.channels[3].gain = nanf; }, nullptr},
      {[](SaveData& d) { d.label = "caf\xe9"; }, nullptr},
      {text_of_size(MAX_SAVE_FILE_BYTES), nullptr},
      {text_of_size(MAX_SAVE_FILE_BYTES + 1), "quorin.011: larger than 16 MiB"},
      {[](SaveData& d) { d.globals.emplace_back(std::string(17u << 20, 'n'), 1.0); }, "larger than 16 MiB"},
      {[](SaveData& d) { d.zoom_textures[1].first = "../desk.jpg"; }, "zoom 1 picture"},
      {[](SaveData& d) { d.cur_room = 3; }, "cur_room 3 is not a room id"},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const auto& [change, refusal] = cases[i];
    // The changes have no names, so the index tells which case failed.
    SCOPED_TRACE(i);
    SaveData d = testing::sample_save();
    change(d);
    const auto accepted = accept_save_text(format_save_data(d), "quorin.011", world_counts(world));
    // If the text was accepted or should have been, only agreement is checked: there may be no
    // error to read, and HasSubstr must not get a null message. The loop then moves on; expected
    // refusals go on to the message check.
    if (accepted.ok() || !refusal) {
      EXPECT_EQ(accepted.ok(), !refusal) << (accepted.ok() ? "" : accepted.error().full());
      continue;
    }
    EXPECT_THAT(accepted.error().full(), HasSubstr(refusal));
  }
}

}  // namespace
}  // namespace quorin
