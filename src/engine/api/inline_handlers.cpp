/*
 * Carries out small script requests by changing engine state directly, with no result to hand
 * back. Most functions get just the struct they write; the channel and pointer functions need the
 * whole Engine to reach the mixer or load a texture. Keys and kinds arrive as plain integers, and
 * unknown ones are dropped silently.
 */
#include "engine/api/inline_handlers.h"

#include "audio/channel_ops.h"
#include "engine/scene/cursor_slots.h"
#include "engine/scene/texture_loading.h"
#include "engine/state/engine.h"

#include <algorithm>

namespace quorin {

void set_input_locked(EngineFlags& flags, bool locked) { flags.input_locked = locked; }

void set_motion_enabled(EngineFlags& flags, bool enabled) { flags.motion_enabled = enabled; }

void set_ambience(GameState& state, int32_t key, int32_t value) {
  // The range check comes before the cast: key 1043 gives index 1, while 1041 would wrap to a huge
  // index.
  if (key >= 1042 && key <= 1044) state.ambience_ids[static_cast<size_t>(key - 1042)] = value;
}

void set_channel(Engine& engine, uint32_t channel, int32_t key, int32_t value) {
  // Clamped before the cast, so -5 becomes a fade of 0 seconds instead of 4294967291.
  const auto seconds = static_cast<uint32_t>(std::max(value, 0));
  audio::SharedMixer& mixer = engine_mixer(engine);
  switch (key) {
    case 41:
      audio::set_sound_volume(mixer, channel, static_cast<float>(value) * 0.1f);
      break;
    case 42:
      audio::fade_in_sound(mixer, channel, seconds);
      break;
    case 43:
      audio::fade_out_sound(mixer, channel, seconds);
      break;
    default:
      break;
  }
}

void stop_channel(Engine& engine, uint32_t channel) {
  audio::SharedMixer& mixer = engine_mixer(engine);
  if (!audio::is_sound_loaded(mixer, channel)) return;
  // Rewinding has to come first, while the channel still holds its sound.
  audio::rewind_sound(mixer, channel);
  audio::unload_sound(mixer, channel);
}

void load_pointer(Engine& engine, int32_t kind, std::string_view file) {
  if (const auto slot = cursor_slot(kind)) load_texture(engine, *slot, file);
}

void clear_journal(JournalState& journal) {
  journal.lines.clear();
  // With no lines left, an old first_line would point past the end.
  journal.first_line = 0;
  // Fill resets the marks but keeps the size of seen, so existing indexes stay valid.
  std::fill(journal.seen.begin(), journal.seen.end(), false);
}

void set_journal_files(JournalState& journal, std::string_view picture, std::string_view font,
                       std::string_view open_sound, std::string_view page_sound, std::string_view close_sound) {
  journal.journal_picture = picture;
  journal.journal_font = font;
  journal.open_sound = open_sound;
  journal.page_sound = page_sound;
  journal.close_sound = close_sound;
}

void unload_subtitles(SubtitleCues& cues) {
  cues.cues.clear();
  cues.clock.reset();
}

void ask_save_labels(MenuState& menu) { menu.save_label_func = true; }

void do_nothing(GameState&) {}

}  // namespace quorin
