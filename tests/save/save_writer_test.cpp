/*
 * Pins down the exact text that format_save_data and format_save_number produce, and reads it back
 * with parse_save_data. The early tests cover file names, number notation and fragments of a save;
 * the round trips then show which values survive and which are dropped or replaced. The last two
 * tests compare with outside references: a stored file, a size and hash, and the JSON library's
 * own output.
 */
#include "save/save_writer.h"
#include "game_sized_save.h"
#include "sample_save.h"
#include "save/save_reader.h"
#include "save/save_slots.h"
#include "support/temp_dir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <numbers>
#include <random>

namespace quorin {
namespace {

using ::testing::ElementsAre;

TEST(SaveSlots, FileNameHasThreeDigits) {
  EXPECT_EQ(save_file_path("/cfg", NEW_GAME_SLOT), std::filesystem::path("/cfg/quorin.000"));
  EXPECT_EQ(save_file_path("/cfg", 5), std::filesystem::path("/cfg/quorin.005"));
  EXPECT_EQ(save_file_path("/cfg", AUTOSAVE_SLOT), std::filesystem::path("/cfg/quorin.012"));
}

// Floats get the fewest digits that still identify the float: 0.3f gives 0.3, but widened to
// double first it would give 0.30000001192092896. In these cases fixed notation reaches up to 1e12
// and down to 0.000001; 1e13 and 1e-7 take an exponent.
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
  // Set here so that the expected text does not depend on the default of yaw.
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
  // The raw literal holds the escapes as text. The ordinary one after it holds real bytes, because
  // DEL, the slash and valid UTF-8 are written unescaped.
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
  // Holds only if numbers are written with enough digits: the sample's yaw is 3.1415927, and fewer
  // digits could read back as another float.
  EXPECT_EQ(*back, d);
}

TEST(SaveWriter, OddValuesStillGiveAReadableText) {
  SaveData d = testing::sample_save();
  constexpr double INF = std::numeric_limits<double>::infinity();
  d.globals = {{"inf", INF}, {"n", 1.0}, {"nan", std::nan("")}, {"ninf", -INF}};
  d.yaw = std::numeric_limits<float>::infinity();
  d.label = "bad \xff utf8";
  // Added last and read back last, although k sorts before n: the order of the globals is kept.
  d.globals.push_back({std::string("k\xfe", 2), 3.0});
  auto back = parse_save_data(format_save_data(d));
  ASSERT_TRUE(back.ok()) << back.error().full();
  // Infinities come back as themselves; a NaN is left out.
  using Global = std::pair<std::string, double>;
  EXPECT_THAT(back->globals,
              ElementsAre(Global{"inf", INF}, Global{"n", 1.0}, Global{"ninf", -INF}, Global{"k\xef\xbf\xbd", 3.0}));
  // Unlike an infinite global, an infinite yaw is lost and reads back as 0.
  EXPECT_EQ(back->yaw, 0.0f);
  EXPECT_EQ(back->label, "bad \xef\xbf\xbd utf8");
}

uint64_t fnv1a(std::string_view text) {
  uint64_t h = 0xcbf29ce484222325u;
  // The bytes must be unsigned: negative chars would be sign-extended and change the hash.
  for (unsigned char c : text) h = (h ^ c) * 0x100000001b3u;
  return h;
}

// Saves written by earlier versions of the writer must compare equal to new ones, byte for byte.
TEST(SaveWriter, TextIsByteForByteTheEstablishedFormat) {
  EXPECT_EQ(format_save_data(testing::odd_values_save()),
            testing::read_text(std::filesystem::path(SAVE_GOLDEN_DIR) / "odd_values.save"));
  const std::string big = format_save_data(testing::game_sized_save());
  EXPECT_EQ(big.size(), 184241u);
  // The hash replaces a stored copy of the large text. A deliberate change to game_sized_save
  // needs a new size and hash here.
  EXPECT_EQ(fnv1a(big), 0xce15925f744bc447u);
}

// Broken UTF-8 is mended exactly as the JSON library the format was first written with does it.
TEST(SaveWriter, MendsBrokenTextLikeTheJsonLibrary) {
  // Among these are a lead byte with nothing after it and one followed by a plain character. One
  // literal is split before its b, since b is a hex digit and would join the escape.
  std::vector<std::string> texts = {"\xc3",
                                    "\xc3(",
                                    "\xe2\x82",
                                    "\xe2\x82(",
                                    "\xed\xa0\x80",
                                    "\xf4\x90\x80\x80",
                                    "\xc0\xaf",
                                    "\xf0\x9f\x98",
                                    "\xf8\x88\x80\x80\x80",
                                    "\x80\x80",
                                    "a\xe0\x80\xaf"
                                    "b",
                                    "\xef\xbf\xbe"};
  // The fixed seed gives the same 3000 texts on every run, so a failure can be repeated.
  std::mt19937 rng(17);
  const char alphabet[] = {'a',    '"',    '\\',   '\n',   '\x01', '\x7f', '\x80', '\xbf', '\xc2', '\xc3',
                           '\xe0', '\xed', '\xef', '\xf0', '\xf4', '\xf5', '\xa0', '\x9f', '\x8f', '\x90'};
  for (int i = 0; i < 3000; ++i) {
    std::string t(rng() % 9, ' ');
    for (char& c : t) c = alphabet[rng() % sizeof alphabet];
    texts.push_back(t);
  }
  for (const std::string& text : texts) {
    SaveData d;
    d.label = text;
    // The arguments ask for compact output, unescaped non-ASCII characters and replacement of
    // broken bytes, on which dump would otherwise throw. The comma checks that the label ends
    // where expected.
    const std::string expected =
        "{\"label\":" + nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + ",";
    ASSERT_TRUE(format_save_data(d).starts_with(expected)) << ::testing::PrintToString(text);
  }
}

}  // namespace
}  // namespace quorin
