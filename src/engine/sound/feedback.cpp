#include "engine/sound/feedback.h"

#include "base/log.h"
#include "base/log_text.h"
#include "base/unicode.h"
#include "engine/sound/sound_handlers.h"
#include "engine/state/engine.h"

#include <algorithm>
#include <string>

namespace quorin {

namespace {

std::string bars_as_spaces(std::string_view text) {
  std::string copy(text);
  std::replace(copy.begin(), copy.end(), '|', ' ');
  return copy;
}

}  // namespace

void record_message(MessageHistory& history, std::string_view text) {
  std::string entry = bars_as_spaces(text);
  if (trim_unicode_whitespace(entry).empty()) return;
  if (!history.empty() && history.back() == entry) return;
  while (history.size() >= MESSAGE_HISTORY_LIMIT) history.pop_front();
  history.push_back(std::move(entry));
}

void show_feedback(GameState& engine, std::string_view text) {
  // Automated runs read what the player saw from the log; a blank text only clears the caption.
  // Control bytes are escaped, whole: a NUL from a subtitle file made the log binary to grep.
  if (const std::string line = bars_as_spaces(text); !trim_unicode_whitespace(line).empty()) {
    log::debug(log::Target::Engine, "feedback: {}", log_text(line, line.size()));
  }
  record_message(engine.message_history, text);
  show_caption(engine.caption_state, text, engine.settings.TXT_SPEED, engine.clock_now());
}

void show_feedback_with_voice(Engine& engine, std::string_view text, std::string_view sound) {
  show_feedback(engine, text);
  play_effect(engine, sound::CHANNEL_VOICE, sound, false);
}

}  // namespace quorin
