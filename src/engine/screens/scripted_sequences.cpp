/*
 * Hands a choice list's name on to open_choice_list; turns, cutscenes and spoken scripts write a
 * log line and ignore their arguments.
 */
#include "engine/screens/scripted_sequences.h"

#include "engine/screens/prompts.h"
#include "engine/state/not_built.h"

namespace quorin {

void look_at(Engine&, int32_t, int32_t) { log_not_built("look_at"); }
void play_cutscene(Engine&, std::string_view) { log_not_built("play_cutscene"); }
void script_go(Engine&, std::string_view) { log_not_built("script_go"); }
void choice_go(Engine& engine, std::string_view name) { open_choice_list(engine, name); }

}  // namespace quorin
