// The qr functions too small for a room of their own: switches of the engine flags, the wait
// pointer, ambience ids, effect-channel settings, pointer pictures, journal and subtitle resets, and
// the thirteen that do nothing. Each takes only the part of the engine it changes.
#pragma once

#include "engine/state/game_state.h"

#include <cstdint>
#include <string_view>

namespace quorin {

struct Engine;

void set_input_locked(EngineFlags& flags, bool locked);     // qrLock, qrUnlock
void set_motion_enabled(EngineFlags& flags, bool enabled);  // qrMotion, qrStill
// Keys 1042 to 1044 set the three ambience ids; any other key changes nothing.
void set_ambience(GameState& state, int32_t key, int32_t value);
// 41 volume (value x 0.1), 42 fade-in and 43 fade-out of value seconds; other keys do nothing.
void set_channel(Engine& engine, uint32_t channel, int32_t key, int32_t value);
// Rewinds and empties a channel that holds a sound.
void stop_channel(Engine& engine, uint32_t channel);
// The pointer picture of a kind (cursor_slot); an unknown kind loads nothing.
void load_pointer(Engine& engine, int32_t kind, std::string_view file);
void clear_journal(JournalState& journal);
void set_journal_files(JournalState& journal, std::string_view picture, std::string_view font,
                       std::string_view open_sound, std::string_view page_sound, std::string_view close_sound);
// No cue shows until subtitles are loaded again; the shown index stays.
void unload_subtitles(SubtitleCues& cues);
void ask_save_labels(MenuState& menu);
void do_nothing(GameState& state);

}  // namespace quorin
