/*
 * Opens and closes the journal view, turns its pages and adds its entries. The journal borrows the
 * font slot from the game and the logo slot from the menu, so closing it has to restore both. Page
 * position lives in journal_state as the index of the first visible line.
 */
#include "engine/screens/journal.h"

#include "engine/scene/fade_capture.h"
#include "engine/scene/texture_loading.h"
#include "engine/screens/inventory.h"
#include "engine/screens/main_menu.h"
#include "engine/sound/feedback.h"
#include "engine/sound/sound_handlers.h"
#include "engine/state/engine.h"
#include "engine/state/screen_transitions.h"
#include "ui/text_wrap.h"

#include <string>

namespace quorin {
void load_journal_look(Engine& engine) {
  const std::string font = engine.journal_state.journal_font;
  const std::string picture = engine.journal_state.journal_picture;
  load_texture(engine, gfx::SLOT_FONT, font);
  load_texture(engine, gfx::SLOT_LOGO, picture);
}

void show_journal(Engine& engine) {
  show_feedback(engine, "");
  // The picture slot is the menu's background too: a menu arriving through this pass keeps it.
  if (!engine.screen_stack.handover_from) load_journal_look(engine);
  capture_fade_source(engine, false);
  // The inventory closes first, as its own exit would: the journal then returns to where the
  // inventory was opened from.
  if (engine.world.view_state == VIEW_INVENTORY) {
    drop_held_item(engine);
    return_from_screen(engine);
  }
  open_screen(engine, VIEW_JOURNAL);
  play_fx(engine, engine.journal_state.open_sound);
}

// The return comes before the rest because reclaim_menu_look decides by the view that is then on
// top. The font slot gets the game's named font, else the startup font, else is freed.
void close_journal(Engine& engine) {
  capture_fade_source(engine, false);
  return_from_screen(engine);
  if (!engine.font_name.empty()) {
    const std::string font = engine.font_name;
    load_texture(engine, gfx::SLOT_FONT, font);
  } else if (engine.startup_font) {
    upload_picture(engine, gfx::SLOT_FONT, *engine.startup_font);
  } else {
    gfx::free_texture(engine.renderer, gfx::SLOT_FONT);
  }
  reclaim_menu_look(engine);
  play_fx(engine, engine.journal_state.close_sound);
}

PageTurn journal_page_turn(uint32_t first_line, size_t line_count, bool forward) {
  const int64_t next = static_cast<int64_t>(first_line) + (forward ? 1 : -1) * int64_t{JOURNAL_PAGE_LINES};
  if (next < 0) return {0, false};
  if (static_cast<size_t>(next) <= line_count) return {static_cast<uint32_t>(next), true};
  // With 200 lines, a turn from 76 lands on 152 with sound. The next would be 228, past the end,
  // so it becomes 200 / 76 * 76 = 152 without sound.
  return {static_cast<uint32_t>(line_count / JOURNAL_PAGE_LINES * JOURNAL_PAGE_LINES), false};
}

void turn_journal_page(Engine& engine, bool forward) {
  JournalState& journal = engine.journal_state;
  const PageTurn turn = journal_page_turn(journal.first_line, journal.lines.size(), forward);
  journal.first_line = turn.first_line;
  if (turn.sound) {
    const std::string sound = journal.page_sound;
    play_fx(engine, sound);
  }
}

void add_journal_entry(JournalState& journal, uint32_t id, std::string_view text) {
  ui::add_journal_entry(journal.lines, journal.seen, id, text);
}

}  // namespace quorin
