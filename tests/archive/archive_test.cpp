/*
 * Tests the archive reader and the asset source on real files in a temporary directory. Raw
 * archives are laid out byte by byte, so their directories can hold counts, ranges and names that
 * do not add up, while the mount tests use archives made by build_archive. The first tests open
 * archives and read entries directly, and the AssetSource tests then check which source answers a
 * name: the mounted archive or the loose files. Contents differ between sources, so a result shows
 * where it came from.
 */
#include "archive/archive_writer.h"
#include "archive/asset_source.h"
#include "archive/resource_archive.h"
#include "base/file_io.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>

namespace quorin {
namespace {

using testing::TempDir;

std::vector<uint8_t> bytes_of(std::string_view s) { return {s.begin(), s.end()}; }
std::string_view text_of(const std::vector<uint8_t>& v) { return {reinterpret_cast<const char*>(v.data()), v.size()}; }

// Writes the low byte first: 904 (0x388) becomes 88 03 00 00. It overwrites in place, so `s` must
// already reach at + 4.
void put_u32(std::string& s, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>(v >> (8 * i));
}

struct RawEntry {
  std::string name;  // written as is, padded with NULs to 80 bytes
  uint32_t type, offset, size;
};

// An archive header and directory exactly as given, followed by `tail`.
std::string raw_archive(const std::vector<RawEntry>& entries, std::string_view tail = {},
                        std::optional<uint32_t> count = {}) {
  // The directory starts at 260, after a 256-byte header and a 4-byte count; an entry takes 92
  // bytes, 80 of name and three 4-byte numbers. Filling with NULs also supplies the name padding.
  std::string s(260 + 92 * entries.size(), '\0');
  std::memcpy(s.data(), "QUorin resource file", 20);
  // `count` replaces the true number of entries, so a test can declare more than the directory
  // holds.
  put_u32(s, 256, count.value_or(static_cast<uint32_t>(entries.size())));
  for (size_t i = 0; i < entries.size(); ++i) {
    const size_t at = 260 + 92 * i;
    // A name of 80 bytes or more fills the field and leaves no NUL to end it.
    std::memcpy(s.data() + at, entries[i].name.data(), std::min<size_t>(entries[i].name.size(), 80));
    put_u32(s, at + 80, entries[i].type);
    put_u32(s, at + 84, entries[i].offset);
    put_u32(s, at + 88, entries[i].size);
  }
  return s.append(tail);
}

std::string built_archive(std::vector<ArchiveInput> inputs) {
  auto bytes = build_archive(inputs);
  EXPECT_TRUE(bytes.ok());
  // text_of only views the vector inside `bytes`, so the text is copied before that goes out of
  // scope.
  return std::string(text_of(*bytes));
}

TEST(ResourceArchive, OpenFailuresCarryTheirMessages) {
  TempDir dir;
  std::string wrong_case = raw_archive({});
  wrong_case[0] = 'q';
  std::string junk_header = raw_archive({});
  std::fill(junk_header.begin() + 20, junk_header.begin() + 256, '\xAB');

  // In "count beyond the file", 4 entries need 260 + 4 * 92 = 628 bytes and the file has 536. In
  // the exact case, 2 all-zero entries fit; both have an empty name, so the index holds one.
  struct Case {
    const char* label;
    std::string bytes;
    std::string message;  // empty: opens
    size_t entries = 0;
  } cases[] = {
      {"one letter of the magic in the wrong case", wrong_case, "{} is not a QUorin resource file"},
      {"259 bytes", raw_archive({}).substr(0, 259), "read {}"},
      {"empty file", "", "read {}"},
      {"count beyond the file", raw_archive({}, std::string(92 * 3, '\0'), 4), "read {}"},
      {"count near 2^32", raw_archive({}, {}, 0xFFFFFFFFu), "read {}"},
      {"no entries", raw_archive({}), ""},
      {"anything in bytes 20 to 255", junk_header, ""},
      {"count matching the directory exactly", raw_archive({}, std::string(92 * 2, '\0'), 2), "", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const auto path = dir.write("case.res", c.bytes);
    auto archive = open_resource_archive(path);
    if (c.message.empty()) {
      ASSERT_TRUE(archive.ok()) << archive.error().full();
      EXPECT_EQ(archive->index().size(), c.entries);
    } else {
      ASSERT_FALSE(archive.ok());
      std::string expected = c.message;
      // The path is known only once the file is written, so it replaces the {} here. Each
      // non-empty message in the table has exactly one.
      expected.replace(expected.find("{}"), 2, path.string());
      EXPECT_EQ(archive.error().message(), expected);
    }
  }
}

TEST(ResourceArchive, MissingFileIsAnOpenErrorWithTheOsCause) {
  TempDir dir;
  auto archive = open_resource_archive(dir / "absent.res");
  ASSERT_FALSE(archive.ok());
  // full() adds the system's cause after the message; the table test above compares message(),
  // which leaves it out.
  EXPECT_EQ(archive.error().full(), "open " + (dir / "absent.res").string() + ": No such file or directory");
}

TEST(ResourceArchive, OnlyRegularFilesAreOpened) {
  TempDir dir;
  // Opening a FIFO for reading normally blocks until a writer appears, and /dev/zero never ends,
  // so a reader that did not check the file type could hang here instead of failing.
  ASSERT_EQ(mkfifo((dir / "fifo.res").c_str(), 0600), 0);
  std::filesystem::create_directory(dir / "folder.res");
  std::filesystem::create_symlink("/dev/zero", dir / "zero.res");
  for (const char* name : {"fifo.res", "folder.res", "zero.res"}) {
    auto archive = open_resource_archive(dir / name);
    ASSERT_FALSE(archive.ok()) << name;
    EXPECT_EQ(archive.error().full(), "read " + (dir / name).string() + ": not a regular file");
  }
}

TEST(ResourceArchive, EntriesReadByExactName) {
  TempDir dir;
  // Exactly fills the name field. The entry below is written with "tail" added, which raw_archive
  // cuts off, so the lookup must work with the 80 bytes alone.
  const std::string name80(80, 'n');
  // Data lies at 260 + 92 * 7 = 904.
  const auto path = dir.write("a.res", raw_archive(
                                           {
                                               {"pic.tga", 2, 904, 3},
                                               {"dup.ogg", 3, 904, 1},
                                               {"dup.ogg", 3, 905, 2},
                                               {name80 + "tail", 1, 904, 4},
                                               {"past.end", 9, 905, 5},
                                               {"empty", 0, 0, 0},
                                               {"wrap", 0, 0xFFFFFFF0u, 0x20},
                                           },
                                           "ABCDE"));
  auto archive = open_resource_archive(path);
  ASSERT_TRUE(archive.ok()) << archive.error().full();
  const auto read = [&](std::string_view name) { return read_archive_entry(*archive, name); };

  EXPECT_EQ(read("pic.tga"), bytes_of("ABC"));
  EXPECT_EQ(read("dup.ogg"), bytes_of("BC")) << "the later entry wins";
  EXPECT_EQ(read(name80), bytes_of("ABCD")) << "a name without NUL is all 80 bytes";
  EXPECT_EQ(read("empty"), bytes_of(""));
  // The five data bytes end at 909 and this entry would end at 905 + 5 = 910. The archive still
  // opened, so a bad range costs only the entry that has it.
  EXPECT_EQ(read("past.end"), std::nullopt);
  // 0xFFFFFFF0 + 0x20 is 0x10 in 32 bits, which would look like a range inside the file if the sum
  // were allowed to wrap.
  EXPECT_EQ(read("wrap"), std::nullopt);
  EXPECT_EQ(read("PIC.TGA"), std::nullopt) << "lookups are case-sensitive";
  EXPECT_EQ(read("pic"), std::nullopt);
  EXPECT_EQ(archive->find("pic.tga")->kind, AssetKind::Tga);
  // An entry whose data cannot be read is still found by name, and its type 9 has no kind of its
  // own.
  EXPECT_EQ(archive->find("past.end")->kind, AssetKind::Other);
}

TEST(ResourceArchive, NamesDecodeAsUtf8WithReplacement) {
  // The length of 10 is given because a plain literal would stop at the NUL; this way "junk"
  // reaches the decoder and must be dropped by it.
  EXPECT_EQ(decode_archive_name(std::string("caf\xC3\xA9\0junk", 10)), "caf\xC3\xA9");
  EXPECT_EQ(decode_archive_name("caf\xE9.tga"), "caf\xEF\xBF\xBD.tga") << "a raw Latin-1 byte";
  // E2 82 is a valid start of a three-byte sequence, so it is replaced as one unit. In the next
  // two cases the second byte cannot follow the first, so each byte is replaced separately.
  EXPECT_EQ(decode_archive_name("\xE2\x82"), "\xEF\xBF\xBD") << "a cut sequence is one replacement";
  EXPECT_EQ(decode_archive_name("\xC0\xAF"), "\xEF\xBF\xBD\xEF\xBF\xBD") << "an overlong form";
  EXPECT_EQ(decode_archive_name("\xED\xA0\x80"), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD") << "a surrogate";
}

TEST(AssetKind, FromTypeAndFromName) {
  EXPECT_EQ(asset_kind_from_type(1), AssetKind::Jpg);
  EXPECT_EQ(asset_kind_from_type(4), AssetKind::Srt);
  EXPECT_EQ(asset_kind_from_type(0), AssetKind::Other);
  EXPECT_EQ(asset_kind_from_type(5), AssetKind::Other);
  // "s.srt.txt" shows that the extension may stand anywhere in the name, "x.ogg.jpg" that .jpg
  // wins over .ogg, and "jpg" that the dot is required.
  struct {
    const char* name;
    AssetKind kind;
  } names[] = {{"x.ogg.jpg", AssetKind::Jpg}, {"PIC.JPG", AssetKind::Other}, {"a.tga", AssetKind::Tga},
               {"v.ogg", AssetKind::Ogg},     {"s.srt.txt", AssetKind::Srt}, {"jpg", AssetKind::Other}};
  for (const auto& n : names) EXPECT_EQ(asset_kind_from_name(n.name), n.kind) << n.name;
}

class AssetSourceTest : public ::testing::Test {
 protected:
  TempDir dir;
  // Must stay below `dir`: members are initialised in declaration order, and this one takes its
  // path. GoogleTest builds a new fixture for each test, so no mount carries over.
  AssetSource source{dir.path()};
};

TEST_F(AssetSourceTest, MountedArchiveIsTheOnlySource) {
  dir.write("loose.tga", "loose");
  // The types contradict the names on purpose: 2 is Tga on a .jpg name and 4 is Srt on a .tga
  // name.
  dir.write("game.res", built_archive({{"inside.jpg", 2, bytes_of("in")}, {"named.tga", 4, bytes_of("n")}}));
  ASSERT_TRUE(source.mount_archive("game.res").ok());
  ASSERT_NE(source.mounted(), nullptr);

  EXPECT_EQ(source.read_asset("inside.jpg"), bytes_of("in"));
  EXPECT_EQ(source.read_asset("loose.tga"), std::nullopt) << "loose files are not read while mounted";
  EXPECT_EQ(source.asset_kind("inside.jpg"), AssetKind::Tga) << "the entry's type, not the name";
  EXPECT_EQ(source.asset_kind("named.tga"), AssetKind::Srt);
  EXPECT_EQ(source.asset_kind("x.ogg.jpg"), AssetKind::Jpg) << "missing names fall back to their text";
  EXPECT_EQ(source.asset_kind("PIC.JPG"), AssetKind::Other);

  source.unmount();
  EXPECT_EQ(source.read_asset("loose.tga"), bytes_of("loose"));
  EXPECT_EQ(source.read_asset("inside.jpg"), std::nullopt);
  // The same name gave Srt while mounted; with the entry gone, its text decides.
  EXPECT_EQ(source.asset_kind("named.tga"), AssetKind::Tga);
}

TEST_F(AssetSourceTest, FailedMountLeavesNoneMounted) {
  dir.write("good.res", built_archive({{"a.tga", 2, bytes_of("a")}}));
  std::string bad = built_archive({});
  // Spoils only the second letter of the magic, so the rest of the file is still a well-formed
  // archive.
  bad[1] = 'u';
  dir.write("bad.res", bad);
  dir.write("a.tga", "loose a");

  ASSERT_TRUE(source.mount_archive("good.res").ok());
  const auto failed = source.mount_archive("bad.res");
  ASSERT_FALSE(failed.ok());
  EXPECT_EQ(failed.error().message(), (dir / "bad.res").string() + " is not a QUorin resource file");
  // The good archive mounted before is gone too: a failed mount does not fall back to it. The
  // loose "a.tga" then answers with its own contents.
  EXPECT_EQ(source.mounted(), nullptr);
  EXPECT_EQ(source.read_asset("a.tga"), bytes_of("loose a"));

  ASSERT_TRUE(source.mount_archive("good.res").ok());
  EXPECT_FALSE(source.mount_archive("missing.res").ok());
  EXPECT_EQ(source.mounted(), nullptr);

  ASSERT_TRUE(source.mount_archive((dir / "good.res").string()).ok()) << "an absolute name stands for itself";
  ASSERT_TRUE(source.mount_archive("GOOD.res").ok()) << "found as a loose file is";
  // Reading "a" and not "loose a" proves that the last mount took effect.
  EXPECT_EQ(source.read_asset("a.tga"), bytes_of("a"));
}

TEST_F(AssetSourceTest, LooseFilesToleratePathSeparatorAndCase) {
  dir.write("Rooms/Hall/Door.TGA", "door");
  // These two directories differ only in case, so the test needs a case-sensitive file system. An
  // exact match must win; "RoOmS2" matches neither exactly and is expected to give "Rooms2", the
  // first in byte order.
  dir.write("rooms2/x.jpg", "lower");
  dir.write("Rooms2/x.jpg", "upper");
  struct {
    const char* name;
    std::optional<std::string> bytes;
  } cases[] = {
      {"Rooms/Hall/Door.TGA", "door"}, {"Rooms\\Hall\\Door.TGA", "door"}, {"rooms\\hall\\door.tga", "door"},
      {"ROOMS/HALL/DOOR.tga", "door"}, {"rooms/hall/missing.tga", {}},    {"nowhere/door.tga", {}},
      {"rooms2/x.jpg", "lower"},       {"RoOmS2/x.jpg", "upper"},         {"Rooms", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto bytes = source.read_asset(c.name);
    if (c.bytes) {
      ASSERT_TRUE(bytes.has_value());
      EXPECT_EQ(text_of(*bytes), *c.bytes);
    } else {
      EXPECT_FALSE(bytes.has_value());
    }
  }
}

TEST_F(AssetSourceTest, LooseFilesMustBeRegularAndWithinTheirKindsCap) {
  ASSERT_EQ(mkfifo((dir / "fifo.ogg").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/zero", dir / "zero.tga");
  std::filesystem::create_directory(dir / "folder.jpg");
  // Sparse: the size is what counts, not the disk. A picture's cap would take a sound of this size.
  const auto picture_cap = static_cast<off_t>(max_file_bytes(FileKind::Picture));
  // truncate extends the empty file to one byte over the cap, the smallest size that must be
  // refused.
  ASSERT_EQ(truncate(dir.write("huge.tga", "").c_str(), picture_cap + 1), 0);
  ASSERT_EQ(truncate(dir.write("long.ogg", "").c_str(), picture_cap + 1), 0);

  testing::LogCapture log("warn");
  for (const char* name : {"fifo.ogg", "zero.tga", "folder.jpg", "huge.tga"}) {
    EXPECT_EQ(source.read_asset(name), std::nullopt) << name;
    // The fragment stops at the colon because the causes after it differ between these files.
    EXPECT_TRUE(log.contains_fragment("read " + (dir / name).string() + ": ")) << name;
  }
  // One warning per refused file and no more. This is counted before the sound is read, so it says
  // nothing about that read.
  EXPECT_EQ(log.lines().size(), 4u);
  const auto sound = source.read_asset("long.ogg");
  ASSERT_TRUE(sound.has_value());
  EXPECT_EQ(sound->size(), max_file_bytes(FileKind::Picture) + 1);
}

}  // namespace
}  // namespace quorin
