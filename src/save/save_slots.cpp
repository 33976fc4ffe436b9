/*
 * Finds the save files in the settings directory and describes them for a slot menu. A slot counts
 * as filled only when read_save_label accepts its file, so a missing or unreadable file looks
 * empty. The quicksave and the autosave compete for one place, row 0, and the same choice between
 * them serves both the menu list and newest_quick_slot.
 */
#include "save/save_slots.h"

#include "base/unicode.h"
#include "save/slot_labels.h"

#include <fmt/format.h>

#include <optional>
#include <system_error>

namespace quorin {
namespace {

// Any failure, such as a missing file, gives no time instead of an exception.
std::optional<std::filesystem::file_time_type> modified(const std::filesystem::path& path) {
  std::error_code ec;
  const auto time = std::filesystem::last_write_time(path, ec);
  if (ec) return std::nullopt;
  return time;
}

// 12 only when it is strictly newer than 11, or 11 is absent.
uint32_t newer_of(std::optional<std::filesystem::file_time_type> quick,
                  std::optional<std::filesystem::file_time_type> autosave) {
  // With neither file present this gives the quicksave slot, and equal times also favour it.
  if (!autosave) return QUICKSAVE_SLOT;
  if (!quick) return AUTOSAVE_SLOT;
  return *autosave > *quick ? AUTOSAVE_SLOT : QUICKSAVE_SLOT;
}

uint32_t pick_quick_slot(const std::filesystem::path& dir, bool quick_loads, bool auto_loads) {
  const auto quick = modified(save_file_path(dir, QUICKSAVE_SLOT));
  const auto autosave = modified(save_file_path(dir, AUTOSAVE_SLOT));
  // A file that loads beats one that does not, whatever their ages. Times decide only when both
  // load or neither does.
  if (quick_loads != auto_loads) return quick_loads ? QUICKSAVE_SLOT : AUTOSAVE_SLOT;
  return newer_of(quick, autosave);
}

std::string row_text(const std::string& label) { return trim_unicode_whitespace(label).empty() ? "saved game" : label; }

}  // namespace

std::filesystem::path save_file_path(const std::filesystem::path& settings_dir, uint32_t slot) {
  // The slot is padded to three digits: slot 7 gives "quorin.007".
  return settings_dir / fmt::format("quorin.{:03}", slot);
}

uint32_t newest_quick_slot(const std::filesystem::path& settings_dir, const World* world) {
  const bool quick_loads = read_save_label(save_file_path(settings_dir, QUICKSAVE_SLOT), world).has_value();
  const bool auto_loads = read_save_label(save_file_path(settings_dir, AUTOSAVE_SLOT), world).has_value();
  return pick_quick_slot(settings_dir, quick_loads, auto_loads);
}

SlotList list_save_slots(const std::filesystem::path& settings_dir, const World* world) {
  SlotList list;
  // Every row starts as empty, and only slots that can be read overwrite theirs.
  for (uint32_t row = 0; row < list.lines.size(); ++row) list.lines[row] = fmt::format("{}. empty", row);
  bool any = false;
  std::optional<std::string> quick_label;
  for (uint32_t slot = FIRST_PLAYER_SLOT; slot <= QUICKSAVE_SLOT; ++slot) {
    auto label = read_save_label(save_file_path(settings_dir, slot), world);
    if (!label) continue;
    any = true;
    list.has_save[slot] = true;
    const uint32_t row = slot == QUICKSAVE_SLOT ? 0 : slot;
    list.lines[row] = fmt::format("{}. {}", row, row_text(*label));
    if (slot == QUICKSAVE_SLOT) quick_label = std::move(label);
  }
  const auto auto_label = read_save_label(save_file_path(settings_dir, AUTOSAVE_SLOT), world);
  // The autosave takes over row 0 when the quicksave does not load or is older. It is flagged
  // under QUICKSAVE_SLOT because that entry stands for row 0; newest_quick_slot tells which file
  // is meant.
  if (auto_label && pick_quick_slot(settings_dir, quick_label.has_value(), true) == AUTOSAVE_SLOT) {
    any = true;
    list.has_save[QUICKSAVE_SLOT] = true;
    list.lines[0] = fmt::format("0. {} (auto)", row_text(*auto_label));
  }
  list.load_disabled = !any;
  return list;
}

}  // namespace quorin
