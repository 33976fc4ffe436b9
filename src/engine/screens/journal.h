// The journal screen and the entries scripts add to it.
#pragma once

#include "engine/state/journal_state.h"

#include <cstdint>
#include <string_view>

namespace quorin {

struct Engine;

void show_journal(Engine& engine);
void close_journal(Engine& engine);
// Adds an entry once per id, wrapped into journal lines.
void add_journal_entry(JournalState& journal, uint32_t id, std::string_view text);

}  // namespace quorin
