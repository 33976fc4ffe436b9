/*
 * Shows a feedback line as a caption and records it in a history of limited length.
 */
#include "engine/feedback.h"

#include "base/unicode.h"
#include "engine/engine.h"

#include <algorithm>
#include <string>

namespace quorin {

void record_message(MessageHistory& history, std::string_view text) {
  std::string entry(text);
  std::replace(entry.begin(), entry.end(), '|', ' ');
  if (trim_unicode_whitespace(entry).empty()) return;
  // Compared after '|' became a space, so "a|b" straight after "a b" is a repeat; older entries
  // are not checked.
  if (!history.empty() && history.back() == entry) return;
  while (history.size() >= MESSAGE_HISTORY_LIMIT) history.pop_front();
  history.push_back(std::move(entry));
}

void show_feedback(Engine& engine, std::string_view text) {
  record_message(engine.message_history, text);
  show_caption(engine.caption_state, text, engine.settings.TXT_SPEED, engine.clock_now());
}

}  // namespace quorin
