// Engine values and switches that scripts read and change by number: qrGet, qrSet, qrEnable and
// qrDisable.
#pragma once

#include "engine/api/api_value.h"

#include <cstdint>

namespace quorin {

// 1038 LANGUAGE, 2000 the current room's name, 2001 its current node's name (texts); 1017
// TXT_SPEED, 1018 the fade speed, 1029 HINTS as 1 or 0; anything else the number 0.
ApiValue get_value(const Engine& engine, int32_t key);

// Writes the setting of `key` from `value` (texts for 1014, 1015, 1028, 1038; numbers otherwise).
// Unknown keys change nothing, silently.
void set_value(Engine& engine, int32_t key, const ApiArg& value);

// Turns a switch on or off; 2003 is the bound spot's enabled flag. Unknown keys log at debug.
void set_enabled(Engine& engine, int32_t key, bool on);

ApiValue api_get(Engine& engine, std::string_view name, const ApiArgs& args);
ApiValue api_set(Engine& engine, std::string_view name, const ApiArgs& args);
ApiValue api_enable(Engine& engine, std::string_view name, const ApiArgs& args);
ApiValue api_disable(Engine& engine, std::string_view name, const ApiArgs& args);

}  // namespace quorin
