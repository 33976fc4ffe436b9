/*
 * Exercises whole-file reads and atomic writes on real folders, FIFOs, links and limits. The write
 * tests provoke a failure at different steps, then check that the old content survives and that no
 * temporary stays beside it. The read tests check that anything but a regular file within its
 * kind's cap is refused with a message naming the path and the cause. The last tests cover
 * temporaries left over from unfinished writes: how their names are recognised and which of them
 * may be deleted.
 */
#include "base/file_io.h"

#include "support/log_capture.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <set>
#include <string>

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

// Lowers the file-size limit for its lifetime, which binds root too: a write past it fails with
// EFBIG instead of raising SIGXFSZ, ignored meanwhile.
class FileSizeLimit {
 public:
  // The signal is ignored before the limit drops, because the default action of SIGXFSZ ends the
  // process.
  explicit FileSizeLimit(rlim_t bytes) : old_signal_(std::signal(SIGXFSZ, SIG_IGN)) {
    ok_ = getrlimit(RLIMIT_FSIZE, &old_) == 0;
    // Only the soft limit drops. The hard limit stays as it was, since a process without
    // privileges could not raise it again afterwards.
    const rlimit lowered{bytes, old_.rlim_max};
    ok_ = ok_ && setrlimit(RLIMIT_FSIZE, &lowered) == 0;
  }
  ~FileSizeLimit() {
    // The limit goes back before the signal handler does, so no write can meet the low limit with
    // the signal active. When lowering failed there is nothing to put back.
    if (ok_) setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, old_signal_);
  }
  // A copy would restore the limit and the handler a second time.
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  bool ok() const { return ok_; }

 private:
  void (*old_signal_)(int);
  rlimit old_{};
  bool ok_ = false;
};

TEST(FileIo, FailedWriteKeepsTheOldFile) {
  testing::TempDir dir;
  const auto path = dir.write("folder/file.cfg", "old");
  // The lambda bounds the lifetime of the limit: it is lifted once the status is returned, before
  // the checks below run. The text is 20 bytes against a limit of 4, so the write itself fails.
  const Status st = [&] {
    const FileSizeLimit limit(4);
    // ASSERT_TRUE cannot be used here, because it returns without a value and this lambda returns
    // a Status.
    EXPECT_TRUE(limit.ok());
    return write_file_atomically(path, "more than four bytes");
  }();
  ASSERT_FALSE(st.ok());
  EXPECT_EQ(st.error().full(), "write " + path.string() + ": File too large");
  EXPECT_EQ(testing::read_text(path), "old");
  // The half-written temporary is gone.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "folder"), {}), 1);
}

TEST(FileIo, WriteIntoALockedFolderKeepsTheOldFile) {
  if (geteuid() == 0) GTEST_SKIP() << "root ignores folder permissions";
  testing::TempDir dir;
  const auto path = dir.write("locked/file.cfg", "old");
  // Without write permission on the folder no new entry can be created in it, although the old
  // file itself stays writable.
  chmod((dir / "locked").c_str(), 0555);
  const Status st = write_file_atomically(path, "new");
  // Permissions come back before the checks, so that the folder's entries can be deleted again
  // however the test ends.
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
  // The one entry is the target folder itself, so no temporary remains next to it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(FileIo, ReadMissingFileNamesIt) {
  auto r = read_file("/nonexistent/quorin.cfg");
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().full(), "read /nonexistent/quorin.cfg: No such file or directory");
}

// Something read_file must refuse, made in `dir`; the path to read.
using BadFile = std::filesystem::path (*)(const testing::TempDir& dir, FileKind kind);

// The makers that ignore the kind still take it, to fit the BadFile signature.
std::filesystem::path make_fifo(const testing::TempDir& dir, FileKind) {
  const auto path = dir / "fifo";
  EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
  return path;
}
// The link leads to a device that never reaches end of file, so the refusal has to rest on what
// the link points to and not on a size.
std::filesystem::path link_to_dev_zero(const testing::TempDir& dir, FileKind) {
  const auto path = dir / "zero";
  std::filesystem::create_symlink("/dev/zero", path);
  return path;
}
std::filesystem::path make_folder(const testing::TempDir& dir, FileKind) {
  const auto path = dir / "folder";
  std::filesystem::create_directory(path);
  return path;
}
// Sparse, so a cap of gigabytes costs no disk.
std::filesystem::path one_byte_over_cap(const testing::TempDir& dir, FileKind kind) {
  // Truncating an empty file to a larger size extends it. For Settings that gives 1048577 bytes,
  // one more than the cap.
  const auto path = dir.write("big", "");
  EXPECT_EQ(truncate(path.c_str(), static_cast<off_t>(max_file_bytes(kind) + 1)), 0);
  return path;
}

TEST(FileIo, ReadRefusesWhatIsNotARegularFileWithinItsKindsCap) {
  const struct {
    const char* what;
    BadFile make;
    const char* cause;  // empty: "larger than {cap} bytes"
  } cases[] = {
      {"a FIFO without a writer (must not block)", make_fifo, "not a regular file"},
      {"a symlink to /dev/zero", link_to_dev_zero, "not a regular file"},
      {"a folder", make_folder, "not a regular file"},
      {"one byte over the cap", one_byte_over_cap, ""},
  };
  for (const FileKind kind :
       {FileKind::Settings, FileKind::Subtitles, FileKind::Script, FileKind::Picture, FileKind::Sound, FileKind::Any}) {
    for (const auto& c : cases) {
      // Each case gets its own folder because the makers use fixed names, and creating a FIFO or a
      // link fails when the name exists.
      testing::TempDir dir;
      const auto path = c.make(dir, kind);
      const auto r = read_file(path, kind);
      ASSERT_FALSE(r.ok()) << c.what << ", kind " << int(kind);
      // The cap message depends on the kind, so the table leaves it empty and it is built here:
      // for Settings it reads "larger than 1048576 bytes".
      const std::string cause =
          *c.cause ? std::string(c.cause) : "larger than " + std::to_string(max_file_bytes(kind)) + " bytes";
      EXPECT_EQ(r.error().full(), "read " + path.string() + ": " + cause) << c.what;
    }
  }
}

TEST(FileIo, CapsGrowWithWhatAKindHolds) {
  EXPECT_EQ(max_file_bytes(FileKind::Settings), 1u << 20);
  // The larger caps are compared by order and not by value, so they can be tuned without changing
  // this test as long as the order holds.
  EXPECT_LT(max_file_bytes(FileKind::Settings), max_file_bytes(FileKind::Subtitles));
  EXPECT_LT(max_file_bytes(FileKind::Subtitles), max_file_bytes(FileKind::Script));
  EXPECT_LT(max_file_bytes(FileKind::Sound), max_file_bytes(FileKind::Any));
}

TEST(FileIo, AFileOfExactlyTheCapReadsWhole) {
  testing::TempDir dir;
  // The cap is inclusive: 1048576 bytes are read, while one_byte_over_cap shows that one more is
  // refused.
  const std::string text(max_file_bytes(FileKind::Settings), 'k');
  const auto bytes = read_file(dir.write("quorin.cfg", text), FileKind::Settings);
  ASSERT_TRUE(bytes.ok()) << bytes.error().full();
  EXPECT_EQ(bytes->size(), text.size());
  EXPECT_EQ(bytes->back(), 'k');
}

TEST(FileIo, ReadOrWarnIsSilentOnlyForAMissingFile) {
  testing::TempDir dir;
  testing::LogCapture log("warn");
  EXPECT_FALSE(read_file_or_warn(dir / "missing.srt", FileKind::Subtitles, log::Target::Engine));
  // A missing parent folder gives the same ENOENT as a missing file, so it is silent too.
  EXPECT_FALSE(read_file_or_warn(dir / "no/folder.srt", FileKind::Subtitles, log::Target::Engine));
  EXPECT_TRUE(log.lines().empty());

  const auto fifo = make_fifo(dir, FileKind::Subtitles);
  EXPECT_FALSE(read_file_or_warn(fifo, FileKind::Subtitles, log::Target::Engine));
  EXPECT_TRUE(log.contains("WARN quorin::engine read " + fifo.string() + ": not a regular file"));

  const auto bytes = read_file_or_warn(dir.write("a.srt", "text"), FileKind::Subtitles, log::Target::Engine);
  ASSERT_TRUE(bytes);
  EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "text");
}

TEST(FileIo, TemporaryNamesAreTheTargetAndSixMkstempCharacters) {
  const struct {
    const char* name;
    const char* target;  // nullptr: not a temporary
  } cases[] = {
      {"quorin.cfg.tmp-aB3xY9", "quorin.cfg"},
      {"quorin.012.tmp-000000", "quorin.012"},
      {"quorin.cfg.tmp-XXXXXX", "quorin.cfg"},
      {"quorin.cfg.tmp-abc", nullptr},
      {"quorin.cfg.tmp-abcdefg", nullptr},
      {"quorin.cfg.tmp-ab.d_f", nullptr},
      {".tmp-abcdef", nullptr},
      {"quorin.cfg", nullptr},
  };
  // The part after ".tmp-" must be exactly six letters or digits, so "ab.d_f" fails on its
  // characters and "abc" on its length. The part before it must not be empty.
  for (const auto& c : cases) {
    const auto target = temporary_file_target(c.name);
    if (c.target) {
      EXPECT_EQ(target, std::optional<std::string_view>(c.target)) << c.name;
    } else {
      EXPECT_FALSE(target) << c.name;
    }
  }
}

TEST(FileIo, RemovingStaleTemporariesKeepsEverythingElse) {
  testing::TempDir dir;
  dir.write("quorin.cfg", "live");
  // Moves the modification time back instead of waiting. The ages used, 4 and 6 minutes, lie on
  // either side of the limit at which a temporary counts as stale.
  const auto age = [](const std::filesystem::path& path, std::chrono::minutes by) {
    std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) - by);
  };
  age(dir.write("quorin.cfg.tmp-aB3xY9", "half"), std::chrono::minutes(6));
  age(dir.write("notes.txt.tmp-aB3xY9", "not ours"), std::chrono::minutes(6));
  // Another running copy's write in progress: too young to be left over.
  age(dir.write("quorin.cfg.tmp-Q9w8e7", "busy"), std::chrono::minutes(4));
  // "folder" has six letters, so this name is a valid temporary of quorin.cfg, and it is made old
  // enough as well. It stays because it is a folder.
  std::filesystem::create_directory(dir / "quorin.cfg.tmp-folder");
  age(dir / "quorin.cfg.tmp-folder", std::chrono::minutes(6));
  // The callback receives the target's name, not the temporary's, and decides whose leftovers may
  // go. It turns down notes.txt, so that old temporary stays.
  const size_t removed =
      remove_stale_temporaries(dir.path(), [](std::string_view target) { return target == "quorin.cfg"; });
  EXPECT_EQ(removed, 1u);
  // A set, because directory iteration has no fixed order.
  std::set<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) left.insert(entry.path().filename());
  EXPECT_EQ(left, (std::set<std::string>{"quorin.cfg", "notes.txt.tmp-aB3xY9", "quorin.cfg.tmp-Q9w8e7",
                                         "quorin.cfg.tmp-folder"}));
  // A folder that cannot be listed removes nothing and does not fail.
  EXPECT_EQ(remove_stale_temporaries(dir / "missing", [](std::string_view) { return true; }), 0u);
}

}  // namespace
}  // namespace quorin
