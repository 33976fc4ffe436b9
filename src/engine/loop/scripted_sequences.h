// Scripted moments that keep the game running inside the script's call: the animated turn, the
// cutscene and the spoken script. Each returns when its sequence is over or a quit is requested.
#pragma once

#include <cstdint>
#include <string_view>

namespace quorin {

struct Engine;

// qrLookAt: direction 1..6, mode 1 at once or 2 animated. The animated turn cannot be skipped and
// ignores the pointer; it always ends on the target.
void look_at(Engine& engine, int32_t direction, int32_t mode);

// One pass of the animated turn for one value, toward the target from either side, faster while far
// away; lands exactly on the target. True once it is there.
bool step_toward(float& value, float target, float frame_step);

// qrCutscene: the film full screen until it ends or is skipped; then the view from before it. A
// film started during another (from a timer) replaces it, and both calls return with its end.
void play_cutscene(Engine& engine, std::string_view file);

// qrScriptGo: the script's lines in order, each voice waited for (a skip ends only the current line),
// hint lines only with HINTS on, the music 0.25 quieter meanwhile.
void script_go(Engine& engine, std::string_view name);

}  // namespace quorin
