/*
 * Both journal functions ignore their arguments and only call log_not_built with their name.
 */
#include "engine/journal.h"

#include "engine/not_built.h"

namespace quorin {

void show_journal(Engine&) { log_not_built("show_journal"); }
void add_journal_entry(JournalState&, uint32_t, std::string_view) { log_not_built("add_journal_entry"); }

}  // namespace quorin
