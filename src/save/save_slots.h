// Save slots and the files that hold them.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

namespace quorin {

struct World;

inline constexpr uint32_t NEW_GAME_SLOT = 0;
inline constexpr uint32_t FIRST_PLAYER_SLOT = 1;
inline constexpr uint32_t LAST_PLAYER_SLOT = 10;
inline constexpr uint32_t QUICKSAVE_SLOT = 11;
inline constexpr uint32_t AUTOSAVE_SLOT = 12;

// "quorin." and the slot number in three digits, in the settings folder: slot 5 is quorin.005.
std::filesystem::path save_file_path(const std::filesystem::path& settings_dir, uint32_t slot);

// The quick slot that quick-load and the load page's first row use: of quorin.011 and quorin.012,
// the newer one (full-precision modification times, a tie goes to 011) among those that hold a
// save that would load; when neither does, the newer file, 011 when there is none. `world` as
// for read_save_label.
uint32_t newest_quick_slot(const std::filesystem::path& settings_dir, const World* world = nullptr);

// The rows of the load and save pages: row 0 is the quick row, rows 1 to 10 the player's slots.
struct SlotList {
  std::array<std::string, 11> lines;  // "3. empty", "3. label", "0. label (auto)"
  std::array<bool, 12> has_save{};    // by slot number; entry 11 stands for the quick row
  bool load_disabled = true;          // no slot holds a save that would load
};

SlotList list_save_slots(const std::filesystem::path& settings_dir, const World* world = nullptr);

}  // namespace quorin
