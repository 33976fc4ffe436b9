#include "save/save_writer.h"
#include "sample_save.h"
#include "save/save_reader.h"
#include "save/save_slots.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace quorin {
namespace {

TEST(SaveSlots, FileNameHasThreeDigits) {
  EXPECT_EQ(save_file_path("/cfg", NEW_GAME_SLOT), std::filesystem::path("/cfg/quorin.000"));
  EXPECT_EQ(save_file_path("/cfg", 5), std::filesystem::path("/cfg/quorin.005"));
  EXPECT_EQ(save_file_path("/cfg", AUTOSAVE_SLOT), std::filesystem::path("/cfg/quorin.012"));
}

TEST(SaveWriter, SinglePrecisionNumbers) {
  const std::pair<float, const char*> cases[] = {
      {std::numbers::pi_v<float>, "3.1415927"},
      {1.0f, "1.0"},
      {0.0f, "0.0"},
      {-0.0f, "-0.0"},
      {1e12f, "1000000000000.0"},
      {1e13f, "1e+13"},
      {0.000001f, "0.000001"},
      {1e-7f, "1e-7"},
      {-2.5f, "-2.5"},
      {0.3f, "0.3"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(format_save_number(value), text) << text;
}

TEST(SaveWriter, DoublePrecisionNumbers) {
  const std::pair<double, const char*> cases[] = {
      {100.0, "100.0"},
      {0.1, "0.1"},
      {1e16, "1e+16"},
      {1e15, "1000000000000000.0"},
      {0.00001, "0.00001"},
      {0.000001, "1e-6"},
      {1.5e-7, "1.5e-7"},
      {2.5e300, "2.5e+300"},
      {-123.456, "-123.456"},
      {0.0, "0.0"},
      {std::numeric_limits<double>::quiet_NaN(), "null"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(format_save_number(value), text) << text;
}

TEST(SaveWriter, EmptySaveIsOneCompactLineInMemberOrder) {
  SaveData d;
  d.yaw = 1.0f;
  EXPECT_EQ(format_save_data(d),
            R"({"label":"","globals":[],"fx":[false,false,false,false,false,false,false,false],"ambience":[0,0,0],)"
            R"("hints_active":false,"font":"","journal_lines":[],"journal_seen":[],"journal_first":0,"yaw":1.0,)"
            R"("look_y":0.0,"state":0,"prev_state":0,"cur_room":0,"global_timers":[],"rooms":[],"node_faces":[],)"
            R"("zoom_textures":[],"objects_enabled":[],"items":[],"inventory":[],"channels":[]})");
}

TEST(SaveWriter, NestedRecordsAndPairs) {
  SaveData d = testing::sample_save();
  const std::string text = format_save_data(d);
  EXPECT_NE(text.find(R"("globals":[["B",2.0],["a",1.5],["score",-0.25]])"), std::string::npos);
  EXPECT_NE(text.find(R"({"cur_node":3,"entry_node":2,"zoom_stack":[1,2],"timers":[{"id":1,"interval":5,)"
                      R"("elapsed":0,"enabled":false,"func":"drip"}]})"),
            std::string::npos);
  EXPECT_NE(text.find(R"({"ch":1,"file":"music/theme.ogg","loaded":true,"playing":true,"gain":0.5,"fade_in":2,)"
                      R"("fade_out":0,"looped":true})"),
            std::string::npos);
  EXPECT_NE(text.find(R"("yaw":3.1415927,)"), std::string::npos);
  EXPECT_NE(text.find(R"("ambience":[-1,0,42])"), std::string::npos);
}

TEST(SaveWriter, TextEscapes) {
  SaveData d;
  d.label = "say \"hi\"\\\n\t\x01\x7f/\xc3\xa9";
  const std::string text = format_save_data(d);
  const std::string expected = R"({"label":"say \"hi\"\\\n\t\u0001)"
                               "\x7f/\xc3\xa9\",";
  EXPECT_TRUE(text.starts_with(expected)) << text;
  auto back = parse_save_data(text);
  ASSERT_TRUE(back.ok()) << back.error().full();
  EXPECT_EQ(back->label, d.label);
}

TEST(SaveWriter, EverythingWrittenReadsBack) {
  SaveData d = testing::sample_save();
  auto back = parse_save_data(format_save_data(d));
  ASSERT_TRUE(back.ok()) << back.error().full();
  EXPECT_EQ(*back, d);
}

TEST(SaveWriter, OddValuesStillGiveAReadableText) {
  SaveData d = testing::sample_save();
  d.globals = {{"inf", std::numeric_limits<double>::infinity()}, {"n", 1.0}, {"nan", std::nan("")}};
  d.yaw = std::numeric_limits<float>::infinity();
  d.label = "bad \xff utf8";
  d.globals.push_back({std::string("k\xfe", 2), 3.0});
  auto back = parse_save_data(format_save_data(d));
  ASSERT_TRUE(back.ok()) << back.error().full();
  ASSERT_EQ(back->globals.size(), 2u);
  EXPECT_EQ(back->globals[0], (std::pair<std::string, double>{"n", 1.0}));
  EXPECT_EQ(back->globals[1].first, "k\xef\xbf\xbd");
  EXPECT_EQ(back->yaw, 0.0f);
  EXPECT_EQ(back->label, "bad \xef\xbf\xbd utf8");
}

}  // namespace
}  // namespace quorin
