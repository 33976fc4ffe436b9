// Feedback lines for the player and their history.
#pragma once

#include "engine/state/game_state.h"
#include "engine/state/message_history.h"

#include <string_view>

namespace quorin {

struct Engine;

// Records the text in the message history and shows it as the caption. '|' counts as a space for
// the history; an empty or blank text clears the caption and records nothing. Every text that is
// not blank is logged at debug level as "feedback: {}", bars as spaces, repeats included.
void show_feedback(GameState& state, std::string_view text);

// qrFeedbackEx: show_feedback, then the sound on the voice channel, not waited for.
void show_feedback_with_voice(Engine& engine, std::string_view text, std::string_view sound);

// The history step of show_feedback: a blank text or a repeat of the newest entry is not added, and
// the oldest entry goes once MESSAGE_HISTORY_LIMIT is reached.
void record_message(MessageHistory& history, std::string_view text);

}  // namespace quorin
