// The qr functions with which scripts define their world: each reads its arguments, performs one
// world operation or sets one field of a bound object, and logs a failure as "{qr name}: {message}"
// (target quorin::engine). The script always gets 0.
#pragma once

#include "base/error.h"
#include "engine/api/api_value.h"

#include <cstdint>
#include <string_view>

namespace quorin {

ApiValue api_script_add(Engine& engine, std::string_view name, const ApiArgs& args);
ApiValue api_set_last_visited(Engine& engine, std::string_view name, const ApiArgs& args);
ApiValue api_begin(Engine& engine, std::string_view name, const ApiArgs& args);
ApiValue api_texture(Engine& engine, std::string_view name, const ApiArgs& args);
ApiValue api_timer_create(Engine& engine, std::string_view name, const ApiArgs& args);
ApiValue api_timer_create_global(Engine& engine, std::string_view name, const ApiArgs& args);
ApiValue api_track_set(Engine& engine, std::string_view name, const ApiArgs& args);
ApiValue api_track_set_3d(Engine& engine, std::string_view name, const ApiArgs& args);
ApiValue api_track_set_ex(Engine& engine, std::string_view name, const ApiArgs& args);
ApiValue api_bind(Engine& engine, std::string_view name, const ApiArgs& args);
ApiValue api_choice_add(Engine& engine, std::string_view name, const ApiArgs& args);
ApiValue api_choice_clear(Engine& engine, std::string_view name, const ApiArgs& args);
ApiValue api_choice_remove(Engine& engine, std::string_view name, const ApiArgs& args);
ApiValue api_create(Engine& engine, std::string_view name, const ApiArgs& args);
ApiValue api_on_enter(Engine& engine, std::string_view name, const ApiArgs& args);
ApiValue api_on_exit(Engine& engine, std::string_view name, const ApiArgs& args);
ApiValue api_on_hover(Engine& engine, std::string_view name, const ApiArgs& args);
ApiValue api_overlay(Engine& engine, std::string_view name, const ApiArgs& args);
ApiValue api_place(Engine& engine, std::string_view name, const ApiArgs& args);
ApiValue api_reaction(Engine& engine, std::string_view name, const ApiArgs& args);
ApiValue api_end(Engine& engine, std::string_view name, const ApiArgs& args);
ApiValue api_footstep(Engine& engine, std::string_view name, const ApiArgs& args);
ApiValue api_inventory_add(Engine& engine, std::string_view name, const ApiArgs& args);
ApiValue api_inventory_reaction(Engine& engine, std::string_view name, const ApiArgs& args);
ApiValue api_inventory_remove(Engine& engine, std::string_view name, const ApiArgs& args);

}  // namespace quorin
