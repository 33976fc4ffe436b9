/*
 * Adapts engine operations to the ApiHandler signature: each function reads its arguments by
 * position, makes its engine call and returns an empty ApiValue, which the script sees as 0.
 * Nothing an operation returns is passed on. Missing arguments do not stop a call, because ApiArgs
 * answers them with 0, false or an empty string.
 */
#include "engine/api/forwarding_handlers.h"

#include "engine/api/script_startup.h"
#include "engine/loop/engine_exit.h"
#include "engine/loop/main_loop.h"
#include "engine/loop/waiting.h"
#include "engine/scene/click_actions.h"
#include "engine/scene/view_switch.h"
#include "engine/screens/inventory_screen.h"
#include "engine/screens/journal.h"
#include "engine/screens/main_menu.h"
#include "engine/screens/options_page.h"
#include "engine/screens/scripted_sequences.h"
#include "engine/sound/feedback.h"
#include "engine/sound/sound_handlers.h"
#include "engine/sound/subtitles.h"
#include "engine/state/engine.h"

namespace quorin {

namespace {
using sound::CHANNEL_VOICE;
}

ApiValue api_abort(Engine& engine, std::string_view, const ApiArgs&) {
  abort_to_menu(engine);
  return {};
}

ApiValue api_terminate(Engine& engine, std::string_view, const ApiArgs&) {
  terminate_engine(engine);
  return {};
}

ApiValue api_init(Engine& engine, std::string_view, const ApiArgs&) {
  init_assets(engine);
  return {};
}

// The script's call does not come back until main_loop returns, so the script lines after it wait
// until then.
ApiValue api_run(Engine& engine, std::string_view, const ApiArgs&) {
  main_loop(engine);
  return {};
}

// A call without arguments still goes through, as view type 0 with an empty text.
ApiValue api_switch(Engine& engine, std::string_view, const ApiArgs& args) {
  switch_view(engine, args.integer(1), args.text(2));
  return {};
}

// Leaving out the third argument passes false, the same as giving 0.
ApiValue api_texture_update(Engine& engine, std::string_view, const ApiArgs& args) {
  update_texture(engine, args.integer(1), args.text(2), args.flag(3));
  return {};
}

ApiValue api_font(Engine& engine, std::string_view, const ApiArgs& args) {
  set_font(engine, args.text(1));
  return {};
}

ApiValue api_on_click(Engine& engine, std::string_view, const ApiArgs& args) {
  set_on_click(engine, args.integer(1), args.text(2), args.text(3));
  return {};
}

ApiValue api_audio(Engine& engine, std::string_view, const ApiArgs& args) {
  set_scene_sound(engine, args.integer(1), args.text(2));
  return {};
}

ApiValue api_fx_play(Engine& engine, std::string_view, const ApiArgs& args) {
  play_fx(engine, args.text(1));
  return {};
}

// count keeps the channel at zero or above, so -1 becomes 0. Arguments 3 and 4 are on for a value
// that rounds to something other than 0, and off when left out.
ApiValue api_fx_play_ex(Engine& engine, std::string_view, const ApiArgs& args) {
  play_effect_waiting(engine, args.count(1), args.text(2), args.flag(3), args.flag(4));
  return {};
}

ApiValue api_track_play(Engine& engine, std::string_view, const ApiArgs& args) {
  track_play(engine, args.text(1));
  return {};
}

ApiValue api_track_stop(Engine& engine, std::string_view, const ApiArgs&) {
  track_stop(engine);
  return {};
}

// Uses integer and not count, so a negative value reaches track_fade_out with its sign. A value of
// 2.5 arrives as 2.
ApiValue api_track_fade_out(Engine& engine, std::string_view, const ApiArgs& args) {
  track_fade_out(engine, args.integer(1));
  return {};
}

// Read unrounded so that fractions of a second survive: 0.5 stays 0.5, where integer would give 0.
ApiValue api_sleep(Engine& engine, std::string_view, const ApiArgs& args) {
  wait_seconds(engine, args.number(1));
  return {};
}

// Both values are rounded to whole numbers and keep their sign.
ApiValue api_look_at(Engine& engine, std::string_view, const ApiArgs& args) {
  look_at(engine, args.integer(1), args.integer(2));
  return {};
}

ApiValue api_cutscene(Engine& engine, std::string_view, const ApiArgs& args) {
  play_cutscene(engine, args.text(1));
  return {};
}

ApiValue api_script_go(Engine& engine, std::string_view, const ApiArgs& args) {
  script_go(engine, args.text(1));
  return {};
}

ApiValue api_choice_go(Engine& engine, std::string_view, const ApiArgs& args) {
  choice_go(engine, args.text(1));
  return {};
}

ApiValue api_menu_set(Engine& engine, std::string_view, const ApiArgs& args) {
  std::array<std::string, 9> texts;
  // Script arguments count from 1 and the array from 0, so argument 1 lands in texts[0] and
  // argument 9 in texts[8]. A script that passes three leaves the other six as empty strings.
  for (int i = 0; i < 9; ++i) texts[static_cast<size_t>(i)] = args.text(i + 1);
  menu_set(engine, texts);
  return {};
}

ApiValue api_menu_set_ex(Engine& engine, std::string_view, const ApiArgs& args) {
  menu_set_ex(engine, args.integer(1), args.text(2));
  return {};
}

ApiValue api_menu_show(Engine& engine, std::string_view, const ApiArgs&) {
  show_menu(engine);
  return {};
}

ApiValue api_journal_show(Engine& engine, std::string_view, const ApiArgs&) {
  show_journal(engine);
  return {};
}

// Called without an argument, this asks for hint 0.
ApiValue api_hints(Engine& engine, std::string_view, const ApiArgs& args) {
  show_hint(engine, args.integer(1));
  return {};
}

ApiValue api_hints_set(Engine& engine, std::string_view, const ApiArgs& args) {
  hints_set(engine, args.integer(1), args.text(2));
  return {};
}

// All four values are texts, so the compiler would not notice two of them being swapped; they must
// stay in the order the script gives them.
ApiValue api_inventory_set(Engine& engine, std::string_view, const ApiArgs& args) {
  inventory_set_item(engine, args.text(1), args.text(2), args.text(3), args.text(4));
  return {};
}

ApiValue api_feedback(Engine& engine, std::string_view, const ApiArgs& args) {
  show_feedback(engine, args.text(1));
  return {};
}

// Shows the text first and then plays the second argument on the voice channel. Neither call
// depends on the other, so a missing second argument still reaches play_effect, as an empty name.
ApiValue api_feedback_ex(Engine& engine, std::string_view, const ApiArgs& args) {
  show_feedback(engine, args.text(1));
  play_effect(engine, CHANNEL_VOICE, args.text(2), false);
  return {};
}

ApiValue api_load_settings(Engine& engine, std::string_view, const ApiArgs& args) {
  load_settings_from(engine, args.text(1));
  return {};
}

ApiValue api_load_subtitle(Engine& engine, std::string_view, const ApiArgs& args) {
  load_subtitles(engine, args.text(1));
  return {};
}

}  // namespace quorin
