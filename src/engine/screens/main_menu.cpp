/*
 * Runs the main menu from its fade in to its fade out and carries out its buttons and rows.
 * menu_action finds the item under the pointer, item_action dispatches it, and rows are then read
 * according to the current page. Actions that need a confirmation are entered more than once with
 * the same item: first to open the prompt, then with its answer. menu.game_running decides whether
 * leaving the menu returns to a game, and save files are settled before the slots are looked at.
 */
#include "engine/screens/main_menu.h"

#include "audio/channel_ops.h"
#include "engine/saving/game_saves.h"
#include "engine/scene/fade_capture.h"
#include "engine/scene/texture_loading.h"
#include "engine/scene/view_switch.h"
#include "engine/screens/journal.h"
#include "engine/screens/menu_hit_test.h"
#include "engine/screens/options_page.h"
#include "engine/screens/prompts.h"
#include "engine/sound/feedback.h"
#include "engine/state/engine.h"
#include "engine/state/screen_transitions.h"
#include "render/option_page_rows.h"
#include "save/save_slots.h"
#include "script/lua_call.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

namespace quorin {
namespace {

void build_slot_list(Engine& engine) {
  settle_saves(engine);  // the pages list what is on disk, saves still being written included
  const SlotList list = list_save_slots(engine.settings_folder, &engine.world);
  MenuState& menu = engine.menu_state;
  menu.slot_lines = list.lines;
  menu.slot_has_save = list.has_save;
  menu.load_disabled = list.load_disabled;
}

// A cross-fade through the black picture, the way the menu comes and goes.
void fade_through_black(Engine& engine, double seconds) {
  capture_fade_source(engine, false);
  pass_through_black(engine, seconds);
}

void drop_menu_music(Engine& engine) {
  audio::SharedMixer& mixer = engine_mixer(engine);
  // Returning early when nothing is loaded lets callers use this whether or not music was started.
  if (!audio::is_sound_loaded(mixer, CHANNEL_MENU_MUSIC)) return;
  audio::rewind_sound(mixer, CHANNEL_MENU_MUSIC);
  audio::unload_sound(mixer, CHANNEL_MENU_MUSIC);
}

void start_menu_music(Engine& engine) {
  const std::optional<std::string>& music = engine.menu_state.menu_music;
  if (!music) return;
  drop_menu_music(engine);
  audio::SharedMixer& mixer = engine_mixer(engine);
  std::optional<std::vector<uint8_t>> bytes;
  // An empty name skips the archive, so the sound is loaded without bytes.
  if (!music->empty()) bytes = engine.archive.read_asset(*music);
  audio::load_sound(mixer, CHANNEL_MENU_MUSIC, *music, std::move(bytes));
  audio::set_sound_volume(mixer, CHANNEL_MENU_MUSIC, 1.0f);
  audio::play_sound(mixer, CHANNEL_MENU_MUSIC, true);
}

// The menu's view, pointer and music, from whatever view is current.
void enter_menu_view(Engine& engine) {
  MenuState& menu = engine.menu_state;
  World& world = engine.world;
  // Read before open_screen changes the view; leave_menu hands it back to return to the same
  // place. The ambience is likewise saved before the menu's own replaces it.
  menu.saved_view_state = world.view_state;
  menu.saved_ambience = engine.ambience_ids[1];
  menu.page = PAGE_MAIN;
  menu.hovered_item.reset();
  menu.save_disabled = !menu.game_running;
  engine.cursor_code = CURSOR_MENU;
  open_screen(engine, VIEW_MENU);
  start_menu_music(engine);
  engine.ambience_ids[1] = MENU_AMBIENCE;
  refresh_option_rows(engine);
}

// Back to the running game, with the switches its scripts asked for while the menu passed out.
void continue_game(Engine& engine) {
  leave_menu(engine);
  run_switches_after_pass(engine);
}

void turn_page(Engine& engine, uint32_t page) {
  // Captured while the old page is still current, so the fade starts from it.
  capture_fade_source(engine, false);
  engine.menu_state.page = page;
}

void quit_game(Engine& engine) {
  audio::fade_out_sound(engine_mixer(engine), CHANNEL_MENU_MUSIC, 1);
  fade_through_black(engine, 2.0);
  drop_menu_music(engine);
  const MenuState& menu = engine.menu_state;
  // The script's quit function runs after the fade and the music, and is skipped after an abort. A
  // terminate hook, if set, then replaces the quit flag.
  if (menu.quit_func && !menu.aborted) call_lua_function(engine.L(), *menu.quit_func);
  if (engine.loop_hooks.terminate) {
    engine.loop_hooks.terminate(engine);
  } else {
    engine.engine_flags.quit_requested = true;
  }
}

// The snapshot is read whole before the menu goes, so a missing or refused one leaves the menu up
// rather than the old game running on.
bool restore_new_game(Engine& engine) {
  if (engine.new_game_snapshot_lost) return false;
  return load_game(engine, NEW_GAME_SLOT, [&engine] { leave_menu(engine); });
}

// Works in stages, each entered by a click on the same item. The first call opens a prompt and
// returns. If a game runs, the upper answer ends it and opens a second prompt; that answer picks
// the function, upper for the new game and lower for the bonus game.
void start_new_game(Engine& engine) {
  MenuState& menu = engine.menu_state;
  const bool upper = show_prompt(engine, MENU_ITEM_NEW_GAME);
  const bool lower = menu.picked_lower;
  if (menu.prompt_open) return;
  if (menu.game_running) {
    if (!upper) return;
    // The old game is over from here on, even if no game is picked.
    menu.game_running = false;
    menu.save_disabled = true;
    show_prompt(engine, MENU_ITEM_NEW_GAME);
    return;
  }
  if (!upper && !lower) return;
  const std::string function = upper ? menu.new_game_func : menu.bonus_game_func;
  settle_saves(engine);  // the snapshot's write has ended, one way or the other
  // While the snapshot is still pending, the current state is itself the starting state: the menu
  // leaves and the snapshot is taken from it. Otherwise the saved one is loaded back.
  if (engine.new_game_snapshot_pending && !engine.new_game_snapshot_lost) {
    leave_menu(engine);
    take_new_game_snapshot(engine);
  } else if (!restore_new_game(engine)) {
    show_feedback(engine, "Could not start a new game");
    // A failed restore may or may not have left the menu already, so it is shown again only when
    // it is gone.
    if (engine.world.view_state != VIEW_MENU) show_menu(engine);
    return;
  }
  menu.game_running = true;
  engine.cursor_code = CURSOR_DEFAULT;
  // A list still waiting from before must not appear in the new game.
  engine.prompt_state.pending_choice.reset();
  // leave_menu does not restore a view while game_running is false, so the screens are closed and
  // the node view entered here, before the start function runs.
  close_all_screens(engine);
  enter_game_view(engine, VIEW_NODE);
  call_lua_function(engine.L(), function);
  resolve_current_ids(engine);
}

bool holds_file(const std::filesystem::path& path) {
  // With an error code the check reports a missing or unreadable path as false instead of
  // throwing.
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

// Asks for confirmation only when a running game would be lost. With a prompt open this call
// carries its answer, and anything but a yes stops here.
void load_row(Engine& engine, uint32_t item, uint32_t slot) {
  MenuState& menu = engine.menu_state;
  if (menu.prompt_open) {
    if (!show_prompt(engine, item)) return;
  } else if (menu.game_running) {
    show_prompt(engine, item);
    return;
  }
  if (!holds_file(save_file_path(engine.settings_folder, slot))) return;
  // The menu and the sounds go only once the save has read whole; a refused one leaves the menu open.
  const bool loaded = load_game(engine, slot, [&engine] {
    leave_menu(engine);
    audio::SharedMixer& mixer = engine_mixer(engine);
    // Comes after leave_menu, which fades a running game's channels back in; freeing them ends the
    // old game's sounds.
    for (uint32_t ch = sound::CHANNEL_FIRST; ch <= sound::CHANNEL_LAST; ++ch) audio::free_sound(mixer, ch);
  });
  if (loaded) {
    menu.game_running = true;
    menu.page = PAGE_MAIN;
    show_feedback(engine, "Game loaded");
    return;
  }
  show_feedback(engine, "Could not load the game");
}

void save_row(Engine& engine, uint32_t item, uint32_t slot) {
  MenuState& menu = engine.menu_state;
  // Row 0 is the quick save row, which cannot be saved to by hand.
  if (slot == 0) return;
  if (menu.prompt_open) {
    // A prompt appears only when the slot already holds a file; an empty slot is saved to at once.
    if (!show_prompt(engine, item)) return;
  } else if (holds_file(save_file_path(engine.settings_folder, slot))) {
    show_prompt(engine, item);
    return;
  }
  // The menu goes first, so the label function and the save see the game's own view and the
  // switches that had been waiting.
  continue_game(engine);
  std::string label;
  if (menu.save_label_func) label = call_lua_function_for_string(engine.L(), "save").value_or("");
  save_game(engine, slot, label, true);
  menu.page = PAGE_MAIN;
}

void row_action(Engine& engine, uint32_t item) {
  const uint32_t row = item - MENU_FIRST_ROW;
  const uint32_t page = engine.menu_state.page;
  // Which slots hold a save decides the prompts and the quick row: wait for any still being written.
  if (page == PAGE_LOAD || page == PAGE_SAVE) settle_saves(engine);
  switch (page) {
    case PAGE_LOAD:
      // Row 0 loads the newest quick save; any other row number is the slot itself, so row 3 loads
      // slot 3.
      return load_row(engine, item, row == 0 ? newest_quick_slot(engine.settings_folder, &engine.world) : row);
    case PAGE_SAVE:
      return save_row(engine, item, row);
    case PAGE_OPTIONS:
      return toggle_option(engine, row);
    case PAGE_PORT_OPTIONS_1:
    case PAGE_PORT_OPTIONS_2:
      return display_options_action(engine, page, row, +1);
    default:
      return;
  }
}

// Goes up one level at a time: port options to options, any other page to the main page, and from
// there to the game if one runs.
void back_action(Engine& engine) {
  MenuState& menu = engine.menu_state;
  capture_fade_source(engine, false);
  if (menu.page == PAGE_PORT_OPTIONS_1 || menu.page == PAGE_PORT_OPTIONS_2) {
    menu.page = PAGE_OPTIONS;
  } else if (menu.page != PAGE_MAIN) {
    menu.page = PAGE_MAIN;
  } else if (menu.game_running) {
    continue_game(engine);
  }
}

void item_action(Engine& engine, uint32_t item) {
  MenuState& menu = engine.menu_state;
  switch (item) {
    case MENU_ITEM_BACK:
      return back_action(engine);
    case MENU_ITEM_NEW_GAME:
      return start_new_game(engine);
    case MENU_ITEM_OPTIONS:
      return turn_page(engine, PAGE_OPTIONS);
    case MENU_ITEM_LOAD:
      if (!menu.load_disabled) turn_page(engine, PAGE_LOAD);
      return;
    case MENU_ITEM_SAVE:
      if (menu.game_running) turn_page(engine, PAGE_SAVE);
      return;
    case MENU_ITEM_QUIT:
      // Opening the prompt does not count as a yes, so quitting waits for a later call that brings
      // the answer.
      if (show_prompt(engine, MENU_ITEM_QUIT)) quit_game(engine);
      return;
    default:
      return row_action(engine, item);
  }
}

}  // namespace

void menu_set(Engine& engine, const std::array<std::string, 9>& texts) {
  MenuState& menu = engine.menu_state;
  // Texts 0 to 6 are the pictures, and picture i goes to slot 38 + i, so the last lands in 44.
  // Texts 7 and 8 are the functions.
  std::copy(texts.begin(), texts.begin() + 7, menu.pictures.begin());
  menu.new_game_func = texts[7];
  menu.bonus_game_func = texts[8];
  menu.save_label_func = false;
  menu.escape_opens_menu = true;
  menu.game_running = false;
  menu.page = PAGE_MAIN;
  menu.saved_view_state = VIEW_NODE;
  for (uint32_t i = 0; i < menu.pictures.size(); ++i) load_texture(engine, SLOT_MENU_PICTURES + i, menu.pictures[i]);
  engine.settings.menu_defined = true;
}

// Each value is optional, and an empty text still counts as set. Values are only stored here and
// take effect when the menu next uses them; an unknown key is ignored.
void menu_set_ex(Engine& engine, int32_t key, std::string_view text) {
  MenuState& menu = engine.menu_state;
  switch (key) {
    case MENU_KEY_MUSIC:
      menu.menu_music = std::string(text);
      break;
    case MENU_KEY_OPEN_FUNC:
      menu.open_func = std::string(text);
      break;
    case MENU_KEY_PICTURE:
      menu.menu_picture = std::string(text);
      break;
    case MENU_KEY_QUIT_FUNC:
      menu.quit_func = std::string(text);
      break;
    default:
      break;
  }
}

void show_menu(Engine& engine) {
  MenuState& menu = engine.menu_state;
  close_open_prompt(engine);
  if (menu.menu_picture) load_texture(engine, gfx::SLOT_LOGO, *menu.menu_picture);
  // Runs only when no game is in progress, and before the slot list is built and the menu fades
  // in.
  if (!menu.game_running && menu.open_func && !menu.aborted) call_lua_function(engine.L(), *menu.open_func);
  build_slot_list(engine);
  if (menu.game_running) {
    audio::SharedMixer& mixer = engine_mixer(engine);
    for (uint32_t ch = sound::CHANNEL_FIRST; ch <= sound::CHANNEL_LAST; ++ch) audio::fade_out_sound(mixer, ch, 1);
  }
  fade_through_black(engine, 1.0);
  // Follows the fade, so the view it saves as the way back is the one current when the pass has
  // ended.
  enter_menu_view(engine);
  // What the scripts switched to meanwhile goes beneath the menu, which then returns to it.
  run_switches_after_pass(engine);
}

void leave_menu(Engine& engine) {
  MenuState& menu = engine.menu_state;
  audio::fade_out_sound(engine_mixer(engine), CHANNEL_MENU_MUSIC, 1);
  fade_through_black(engine, 2.0);
  drop_menu_music(engine);
  // Without a running game only the ambience is restored; choosing the next view is left to the
  // caller.
  if (!menu.game_running) {
    engine.ambience_ids[1] = menu.saved_ambience;
    return;
  }
  capture_fade_source(engine, false);
  engine.cursor_code = CURSOR_DEFAULT;
  return_to_menu_origin(engine, static_cast<ViewState>(menu.saved_view_state));
  // The menu may have put its background in the picture slot the journal uses, so a journal on top
  // needs its look loaded again.
  if (engine.world.view_state == VIEW_JOURNAL) load_journal_look(engine);
  audio::SharedMixer& mixer = engine_mixer(engine);
  for (uint32_t ch = sound::CHANNEL_FIRST; ch <= sound::CHANNEL_LAST; ++ch) {
    // The menu's music was unloaded above and must not be faded in with the game's sounds.
    if (ch != CHANNEL_MENU_MUSIC) audio::fade_in_sound(mixer, ch, 1);
  }
  engine.ambience_ids[1] = menu.saved_ambience;
}

void reclaim_menu_look(Engine& engine) {
  const MenuState& menu = engine.menu_state;
  const ViewState top = engine.world.view_state;
  // Script choice lists use VIEW_PROMPT too, so that view counts as the menu's only while
  // prompt_open is set.
  if (top != VIEW_MENU && !(top == VIEW_PROMPT && menu.prompt_open)) return;
  if (menu.menu_picture) load_texture(engine, gfx::SLOT_LOGO, *menu.menu_picture);
  engine.cursor_code = CURSOR_MENU;
}

std::optional<uint32_t> menu_item_at(const Engine& engine) {
  const LogicalPoint p = logical_cursor(engine);
  return menu_item_at_point(engine.menu_state.page, engine.menu_state.slot_has_save, p.x, p.y);
}

void menu_action(Engine& engine, bool click) {
  MenuState& menu = engine.menu_state;
  // An open prompt keeps its own item wherever the pointer is, so the click reaches the action
  // that asked.
  const std::optional<uint32_t> item = menu.prompt_open ? std::optional(menu.prompt_item) : menu_item_at(engine);
  menu.hovered_item = item;
  if (!click || !item) return;
  item_action(engine, *item);
  // The action may have changed the page or a setting, and the row texts depend on both.
  refresh_option_rows(engine);
}

void refresh_option_rows(Engine& engine) {
  engine.menu_state.option_rows = render::option_page_rows(engine.menu_state.page, engine.settings);
}

}  // namespace quorin
