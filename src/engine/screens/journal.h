// The journal screen and the entries scripts add to it.
#pragma once

#include "engine/state/journal_state.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace quorin {

struct Engine;

inline constexpr uint32_t JOURNAL_PAGE_LINES = 76;
inline constexpr float JOURNAL_CLOSE_TOP = 605.0f;  // logical y where the close strip starts
inline constexpr float JOURNAL_MIDDLE = 512.0f;     // logical x between the back and forward halves
inline constexpr uint32_t CURSOR_JOURNAL_PAGE = 22;
inline constexpr uint32_t CURSOR_JOURNAL_CLOSE = 23;

// qrJournalShow: the journal's font and picture, a full cross-fade, then the journal view. During
// the engine's pass through black the journal takes its place beneath whatever the pass brings and
// loads its font and picture only when it comes on top (load_journal_look).
void show_journal(Engine& engine);
// Back to the view the journal was opened from, with the game's font again; the menu under it gets
// back its own picture and pointer.
void close_journal(Engine& engine);
// The journal's font and picture, for a journal that comes on top again.
void load_journal_look(Engine& engine);
// A page back or forward; the page sound plays only when the page changed by a whole step.
void turn_journal_page(Engine& engine, bool forward);

struct PageTurn {
  uint32_t first_line = 0;
  bool sound = false;
};
// Where a turn lands: never before the first line, never past the start of the last page. A count
// that is a multiple of the page size allows one empty page at the end.
PageTurn journal_page_turn(uint32_t first_line, size_t line_count, bool forward);

// Adds an entry once per id, wrapped into journal lines.
void add_journal_entry(JournalState& journal, uint32_t id, std::string_view text);

}  // namespace quorin
