// The qr functions whose work is an engine operation of its own: each reads its arguments and
// hands them on. Every one returns 0 to the script.
#pragma once

#include "engine/api/api_value.h"

namespace quorin {

// All the handlers here share one signature, so a single function pointer type fits every one of
// them. The name is a view that owns no text, so a handler that needs it after the call must copy
// it.
ApiValue api_abort(Engine& engine, std::string_view name, const ApiArgs& args);
// qrTerminate fades through the BLACK_ZOOM object that init_assets creates. Once quit_requested is
// set, the quit watch counts the quit as taken and does not call quit_on_request for it.
ApiValue api_terminate(Engine& engine, std::string_view name, const ApiArgs& args);
// init_assets does the work of qrInit and returns at once when the initialized flag is set, so a
// repeated call loads nothing. A game archive that fails to mount sets quit_requested, yet the
// logo is still drawn and the flag still set.
ApiValue api_init(Engine& engine, std::string_view name, const ApiArgs& args);
ApiValue api_run(Engine& engine, std::string_view name, const ApiArgs& args);
ApiValue api_switch(Engine& engine, std::string_view name, const ApiArgs& args);
ApiValue api_texture_update(Engine& engine, std::string_view name, const ApiArgs& args);
ApiValue api_font(Engine& engine, std::string_view name, const ApiArgs& args);
ApiValue api_on_click(Engine& engine, std::string_view name, const ApiArgs& args);
ApiValue api_audio(Engine& engine, std::string_view name, const ApiArgs& args);
ApiValue api_fx_play(Engine& engine, std::string_view name, const ApiArgs& args);
ApiValue api_fx_play_ex(Engine& engine, std::string_view name, const ApiArgs& args);
ApiValue api_track_play(Engine& engine, std::string_view name, const ApiArgs& args);
ApiValue api_track_stop(Engine& engine, std::string_view name, const ApiArgs& args);
ApiValue api_track_fade_out(Engine& engine, std::string_view name, const ApiArgs& args);
// Time spent inside a handler's C++ code runs no script instructions, so the quit watch's count
// hook can fire only after the handler returns.
ApiValue api_sleep(Engine& engine, std::string_view name, const ApiArgs& args);
ApiValue api_look_at(Engine& engine, std::string_view name, const ApiArgs& args);
ApiValue api_cutscene(Engine& engine, std::string_view name, const ApiArgs& args);
ApiValue api_script_go(Engine& engine, std::string_view name, const ApiArgs& args);
ApiValue api_choice_go(Engine& engine, std::string_view name, const ApiArgs& args);
ApiValue api_menu_set(Engine& engine, std::string_view name, const ApiArgs& args);
ApiValue api_menu_set_ex(Engine& engine, std::string_view name, const ApiArgs& args);
ApiValue api_menu_show(Engine& engine, std::string_view name, const ApiArgs& args);
ApiValue api_journal_show(Engine& engine, std::string_view name, const ApiArgs& args);
ApiValue api_hints(Engine& engine, std::string_view name, const ApiArgs& args);
ApiValue api_hints_set(Engine& engine, std::string_view name, const ApiArgs& args);
ApiValue api_inventory_set(Engine& engine, std::string_view name, const ApiArgs& args);
ApiValue api_feedback(Engine& engine, std::string_view name, const ApiArgs& args);
ApiValue api_feedback_ex(Engine& engine, std::string_view name, const ApiArgs& args);
ApiValue api_load_settings(Engine& engine, std::string_view name, const ApiArgs& args);
// After unload_subtitles the cue list is empty but the shown index keeps its old value, so a load
// that follows does not start from a fresh SubtitleCues.
ApiValue api_load_subtitle(Engine& engine, std::string_view name, const ApiArgs& args);

}  // namespace quorin
