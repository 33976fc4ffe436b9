#include "engine/api/inline_handlers.h"

#include "audio/channel_ops.h"
#include "engine/scene/cursor_slots.h"
#include "engine/scene/texture_loading.h"
#include "engine/scene/view_switch.h"
#include "engine/screens/journal.h"
#include "engine/state/engine.h"

#include <algorithm>

namespace quorin {

ApiValue api_lock(Engine& engine, std::string_view, const ApiArgs&) {
  engine.engine_flags.input_locked = true;
  return {};
}

ApiValue api_unlock(Engine& engine, std::string_view, const ApiArgs&) {
  engine.engine_flags.input_locked = false;
  return {};
}

ApiValue api_motion(Engine& engine, std::string_view, const ApiArgs&) {
  engine.engine_flags.motion_enabled = true;
  return {};
}

ApiValue api_still(Engine& engine, std::string_view, const ApiArgs&) {
  engine.engine_flags.motion_enabled = false;
  return {};
}

ApiValue api_wait(Engine& engine, std::string_view, const ApiArgs&) {
  if (engine.settings.wait_cursor) {
    engine.engine_flags.waiting = true;
    engine.cursor_code = CURSOR_WAIT;
  }
  return {};
}

ApiValue api_go(Engine& engine, std::string_view, const ApiArgs&) {
  if (engine.settings.wait_cursor) {
    engine.engine_flags.waiting = false;
    const uint64_t item = engine.world.held_item;
    // Any item id is stored; slots past the table are checked where the cursor is drawn.
    engine.cursor_code =
        item != 0 ? static_cast<uint32_t>(std::min<uint64_t>(CURSOR_ITEM_BASE + item, UINT32_MAX)) : CURSOR_DEFAULT;
  }
  return {};
}

ApiValue api_set_ambience(Engine& engine, std::string_view, const ApiArgs& args) {
  const int32_t key = args.integer(1);
  if (key >= 1042 && key <= 1044) engine.ambience_ids[static_cast<size_t>(key - 1042)] = args.integer(2);
  return {};
}

ApiValue api_fx_set(Engine& engine, std::string_view, const ApiArgs& args) {
  const uint32_t channel = args.count(1);
  const int32_t value = args.integer(3);
  const auto seconds = static_cast<uint32_t>(std::max(value, 0));
  audio::SharedMixer& mixer = engine_mixer(engine);
  switch (args.integer(2)) {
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
  return {};
}

ApiValue api_fx_stop(Engine& engine, std::string_view, const ApiArgs& args) {
  const uint32_t channel = args.count(1);
  audio::SharedMixer& mixer = engine_mixer(engine);
  if (audio::is_sound_loaded(mixer, channel)) {
    audio::rewind_sound(mixer, channel);
    audio::unload_sound(mixer, channel);
  }
  return {};
}

ApiValue api_cursor(Engine& engine, std::string_view, const ApiArgs& args) {
  if (const auto slot = cursor_slot(args.integer(1))) load_texture(engine, *slot, args.text(2));
  return {};
}

ApiValue api_journal_add(Engine& engine, std::string_view, const ApiArgs& args) {
  add_journal_entry(engine.journal_state, args.count(1), args.text(2));
  return {};
}

ApiValue api_journal_clear(Engine& engine, std::string_view, const ApiArgs&) {
  JournalState& journal = engine.journal_state;
  journal.lines.clear();
  journal.first_line = 0;
  std::fill(journal.seen.begin(), journal.seen.end(), false);
  return {};
}

ApiValue api_journal_set(Engine& engine, std::string_view, const ApiArgs& args) {
  JournalState& journal = engine.journal_state;
  journal.journal_picture = args.text(1);
  journal.journal_font = args.text(2);
  journal.open_sound = args.text(3);
  journal.page_sound = args.text(4);
  journal.close_sound = args.text(5);
  return {};
}

ApiValue api_unload_subtitle(Engine& engine, std::string_view, const ApiArgs&) {
  engine.subtitle_cues.cues.clear();
  engine.subtitle_cues.clock.reset();
  return {};
}

ApiValue api_menu_set_save_func(Engine& engine, std::string_view, const ApiArgs&) {
  engine.menu_state.save_label_func = true;
  return {};
}

ApiValue api_no_op(Engine&, std::string_view, const ApiArgs&) { return {}; }

}  // namespace quorin
