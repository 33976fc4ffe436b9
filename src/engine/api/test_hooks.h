// The Lua globals for automated runs: __quorin_run and the hooks __snap, __dofile_qr, __post,
// __view, __quick_save and __quick_load.
#pragma once

#include "base/error.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include <lua.hpp>

namespace quorin {

struct Engine;

// Sets, in this order, __quorin_run = true, __snap(path), __dofile_qr(name), __post(kind, x, y),
// __view() (the view state, whether a menu prompt is open, whether the engine is passing through
// black), __quick_save() and __quick_load() (F5's and F7's work; each answers whether it succeeded), each
// hook holding its own weak handle. Once the engine is gone a hook does nothing and returns
// no values. A Lua failure comes back as its error text.
Status install_run_globals(lua_State* L, const std::weak_ptr<Engine>& engine);

// The KeyCode for the Windows virtual-key codes that test harnesses send; none for the others.
std::optional<uint8_t> key_code_for_virtual_key(uint32_t virtual_key);

// Appends synthetic records to the platform's input queue for the next pump. x, y are 1024 x 768
// interface units: "move" (a cursor record), "click" and "rclick" (cursor, press, release), "dclick"
// (cursor, then two left clicks, the second counted as a double click's), "key" (x as a
// virtual-key code: one key-down). Any other kind appends nothing.
void inject_test_event(Engine& engine, std::string_view kind, float x, float y);

// __snap's work: renders and presents a frame, reads it back and writes it. A failed write is a
// warning. Does not count as a frame tick.
void snap_to_file(Engine& engine, std::string_view path);

}  // namespace quorin
