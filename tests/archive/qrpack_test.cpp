// The packer as a modder uses it: create, list, extract.
#include "archive/resource_archive.h"
#include "support/process.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace quorin {
namespace {

using testing::read_text;
using testing::run_process;
using testing::TempDir;

TEST(Qrpack, CreateListExtractRoundTrip) {
  TempDir dir;
  const auto a = dir.write("in/Face.JPG", std::string(1000, 'j'));
  const auto b = dir.write("in/sub.srt", "1\n00:00:01,000 --> 00:00:02,000\nhi\n");
  const auto c = dir.write("in/readme", "");
  const auto res = dir / "out.res";

  auto made = run_process({QRPACK_PATH, "create", res.string(), a.string(), b.string(), c.string()});
  ASSERT_EQ(made.exit_code, 0) << made.err;
  auto archive = open_resource_archive(res);
  ASSERT_TRUE(archive.ok()) << archive.error().full();
  // The folder part of the packed path is dropped, and the kind comes from the extension without
  // regard to case, so Face.JPG is Jpg. A name with no extension gives Other.
  EXPECT_EQ(archive->find("Face.JPG")->kind, AssetKind::Jpg);
  EXPECT_EQ(archive->find("sub.srt")->kind, AssetKind::Srt);
  EXPECT_EQ(archive->find("readme")->kind, AssetKind::Other);

  auto listed = run_process({QRPACK_PATH, "list", res.string()});
  ASSERT_EQ(listed.exit_code, 0) << listed.err;
  // The columns are offset, size, kind and name. Payloads lie back to back: 536 + 1000 = 1536 and
  // 1536 + 35 = 1571. The empty file still gets a row, at the offset where the data ends.
  EXPECT_EQ(listed.out,
            "       536       1000 jpg   Face.JPG\n"
            "      1536         35 srt   sub.srt\n"
            "      1571          0 other readme\n");

  auto extracted = run_process({QRPACK_PATH, "extract", res.string(), (dir / "x").string()});
  ASSERT_EQ(extracted.exit_code, 0) << extracted.err;
  EXPECT_EQ(read_text(dir / "x/Face.JPG"), std::string(1000, 'j'));
  EXPECT_EQ(read_text(dir / "x/sub.srt"), read_text(b));
  EXPECT_EQ(read_text(dir / "x/readme"), "");
}

TEST(Qrpack, ExtractWritesOnlyInsideTheTargetFolder) {
  TempDir dir;
  const auto evil = dir.write("evil", "x");
  const auto res = dir / "evil.res";
  // Pack a file, then rename its entry to climb out of the target folder.
  ASSERT_EQ(run_process({QRPACK_PATH, "create", res.string(), evil.string()}).exit_code, 0);
  std::string bytes = read_text(res);
  // The name of the first entry begins at offset 260. The new text is four bytes long, as "evil"
  // was, so nothing else in the archive moves and extract can object to nothing but the name.
  bytes.replace(260, 4, "../e");
  dir.write("evil.res", bytes);

  auto extracted = run_process({QRPACK_PATH, "extract", res.string(), (dir / "x").string()});
  EXPECT_EQ(extracted.exit_code, 1);
  EXPECT_NE(extracted.err.find("not a plain file name"), std::string::npos) << extracted.err;
  // From the target folder x, the name ../e would resolve to e beside it.
  EXPECT_FALSE(std::filesystem::exists(dir / "e"));
}

TEST(Qrpack, UsageAndBadInputs) {
  TempDir dir;
  // A missing command is a usage error and exits with 2, while a command that fails on its input
  // exits with 1.
  EXPECT_EQ(run_process({QRPACK_PATH}).exit_code, 2);
  const auto not_archive = dir.write("x.res", "plain text");
  auto listed = run_process({QRPACK_PATH, "list", not_archive.string()});
  EXPECT_EQ(listed.exit_code, 1);
  EXPECT_EQ(listed.err, "qrpack: read " + not_archive.string() + ": file ends inside the archive header\n");
  const auto long_name = dir.write(std::string(81, 'n'), "x");
  EXPECT_EQ(run_process({QRPACK_PATH, "create", (dir / "o.res").string(), long_name.string()}).exit_code, 1);
}

}  // namespace
}  // namespace quorin
