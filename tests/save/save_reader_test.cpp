/*
 * Checks the parser on text in memory, without files or a world. Tests start from the written form
 * of one sample save and change it in one of two ways: through a JSON object, for other layouts
 * and wrong types, or in the text itself, for what a JSON object cannot hold, such as duplicate
 * keys, bad escapes and overflowing numbers. Accepted text must give the expected values, and
 * refused text a message that names the fault and, where checked, its line and column.
 */
#include "save/save_reader.h"
#include "sample_save.h"
#include "save/save_writer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>

#include <fmt/format.h>

#include <functional>

namespace quorin {
namespace {

using nlohmann::ordered_json;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::MatchesRegex;

// The ordered type keeps keys as the writer put them. The plain json type would sort them by name,
// and the tests that turn the values into an array rely on the written order.
ordered_json sample_json() { return ordered_json::parse(format_save_data(testing::sample_save())); }

TEST(SaveReader, KeysInAnyOrder) {
  ordered_json reversed = ordered_json::object();
  ordered_json j = sample_json();
  std::vector<std::string> keys;
  for (auto& [k, v] : j.items()) keys.push_back(k);
  for (auto k = keys.rbegin(); k != keys.rend(); ++k) reversed[*k] = j[*k];
  auto d = parse_save_data(reversed.dump());
  ASSERT_TRUE(d.ok()) << d.error().full();
  EXPECT_EQ(*d, testing::sample_save());
}

TEST(SaveReader, RecordsAsArrays) {
  ordered_json j = sample_json();
  ordered_json root = ordered_json::array();
  for (auto& [k, v] : j.items()) root.push_back(v);
  // Element 15, counted from 0, is the rooms list, so this is room 2 as cur_node 3, entry_node 2,
  // zoom_stack [1,2] and one timer as id, interval, elapsed, enabled, func. The other records stay
  // objects, so both forms appear in one file.
  root[15][2] =
      ordered_json::array({3, 2, ordered_json::array({1, 2}), ordered_json::array({{1, 5, 0, false, "drip"}})});
  auto d = parse_save_data(root.dump());
  ASSERT_TRUE(d.ok()) << d.error().full();
  EXPECT_EQ(*d, testing::sample_save());
}

TEST(SaveReader, UnknownKeysAreSkippedWhateverTheyHold) {
  std::string text = format_save_data(testing::sample_save());
  // Position 1 is just after the root's opening brace. The key "extra" comes twice: only known
  // keys are refused as duplicates.
  text.insert(1, R"("extra":{"a":[1,{"b":null}],"c":"x"},"extra":[true,-1.5e3],"more": "\u00e9",)");
  // Deep nesting under an unknown key costs no stack and does not count towards the limit.
  text.insert(1, "\"deep\":" + std::string(200000, '[') + std::string(200000, ']') + ",");
  auto d = parse_save_data(text);
  ASSERT_TRUE(d.ok()) << d.error().full();
  EXPECT_EQ(*d, testing::sample_save());
}

TEST(SaveReader, WhiteSpaceBetweenTokensAndAfterTheValue) {
  auto d = parse_save_data(" \r\n" + sample_json().dump(2) + "\n  \t\r\n");
  ASSERT_TRUE(d.ok()) << d.error().full();
  EXPECT_EQ(*d, testing::sample_save());
}

TEST(SaveReader, NumbersWidenWhereTheMemberAllows) {
  ordered_json j = sample_json();
  j["yaw"] = 3;
  // This is 2^64 - 1. A global is a double, so it rounds to 2^64, as the literal it is compared
  // with does; journal_first is an integer and keeps it exactly.
  j["globals"] =
      ordered_json::array({ordered_json::array({"big", 18446744073709551615ull}), ordered_json::array({"neg", -7})});
  j["journal_first"] = 18446744073709551615ull;
  j["state"] = -2147483648;
  std::string text = j.dump();
  text.insert(text.size() - 1, R"(,"tiny":[1e-400])");
  // A global alone may overflow, to the infinity of its sign.
  text.insert(text.find("]],") + 1, R"(,["up",1e999],["down",-2.5e400])");
  auto d = parse_save_data(text);
  ASSERT_TRUE(d.ok()) << d.error().full();
  EXPECT_EQ(d->yaw, 3.0f);
  EXPECT_EQ(d->globals[0].second, 18446744073709551615.0);
  EXPECT_EQ(d->globals[1].second, -7.0);
  EXPECT_EQ(d->globals[2].second, std::numeric_limits<double>::infinity());
  EXPECT_EQ(d->globals[3].second, -std::numeric_limits<double>::infinity());
  EXPECT_EQ(d->journal_first, 18446744073709551615ull);
  EXPECT_EQ(d->state, INT32_MIN);
}

// The change is made to a fresh copy of the sample, and the message need only be a part of the
// error.
struct BadCase {
  const char* name;
  std::function<void(ordered_json&)> change;
  const char* message;
};

TEST(SaveReader, RefusesWrongShapesAndValues) {
  // Lists of fixed length fail in two ways: one too short gives "invalid length" with the count
  // found, one too long gives "trailing characters" at the first extra element. An id of 2.0 is
  // refused although its value is whole.
  const BadCase cases[] = {
      {"root with 21 elements",
       [](ordered_json& j) {
         ordered_json a = ordered_json::array();
         for (auto& [k, v] : j.items()) a.push_back(v);
         a.erase(a.size() - 1);
         j = a;
       },
       "invalid length 21, expected struct SaveData with 22 elements"},
      {"missing fx and rooms",
       [](ordered_json& j) {
         // Both keys are gone, and the message names fx, the earlier one in file order, although
         // rooms was erased first.
         j.erase("rooms");
         j.erase("fx");
       },
       "missing field `fx`"},
      {"only a label",
       [](ordered_json& j) {
         // A braced list of pairs that start with a string becomes an object, here {"label":"x"},
         // not an array.
         j = {{"label", "x"}};
       },
       "missing field `globals`"},
      {"fx with 7", [](ordered_json& j) { j["fx"].erase(7); }, "invalid length 7, expected an array of length 8"},
      {"fx with 9", [](ordered_json& j) { j["fx"].push_back(true); }, "trailing characters"},
      {"ambience with 2", [](ordered_json& j) { j["ambience"].erase(2); }, "invalid length 2"},
      {"node face half with 5", [](ordered_json& j) { j["node_faces"][1][0].erase(5); }, "invalid length 5"},
      {"pair with 1", [](ordered_json& j) { j["zoom_textures"][1].erase(1); },
       "invalid length 1, expected a tuple of size 2"},
      {"pair with 3", [](ordered_json& j) { j["globals"][0].push_back(1); }, "trailing characters"},
      {"room with 3 elements",
       [](ordered_json& j) {
         j["rooms"][1] = {1, 1, ordered_json::array()};
       },
       "invalid length 3, expected struct RoomSave with 4 elements"},
      {"negative id", [](ordered_json& j) { j["cur_room"] = -1; },
       "invalid value: integer `-1`, expected an unsigned integer"},
      {"fractional id", [](ordered_json& j) { j["cur_room"] = 2.0; },
       "invalid type: floating point `2.0`, expected an unsigned integer"},
      {"too wide for i32", [](ordered_json& j) { j["state"] = 2147483648ll; }, "invalid value: integer `2147483648`"},
      {"fractional i32", [](ordered_json& j) { j["rooms"][2]["timers"][0]["id"] = 1.5; },
       "invalid type: floating point"},
      {"number as boolean", [](ordered_json& j) { j["hints_active"] = 1; },
       "invalid type: integer `1`, expected a boolean"},
      {"null as number", [](ordered_json& j) { j["yaw"] = nullptr; }, "invalid type: null, expected a number"},
      {"number as text", [](ordered_json& j) { j["label"] = 5; }, "expected a string"},
      {"object as list", [](ordered_json& j) { j["inventory"] = ordered_json::object(); },
       "invalid type: map, expected a sequence"},
      {"text as record", [](ordered_json& j) { j["items"][1] = "coin"; }, "expected struct ItemSave"},
      {"text as root", [](ordered_json& j) { j = "save"; }, "expected struct SaveData"},
  };
  for (const auto& c : cases) {
    ordered_json j = sample_json();
    c.change(j);
    auto d = parse_save_data(j.dump());
    ASSERT_FALSE(d.ok()) << c.name;
    EXPECT_THAT(d.error().message(), HasSubstr(c.message)) << c.name;
    EXPECT_THAT(d.error().message(), MatchesRegex(".* at line 1 column [0-9]+")) << c.name;
  }
}

TEST(SaveReader, RefusesBrokenText) {
  const std::string good = format_save_data(testing::sample_save());
  // Seven characters of key, then :[{ and the ten of "cur_node" make 20, so the cut falls after a
  // key and before its colon.
  const size_t rooms = good.find("\"rooms\"") + 20;
  const size_t label = good.find("Chapter");
  const std::pair<std::string, const char*> cases[] = {
      {good + "x", "trailing characters"},
      {good + "\n}", "trailing characters"},
      {good.substr(0, rooms), "EOF while parsing"},
      {good.substr(0, good.size() - 1), "EOF while parsing"},
      {"", "EOF while parsing"},
      {std::string(good).insert(1, R"("label":"x",)"), "duplicate field `label`"},
      {std::string(good).replace(good.find("[0,2,1]"), 7, "[0,2,1,]"), "trailing comma"},
      {std::string(good).replace(good.find("\"B\""), 3, "'B'"), "expected value"},
      {std::string(good).replace(good.find("\"yaw\":") + 6, 9, "2e999"), "number out of range"},
      {std::string(good).replace(good.find("2.0"), 3, "02"), "invalid number"},
      {std::string(good).replace(good.find("true"), 4, "tru"), "expected ident"},
      {std::string(good).replace(label, 1, "\\q"), "invalid escape"},
      {std::string(good).replace(label, 1, "\\ud800x"), "surrogate"},
      {std::string(good).replace(label, 1, "\t"), "control character"},
      {std::string(good).replace(label, 1, "\xc3"), "invalid UTF-8"},
  };
  for (const auto& [text, message] : cases) {
    auto d = parse_save_data(text);
    ASSERT_FALSE(d.ok()) << message;
    EXPECT_THAT(d.error().message(), HasSubstr(message));
  }
}

TEST(SaveReader, FaultsNameTheirPlace) {
  auto d = parse_save_data("{\n  \"label\": 7\n}");
  ASSERT_FALSE(d.ok());
  // Lines and columns count from 1: two spaces, seven characters of key, a colon and a space put
  // the 7 in column 12.
  EXPECT_THAT(d.error().message(), EndsWith("at line 2 column 12"));
  const std::string good = format_save_data(testing::sample_save());
  d = parse_save_data(good + "x");
  ASSERT_FALSE(d.ok());
  // The x stands in column good.size() + 1, yet the fault is given the column before it, the last
  // of the save proper.
  EXPECT_THAT(d.error().message(), EndsWith(fmt::format("at line 1 column {}", good.size())));
}

TEST(SaveReader, EscapesAndSurrogatePairsDecode) {
  ordered_json j = sample_json();
  std::string text = j.dump();
  // The raw string keeps the backslashes for the parser. The pair d83d de00 is 0x10000 + 0x3d *
  // 0x400 + 0x200 = U+1F600, four bytes in UTF-8, and \/ is a plain slash.
  text.replace(text.find("Chapter 2"), 9, R"(\u00e9\ud83d\ude00\/\"\b\f\r)");
  auto d = parse_save_data(text);
  ASSERT_TRUE(d.ok()) << d.error().full();
  EXPECT_EQ(d->label, "\xc3\xa9\xf0\x9f\x98\x80/\"\b\f\r");
}

}  // namespace
}  // namespace quorin
