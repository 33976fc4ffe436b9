#include "engine/api/api_table.h"

#include "base/log.h"
#include "engine/api/definition_handlers.h"
#include "engine/api/engine_ref.h"
#include "engine/api/engine_values.h"
#include "engine/api/forwarding_handlers.h"
#include "engine/api/inline_handlers.h"
#include "engine/state/engine.h"
#include "ui/game_text.h"

#include <exception>
#include <new>
#include <string>

namespace quorin {

const std::array<ApiEntry, API_FUNCTION_COUNT> API_TABLE = {{
    {"qrAbort", api_abort},
    {"qrAttach", api_no_op},
    {"qrAudio", api_audio},
    {"qrBegin", api_begin},
    {"qrBind", api_bind},
    {"qrChoiceAdd", api_choice_add},
    {"qrChoiceClear", api_choice_clear},
    {"qrChoiceGo", api_choice_go},
    {"qrChoiceRemove", api_choice_remove},
    {"qrCreate", api_create},
    {"qrCursor", api_cursor},
    {"qrCutscene", api_cutscene},
    {"qrDisable", api_disable},
    {"qrEnable", api_enable},
    {"qrEnd", api_end},
    {"qrFeedback", api_feedback},
    {"qrFeedbackEx", api_feedback_ex},
    {"qrFont", api_font},
    {"qrFootstep", api_footstep},
    {"qrFXPlay", api_fx_play},
    {"qrFXPlayEx", api_fx_play_ex},
    {"qrFXSet", api_fx_set},
    {"qrFXStop", api_fx_stop},
    {"qrGet", api_get},
    {"qrGo", api_go},
    {"qrHints", api_hints},
    {"qrHintsSet", api_hints_set},
    {"qrInit", api_init},
    {"qrInventoryAdd", api_inventory_add},
    {"qrInventoryReaction", api_inventory_reaction},
    {"qrInventoryRemove", api_inventory_remove},
    {"qrInventorySet", api_inventory_set},
    {"qrJournalAdd", api_journal_add},
    {"qrJournalClear", api_journal_clear},
    {"qrJournalSet", api_journal_set},
    {"qrJournalShow", api_journal_show},
    {"qrLoadSettings", api_load_settings},
    {"qrLoadSubtitle", api_load_subtitle},
    {"qrLock", api_lock},
    {"qrLookAt", api_look_at},
    {"qrMenuSet", api_menu_set},
    {"qrMenuSetEx", api_menu_set_ex},
    {"qrMenuSetSaveFunc", api_menu_set_save_func},
    {"qrMenuShow", api_menu_show},
    {"qrMotion", api_motion},
    {"qrMusicFadeIn", api_no_op},
    {"qrMusicFadeOut", api_no_op},
    {"qrMusicPlay", api_no_op},
    {"qrMusicStop", api_no_op},
    {"qrOnClick", api_on_click},
    {"qrOnEnter", api_on_enter},
    {"qrOnExit", api_on_exit},
    {"qrOnHover", api_on_hover},
    {"qrOverlay", api_overlay},
    {"qrPlace", api_place},
    {"qrPlaylistClear", api_no_op},
    {"qrPlaylistFirst", api_no_op},
    {"qrPlaylistLast", api_no_op},
    {"qrPlaylistNext", api_no_op},
    {"qrPlaylistPrevious", api_no_op},
    {"qrPlaylistQueue", api_no_op},
    {"qrPlaylistStart", api_no_op},
    {"qrPlaylistStop", api_no_op},
    {"qrReaction", api_reaction},
    {"qrRun", api_run},
    {"qrScriptAdd", api_script_add},
    {"qrScriptGo", api_script_go},
    {"qrSet", api_set},
    {"qrSetAmbience", api_set_ambience},
    {"qrSetLastVisited", api_set_last_visited},
    {"qrSleep", api_sleep},
    {"qrStill", api_still},
    {"qrSwitch", api_switch},
    {"qrTerminate", api_terminate},
    {"qrTexture", api_texture},
    {"qrTextureUpdate", api_texture_update},
    {"qrTimerCreate", api_timer_create},
    {"qrTimerCreateGlobal", api_timer_create_global},
    {"qrTrackFadeOut", api_track_fade_out},
    {"qrTrackPlay", api_track_play},
    {"qrTrackSet", api_track_set},
    {"qrTrackSet3D", api_track_set_3d},
    {"qrTrackSetEx", api_track_set_ex},
    {"qrTrackStop", api_track_stop},
    {"qrUnloadSubtitle", api_unload_subtitle},
    {"qrUnlock", api_unlock},
    {"qrWait", api_wait},
}};

namespace {

// Lua 5.1 is built as C: its errors longjmp. Every function below that may raise keeps no C++
// object with a destructor in its own frame.

struct RegisterRow {
  const std::weak_ptr<Engine>* engine;
  size_t row;
};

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

struct PushText {
  const std::string* latin1;
};

int store_text_result(lua_State* L) {
  const auto* job = static_cast<const PushText*>(lua_touserdata(L, 1));
  lua_pushlightuserdata(L, &text_result_key);
  lua_pushlstring(L, job->latin1->data(), job->latin1->size());
  lua_rawset(L, LUA_REGISTRYINDEX);
  return 0;
}

// Pushes one value; for a text, returns false with the memory error on the stack instead.
bool push_protected(lua_State* L, const ApiValue& value) {
  if (const auto* text = std::get_if<std::string>(&value)) {
    const std::string latin1 = string_to_latin1(*text);
    PushText job{&latin1};
    if (lua_cpcall(L, store_text_result, &job) != 0) return false;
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
  if (!ref || row >= API_TABLE.size()) {
    lua_pushnil(L);
    return true;
  }
  const ApiEntry& entry = API_TABLE[row];
  try {
    ApiArgs args = ApiArgs::collect(L);
    std::shared_ptr<Engine> engine = ref->lock();
    if (!engine) {
      lua_pushnil(L);
      return true;
    }
    ApiValue result = entry.handler(*engine, entry.name, args);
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
  if (!run_call(L)) return lua_error(L);
  return 1;
}

Status register_api(lua_State* L, std::weak_ptr<Engine> engine) {
  for (size_t row = 0; row < API_TABLE.size(); ++row) {
    RegisterRow job{&engine, row};
    if (lua_cpcall(L, register_row, &job) != 0) {
      std::string message = lua_isstring(L, -1) ? lua_tostring(L, -1) : "unknown error";
      lua_pop(L, 1);
      return Error(std::string(API_TABLE[row].name)).with_cause(std::move(message));
    }
  }
  return {};
}

}  // namespace quorin
