// Script-driven sequences: animated turns, cutscenes, spoken scripts and choice lists.
#pragma once

#include <cstdint>
#include <string_view>

namespace quorin {

struct Engine;

void look_at(Engine& engine, int32_t direction, int32_t mode);
void play_cutscene(Engine& engine, std::string_view file);
void script_go(Engine& engine, std::string_view name);
void choice_go(Engine& engine, std::string_view name);

}  // namespace quorin
