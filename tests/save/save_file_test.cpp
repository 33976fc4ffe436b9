/*
 * Checks saves as files on disk: a save is written, read back whole, and read for its label alone.
 * Files are built in a temporary folder made by the test itself, so nothing carries over from one
 * test to the next. A full read reports a fault as an error that carries the path, while a label
 * read gives an empty optional for the same kinds of fault and logs nothing.
 */
#include "save/save_file.h"
#include "sample_save.h"
#include "save/save_slots.h"
#include "save/save_writer.h"
#include "save/slot_labels.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <fstream>
#include <nlohmann/json.hpp>

namespace quorin {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

TEST(SaveFile, WrittenSaveLoadsBack) {
  testing::TempDir dir;
  const auto path = save_file_path(dir / "not" / "yet", QUICKSAVE_SLOT);  // folders are created
  ASSERT_TRUE(write_save_file(path, testing::sample_save()).ok());
  EXPECT_EQ(testing::read_text(path), format_save_data(testing::sample_save()));
  const World world = testing::sample_world();
  // With a world the ids in the file are checked against it; the reads below that pass nullptr
  // have no ids to compare with.
  auto d = read_save_file(path, &world);
  ASSERT_TRUE(d.ok()) << d.error().full();
  EXPECT_EQ(*d, testing::sample_save());
  EXPECT_EQ(read_save_label(path, &world), "Chapter 2");
}

TEST(SaveFile, ReadErrorsNameThePathOrTheFault) {
  testing::TempDir dir;
  const auto missing = dir / "quorin.003";
  auto d = read_save_file(missing, nullptr);
  ASSERT_FALSE(d.ok());
  // The path is the message and the system's reason a separate cause; full() joins the two with ":
  // ".
  EXPECT_EQ(d.error().message(), missing.string());
  EXPECT_THAT(d.error().causes(), ElementsAre("No such file or directory"));

  // The offset counts from 0: the brace is byte 0, the c of "caf" is byte 10, so the lone 0xE9 is
  // byte 13.
  const auto latin1 = dir.write("quorin.004", "{\"label\":\"caf\xe9\"}");
  d = read_save_file(latin1, nullptr);
  ASSERT_FALSE(d.ok());
  EXPECT_EQ(d.error().full(), latin1.string() + ": not UTF-8 at byte 13");

  std::filesystem::create_directory(dir / "quorin.007");
  d = read_save_file(dir / "quorin.007", nullptr);
  ASSERT_FALSE(d.ok());
  EXPECT_EQ(d.error().full(), (dir / "quorin.007").string() + ": not a regular file");

  // The text is 12 characters long and lacks its closing brace, so the fault is placed at column
  // 12, the last character there is.
  const auto cut = dir.write("quorin.005", "{\"label\":\"x\"");
  d = read_save_file(cut, nullptr);
  ASSERT_FALSE(d.ok());
  EXPECT_THAT(d.error().full(), HasSubstr("EOF while parsing an object at line 1 column 12"));

  SaveData bad = testing::sample_save();
  bad.cur_room = 40;
  const auto far = dir.write("quorin.006", format_save_data(bad));
  const World world = testing::sample_world();
  d = read_save_file(far, &world);
  ASSERT_FALSE(d.ok());
  EXPECT_THAT(d.error().full(), HasSubstr("cur_room 40"));
}

TEST(SaveFile, OversizedFileIsRefusedUnread) {
  testing::TempDir dir;
  const auto path = dir / "quorin.001";
  {
    // Seeking to the limit and putting one byte gives a file of MAX_SAVE_FILE_BYTES + 1 bytes
    // without writing the rest. The inner scope closes the stream, so the byte has left its buffer
    // before the read.
    std::ofstream out(path, std::ios::binary);
    out.seekp(static_cast<std::streamoff>(MAX_SAVE_FILE_BYTES));
    out.put(' ');
  }
  const auto d = read_save_file(path, nullptr);
  ASSERT_FALSE(d.ok());
  EXPECT_EQ(d.error().full(), path.string() + ": larger than 16 MiB");
}

TEST(SlotLabels, LabelOnlyForSavesThatLoad) {
  testing::TempDir dir;
  const std::string good = format_save_data(testing::sample_save());
  SaveData unlabelled = testing::sample_save();
  unlabelled.label.clear();
  SaveData unsafe = testing::sample_save();
  unsafe.font = "../font.tga";
  nlohmann::ordered_json array_form = nlohmann::ordered_json::array();
  const auto object_form = nlohmann::ordered_json::parse(good);
  for (auto& [key, value] : object_form.items()) array_form.push_back(value);
  // An empty label is not the same as none: a valid save labelled "" gives "", a file that does
  // not load gives nullopt.
  const std::pair<std::string, std::optional<std::string>> cases[] = {
      {good, "Chapter 2"},
      {format_save_data(unlabelled), ""},
      {array_form.dump(), "Chapter 2"},
      {"{\"label\":\"only\"}", std::nullopt},
      {good.substr(0, good.size() / 2), std::nullopt},
      {good + "garbage", std::nullopt},
      {"{\"label\":\"caf\xe9\"}", std::nullopt},
      {format_save_data(unsafe), std::nullopt},
      {"", std::nullopt},
  };
  testing::LogCapture log;
  int slot = 1;
  for (const auto& [text, label] : cases) {
    const auto path = dir.write(fmt::format("quorin.{:03}", slot++), text);
    EXPECT_EQ(read_save_label(path), label) << text.substr(0, 40);
    EXPECT_EQ(testing::read_text(path), text);  // never changed
  }
  // The nine cases took quorin.001 to quorin.009, so this name does not exist.
  EXPECT_EQ(read_save_label(dir / "quorin.012"), std::nullopt);
  EXPECT_TRUE(log.lines().empty());
}

}  // namespace
}  // namespace quorin
