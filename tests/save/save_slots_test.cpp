/*
 * Writes save files into temporary directories and checks how the save list describes them.
 * write_slot gives each file its contents and modification time, and list_save_slots then turns
 * the directory into rows. Row 0 is shared by quicksave and autosave, so the first test also
 * checks which of the two newest_quick_slot picks. The last test adds a world that the saves must
 * fit.
 */
#include "save/save_slots.h"
#include "sample_save.h"
#include "save/save_writer.h"
#include "support/temp_dir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <optional>

namespace quorin {
namespace {

using namespace std::chrono_literals;

// Blank is a save that loads but has a label of white space only. Corrupt has its last character
// cut off and must count as no save.
enum class Quick { None, Good, Blank, Corrupt };

struct QuickCase {
  const char* name;
  Quick quick;     // quorin.011
  Quick autosave;  // quorin.012, written at the time below relative to quorin.011
  // Added to the quicksave's time: -5s makes the autosave the older one, and 0s is a tie, which
  // the quicksave wins.
  std::chrono::nanoseconds auto_later;
  // Expected even when nothing loads: 11 with no files, but 12 when both are corrupt and the
  // autosave is newer.
  uint32_t slot;
  const char* row0;
};

void write_slot(const std::filesystem::path& dir, uint32_t slot, Quick kind, const char* label,
                std::filesystem::file_time_type when) {
  if (kind == Quick::None) return;
  SaveData d = testing::sample_save();
  d.label = kind == Quick::Blank ? " \t" : label;
  std::string text = format_save_data(d);
  if (kind == Quick::Corrupt) text.pop_back();
  const auto path = save_file_path(dir, slot);
  std::ofstream(path, std::ios::binary) << text;
  // The temporary stream above is already closed here; a write after this point would replace the
  // chosen time.
  std::filesystem::last_write_time(path, when);
}

TEST(SaveSlots, QuickRowUsesTheNewerSaveThatLoads) {
  const QuickCase cases[] = {
      {"neither", Quick::None, Quick::None, 0s, 11, "0. empty"},
      {"only quicksave", Quick::Good, Quick::None, 0s, 11, "0. quicksave"},
      {"only autosave", Quick::None, Quick::Good, 0s, 12, "0. Cellar (auto)"},
      {"autosave newer", Quick::Good, Quick::Good, 5s, 12, "0. Cellar (auto)"},
      {"autosave newer by a millisecond", Quick::Good, Quick::Good, 1ms, 12, "0. Cellar (auto)"},
      {"quicksave newer", Quick::Good, Quick::Good, -5s, 11, "0. quicksave"},
      {"same time", Quick::Good, Quick::Good, 0s, 11, "0. quicksave"},
      {"newer autosave is corrupt", Quick::Good, Quick::Corrupt, 5s, 11, "0. quicksave"},
      {"newer quicksave is corrupt", Quick::Corrupt, Quick::Good, -5s, 12, "0. Cellar (auto)"},
      {"both corrupt", Quick::Corrupt, Quick::Corrupt, 5s, 12, "0. empty"},
      {"blank autosave label", Quick::Good, Quick::Blank, 5s, 12, "0. saved game (auto)"},
  };
  const auto base = std::filesystem::file_time_type::clock::now() - 1h;
  for (const QuickCase& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TempDir dir;
    write_slot(dir.path(), QUICKSAVE_SLOT, c.quick, "quicksave", base);
    write_slot(dir.path(), AUTOSAVE_SLOT, c.autosave, "Cellar", base + c.auto_later);
    EXPECT_EQ(newest_quick_slot(dir.path()), c.slot);
    const SlotList list = list_save_slots(dir.path());
    EXPECT_EQ(list.lines[0], c.row0);
    const bool row_loads = std::string(c.row0) != "0. empty";
    // Row 0 is recorded under the quicksave's index even when only the autosave exists.
    EXPECT_EQ(list.has_save[QUICKSAVE_SLOT], row_loads);
    // This test writes no player slots, so row 0 alone decides whether loading is possible.
    EXPECT_EQ(list.load_disabled, !row_loads);
  }
}

TEST(SaveSlots, PlayerRows) {
  testing::TempDir dir;
  const auto now = std::filesystem::file_time_type::clock::now();
  write_slot(dir.path(), 3, Quick::Good, "Mill", now);
  write_slot(dir.path(), 4, Quick::Blank, "", now);
  write_slot(dir.path(), 5, Quick::Corrupt, "Broken", now);
  write_slot(dir.path(), 10, Quick::Good, "Tower", now);
  const SlotList list = list_save_slots(dir.path());
  EXPECT_THAT(list.lines,
              ::testing::ElementsAre("0. empty", "1. empty", "2. empty", "3. Mill", "4. saved game", "5. empty",
                                     "6. empty", "7. empty", "8. empty", "9. empty", "10. Tower"));
  EXPECT_TRUE(list.has_save[3] && list.has_save[4] && list.has_save[10]);
  // Slot 5 has a file, but one that cannot be read counts as no save.
  EXPECT_FALSE(list.has_save[5] || list.has_save[11]);
  EXPECT_FALSE(list.load_disabled);
}

TEST(SaveSlots, SavesThatDoNotFitTheWorldAreNotListed) {
  testing::TempDir dir;
  write_slot(dir.path(), QUICKSAVE_SLOT, Quick::Good, "quicksave", std::filesystem::file_time_type::clock::now());
  World small = world_new();  // the sample save's rooms do not exist here
  EXPECT_EQ(list_save_slots(dir.path(), &small).lines[0], "0. empty");
  const World world = testing::sample_world();
  EXPECT_EQ(list_save_slots(dir.path(), &world).lines[0], "0. quicksave");
}

}  // namespace
}  // namespace quorin
