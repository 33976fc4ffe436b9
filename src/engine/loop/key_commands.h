// The keyboard commands: camera steps, option keys, quick save and load, held keys and Escape.
#pragma once

#include "engine/state/key_table.h"
#include "platform/key_code.h"

namespace quorin {

struct Engine;

// A key press outside a wait: a held key sets its flag, every other key runs its action.
void key_down(Engine& engine, KeyCode key);
// A key release: a held key clears its flag, other releases do nothing.
void key_up(Engine& engine, KeyCode key);

// Neither qrLock nor the view stops an action, except for QUICK_SAVE and BACK.
void run_key_action(Engine& engine, KeyAction action);

// HOLD_OUTLINES and HOLD_HISTORY set or clear their flag; false for every other action.
bool hold_key(Engine& engine, KeyAction action, bool held);

}  // namespace quorin
