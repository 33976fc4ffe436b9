#include "base/file_io.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace quorin {
namespace {

TEST(FileIo, WritesThroughMissingFoldersAndReadsBack) {
  testing::TempDir dir;
  const auto path = dir / "a/b/file.cfg";
  ASSERT_TRUE(write_file_atomically(path, "hello\n").ok());
  auto bytes = read_file(path);
  ASSERT_TRUE(bytes.ok());
  EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "hello\n");
  ASSERT_TRUE(write_file_atomically(path, "second").ok());
  EXPECT_EQ(testing::read_text(path), "second");
  // No temporary files are left behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "a/b"), {}), 1);
}

TEST(FileIo, FailedWriteKeepsTheOldFile) {
  if (geteuid() == 0) GTEST_SKIP() << "root ignores folder permissions";
  testing::TempDir dir;
  const auto path = dir.write("locked/file.cfg", "old");
  chmod((dir / "locked").c_str(), 0555);
  const Status st = write_file_atomically(path, "new");
  chmod((dir / "locked").c_str(), 0755);
  EXPECT_FALSE(st.ok());
  EXPECT_EQ(testing::read_text(path), "old");
}

TEST(FileIo, WriteOverAFolderFailsAndKeepsIt) {
  // Works as root too: rename cannot replace a non-empty folder with a file.
  testing::TempDir dir;
  dir.write("target/inside", "x");
  const Status st = write_file_atomically(dir / "target", "new");
  ASSERT_FALSE(st.ok());
  EXPECT_NE(st.error().full().find("write "), std::string::npos);
  EXPECT_EQ(testing::read_text(dir / "target/inside"), "x");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(FileIo, ReadMissingFileNamesIt) {
  auto r = read_file("/nonexistent/quorin.cfg");
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().full(), "read /nonexistent/quorin.cfg: No such file or directory");
}

}  // namespace
}  // namespace quorin
