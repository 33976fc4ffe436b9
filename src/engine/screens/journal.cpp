#include "engine/screens/journal.h"

#include "ui/text_wrap.h"

#include "engine/state/not_built.h"

namespace quorin {

void show_journal(Engine&) { log_not_built("show_journal"); }
void close_journal(Engine&) { log_not_built("close_journal"); }
void add_journal_entry(JournalState& journal, uint32_t id, std::string_view text) {
  ui::add_journal_entry(journal.lines, journal.seen, id, text);
}

}  // namespace quorin
