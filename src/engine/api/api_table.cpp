/*
 * Ties the script-visible names to engine operations and carries calls from Lua to them.
 * register_api walks the table and makes one closure per row, holding a weak engine handle and the
 * row number. When a script calls it, api_call_trampoline hands over to run_call, which finds the
 * row, copies the arguments, locks the engine, runs the handler and pushes the result. A text
 * result goes through the registry, so that running out of memory is caught first and raised again
 * only after the C++ objects of the call are gone.
 */
#include "engine/api/api_table.h"

#include "base/game_text.h"
#include "base/log.h"
#include "engine/api/api_binder.h"
#include "engine/api/definition_handlers.h"
#include "engine/api/engine_ref.h"
#include "engine/api/engine_values.h"
#include "engine/api/inline_handlers.h"
#include "engine/api/quit_watch.h"
#include "engine/api/script_startup.h"
#include "engine/loop/engine_exit.h"
#include "engine/loop/main_loop.h"
#include "engine/loop/scripted_sequences.h"
#include "engine/loop/waiting.h"
#include "engine/scene/click_actions.h"
#include "engine/scene/view_switch.h"
#include "engine/screens/choice_lists.h"
#include "engine/screens/inventory.h"
#include "engine/screens/journal.h"
#include "engine/screens/main_menu.h"
#include "engine/screens/options_page.h"
#include "engine/sound/feedback.h"
#include "engine/sound/sound_handlers.h"
#include "engine/sound/subtitles.h"
#include "engine/state/engine.h"
#include "engine/state/wait_pointer.h"
#include "world/world_ops.h"

#include <exception>
#include <new>
#include <string>

namespace quorin {

namespace {

// One row per function, in the names' order without regard to letter case: the name, then the
// operation and the kinds of the script arguments it reads.
constexpr auto TABLE = std::to_array<ApiEntry>({
    {"qrAbort", bind<&abort_to_menu>},
    {"qrAttach", bind<&do_nothing>},
    {"qrAudio", bind<&set_scene_sound, Int, Text>},
    {"qrBegin", bind<&begin_definition, Int>},
    {"qrBind", bind<&bind_named, Int, Text>},
    {"qrChoiceAdd", bind<&choice_add, Text, Text>},
    {"qrChoiceClear", bind<&choice_clear>},
    {"qrChoiceGo", bind<&choice_go, Text>},
    {"qrChoiceRemove", bind<&choice_remove>},
    {"qrCreate", bind<&create_object, Int, Text>},
    {"qrCursor", bind<&load_pointer, Int, Text>},
    {"qrCutscene", bind<&play_cutscene, Text>},
    {"qrDisable", bind<&set_enabled, Int, Fixed<false>>},
    {"qrEnable", bind<&set_enabled, Int, Fixed<true>>},
    {"qrEnd", bind<&end_definition, Int>},
    {"qrFeedback", bind<&show_feedback, Text>},
    {"qrFeedbackEx", bind<&show_feedback_with_voice, Text, Text>},
    {"qrFont", bind<&set_font, Text>},
    {"qrFootstep", bind<&set_footstep, Text>},
    {"qrFXPlay", bind<&play_fx, Text>},
    {"qrFXPlayEx", bind<&play_effect_waiting, Count, Text, Flag, Flag>},
    {"qrFXSet", bind<&set_channel, Count, Int, Int>},
    {"qrFXStop", bind<&stop_channel, Count>},
    {"qrGet", bind<&get_value, Int>},
    {"qrGo", bind<&end_wait_pointer>},
    {"qrHints", bind<&show_hint, Int>},
    {"qrHintsSet", bind<&hints_set, Int, Text>},
    {"qrInit", bind<&init_assets>},
    {"qrInventoryAdd", bind<&inventory_add_bound>},
    {"qrInventoryReaction", bind<&add_inventory_reaction, Text, Int, Text, Text>},
    {"qrInventoryRemove", bind<&inventory_remove_bound>},
    {"qrInventorySet", bind<&inventory_set_item, Text, Text, Text, Text>},
    {"qrJournalAdd", bind<&add_journal_entry, Count, Text>},
    {"qrJournalClear", bind<&clear_journal>},
    {"qrJournalSet", bind<&set_journal_files, Text, Text, Text, Text, Text>},
    {"qrJournalShow", bind<&show_journal>},
    {"qrLoadSettings", bind<&load_settings_from, Text>},
    {"qrLoadSubtitle", bind<&load_subtitles, Text>},
    {"qrLock", bind<&set_input_locked, Fixed<true>>},
    {"qrLookAt", bind<&look_at, Int, Int>},
    {"qrMenuSet", bind<&menu_set, Texts<9>>},
    {"qrMenuSetEx", bind<&menu_set_ex, Int, Text>},
    {"qrMenuSetSaveFunc", bind<&ask_save_labels>},
    {"qrMenuShow", bind<&show_menu>},
    {"qrMotion", bind<&set_motion_enabled, Fixed<true>>},
    {"qrMusicFadeIn", bind<&do_nothing>},
    {"qrMusicFadeOut", bind<&do_nothing>},
    {"qrMusicPlay", bind<&do_nothing>},
    {"qrMusicStop", bind<&do_nothing>},
    {"qrOnClick", bind<&set_on_click, Int, Text, Text>},
    {"qrOnEnter", bind<&set_on_enter, Text>},
    {"qrOnExit", bind<&set_on_exit, Text>},
    {"qrOnHover", bind<&set_hover_kind, Int>},
    {"qrOverlay", bind<&set_overlay, Text, Text, Text>},
    {"qrPlace", bind<&place_spot, Int, Int, Int, Int, Int>},
    {"qrPlaylistClear", bind<&do_nothing>},
    {"qrPlaylistFirst", bind<&do_nothing>},
    {"qrPlaylistLast", bind<&do_nothing>},
    {"qrPlaylistNext", bind<&do_nothing>},
    {"qrPlaylistPrevious", bind<&do_nothing>},
    {"qrPlaylistQueue", bind<&do_nothing>},
    {"qrPlaylistStart", bind<&do_nothing>},
    {"qrPlaylistStop", bind<&do_nothing>},
    {"qrReaction", bind<&add_reaction, Text, Int, Text, Text>},
    {"qrRun", bind<&main_loop>},
    {"qrScriptAdd", bind<&script_add, Text, Text, Int>},
    {"qrScriptGo", bind<&script_go, Text>},
    {"qrSet", bind<&set_value, Int, Both>},
    {"qrSetAmbience", bind<&set_ambience, Int, Int>},
    {"qrSetLastVisited", bind<&set_last_visited, Text>},
    {"qrSleep", bind<&wait_seconds, Number>},
    {"qrStill", bind<&set_motion_enabled, Fixed<false>>},
    {"qrSwitch", bind<&script_switch, Int, Text>},
    {"qrTerminate", bind<&terminate_engine>},
    {"qrTexture", bind<&set_texture, Int, Text>},
    {"qrTextureUpdate", bind<&update_texture, Int, Text, Flag>},
    {"qrTimerCreate", bind<&timer_create, Fixed<false>, Int, Int, Text>},
    {"qrTimerCreateGlobal", bind<&timer_create, Fixed<true>, Int, Int, Text>},
    {"qrTrackFadeOut", bind<&track_fade_out, Int>},
    {"qrTrackPlay", bind<&track_play, Text>},
    {"qrTrackSet", bind<&set_track, Text, Int>},
    {"qrTrackSet3D", bind<&set_track_3d, Text, Text, Text, Int>},
    {"qrTrackSetEx", bind<&set_track_value, Int, Int>},
    {"qrTrackStop", bind<&track_stop>},
    {"qrUnloadSubtitle", bind<&unload_subtitles>},
    {"qrUnlock", bind<&set_input_locked, Fixed<false>>},
    {"qrWait", bind<&show_wait_pointer>},
});

}  // namespace

// A view over TABLE, not a copy. Closures remember their function by its position here, so
// registration and dispatch must index the same array.
const std::span<const ApiEntry> API_TABLE = TABLE;

namespace {

// Lua 5.1 is built as C: its errors longjmp. Every function below that may raise keeps no C++
// object with a destructor in its own frame.

struct RegisterRow {
  // Borrowed from register_api's parameter, which outlives each protected call.
  const std::weak_ptr<Engine>* engine;
  size_t row;
};

// Runs under lua_cpcall, with the job as a light userdata at index 1. The two pushes become
// upvalue 1 (the engine handle) and upvalue 2 (the row number), and run_call reads them back by
// those positions. For qrAudio, the third row, the stored number is 2.
int register_row(lua_State* L) {
  const auto* job = static_cast<const RegisterRow*>(lua_touserdata(L, 1));
  push_engine_ref(L, *job->engine);
  lua_pushnumber(L, static_cast<lua_Number>(job->row));
  lua_pushcclosure(L, api_call_trampoline, 2);
  const std::string_view name = API_TABLE[job->row].name;
  lua_setfield(L, LUA_GLOBALSINDEX, name.data());  // the table's names are literals
  return 0;
}

// The text result waits in the registry under this key while the caller's C++ objects go.
char text_result_key;

// Only a pointer crosses into the protected call. The string stays owned by push_protected and is
// freed there whether or not the call fails.
struct PushText {
  const std::string* latin1;
};

// Makes the Lua string where a memory error can be caught. lua_cpcall discards whatever its
// function returns, so the registry has to carry the string out.
int store_text_result(lua_State* L) {
  const auto* job = static_cast<const PushText*>(lua_touserdata(L, 1));
  lua_pushlightuserdata(L, &text_result_key);
  // The explicit length keeps any zero bytes inside the text.
  lua_pushlstring(L, job->latin1->data(), job->latin1->size());
  lua_rawset(L, LUA_REGISTRYINDEX);
  return 0;
}

// Pushes one value; for a text, returns false with the memory error on the stack instead.
bool push_protected(lua_State* L, const ApiValue& value) {
  if (const auto* text = std::get_if<std::string>(&value)) {
    const std::string latin1 = string_to_latin1(*text);
    PushText job{&latin1};
    // On failure lua_cpcall leaves the error value on top, which is where api_call_trampoline
    // needs it for lua_error.
    if (lua_cpcall(L, store_text_result, &job) != 0) return false;
    // Fetches the text, then sets its registry entry to nil so that the registry does not keep it
    // alive. The last rawset pops only the key and the nil, leaving the text on top as the result.
    lua_pushlightuserdata(L, &text_result_key);
    lua_rawget(L, LUA_REGISTRYINDEX);
    lua_pushlightuserdata(L, &text_result_key);
    lua_pushnil(L);
    lua_rawset(L, LUA_REGISTRYINDEX);  // the key exists, so clearing it allocates nothing
    return true;
  }
  if (const auto* number = std::get_if<double>(&value)) {
    lua_pushnumber(L, *number);
  } else {
    lua_pushnumber(L, 0);
  }
  return true;
}

// Everything with a destructor lives and dies in here. False: the error value to raise is on top.
bool run_call(lua_State* L) noexcept {
  const size_t row = static_cast<size_t>(lua_tonumber(L, lua_upvalueindex(2)));
  auto* ref = engine_ref_at(L, lua_upvalueindex(1));
  // An upvalue that is no engine handle, or a row past the table, gives nil before any argument is
  // read.
  if (!ref || row >= API_TABLE.size()) {
    lua_pushnil(L);
    return true;
  }
  const ApiEntry& entry = API_TABLE[row];
  // A C++ exception must not travel through Lua's C frames, so it ends here: it is logged under
  // the function's name and the script gets 0.
  try {
    ApiArgs args = ApiArgs::collect(L);
    // The closure's handle is weak, so scripts alone cannot keep the engine alive. This shared
    // pointer does so for the length of the call, even if the last other owner lets go while the
    // handler runs.
    std::shared_ptr<Engine> engine = ref->lock();
    if (!engine) {
      lua_pushnil(L);
      return true;
    }
    ApiValue result = entry.call(*engine, entry.name, args);
    // Still inside the try, so an exception while converting the text also ends in 0. When this
    // returns false, the result, the engine pointer and the arguments are destroyed on the way
    // out, before the trampoline raises anything.
    return push_protected(L, result);
  } catch (const std::exception& e) {
    log::error(log::Target::Engine, "{}: {}", entry.name, e.what());
  } catch (...) {
    log::error(log::Target::Engine, "{}: unexpected failure", entry.name);
  }
  lua_pushnumber(L, 0);
  return true;
}

}  // namespace

int api_call_trampoline(lua_State* L) {
  // lua_error jumps out of this frame without running destructors, which is why the work sits in
  // run_call and this function holds no locals.
  if (!run_call(L)) return lua_error(L);
  return 1;
}

Status register_api(lua_State* L, std::weak_ptr<Engine> engine) {
  for (size_t row = 0; row < API_TABLE.size(); ++row) {
    RegisterRow job{&engine, row};
    // Each row gets its own protected call, so a Lua error while registering comes back as a code
    // here and can be reported with the name of the row that failed.
    if (lua_cpcall(L, register_row, &job) != 0) {
      // Copied before the pop, because Lua may collect the string once it is off the stack. An
      // error value that is neither a string nor a number is reported as "unknown error".
      std::string message = lua_isstring(L, -1) ? lua_tostring(L, -1) : "unknown error";
      lua_pop(L, 1);
      return Error(std::string(API_TABLE[row].name)).with_cause(std::move(message));
    }
  }
  // Reached only when every row is registered; its outcome becomes the outcome of the whole
  // registration.
  return install_quit_watch(L, engine);
}

}  // namespace quorin
