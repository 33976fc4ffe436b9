// The qr functions simple enough to need no operation of their own, and the thirteen that do
// nothing at all. Each returns 0 to the script.
#pragma once

#include "engine/api/api_value.h"

#include <cstdint>
#include <optional>

namespace quorin {

ApiValue api_lock(Engine& engine, std::string_view name, const ApiArgs& args);
ApiValue api_unlock(Engine& engine, std::string_view name, const ApiArgs& args);
ApiValue api_motion(Engine& engine, std::string_view name, const ApiArgs& args);
ApiValue api_still(Engine& engine, std::string_view name, const ApiArgs& args);
ApiValue api_wait(Engine& engine, std::string_view name, const ApiArgs& args);
ApiValue api_go(Engine& engine, std::string_view name, const ApiArgs& args);
ApiValue api_set_ambience(Engine& engine, std::string_view name, const ApiArgs& args);
ApiValue api_fx_set(Engine& engine, std::string_view name, const ApiArgs& args);
ApiValue api_fx_stop(Engine& engine, std::string_view name, const ApiArgs& args);
ApiValue api_cursor(Engine& engine, std::string_view name, const ApiArgs& args);
ApiValue api_journal_add(Engine& engine, std::string_view name, const ApiArgs& args);
ApiValue api_journal_clear(Engine& engine, std::string_view name, const ApiArgs& args);
ApiValue api_journal_set(Engine& engine, std::string_view name, const ApiArgs& args);
ApiValue api_unload_subtitle(Engine& engine, std::string_view name, const ApiArgs& args);
ApiValue api_menu_set_save_func(Engine& engine, std::string_view name, const ApiArgs& args);
ApiValue api_no_op(Engine& engine, std::string_view name, const ApiArgs& args);

}  // namespace quorin
