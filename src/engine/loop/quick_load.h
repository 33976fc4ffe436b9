// F7: the newest quick save replaces the running game behind a second of black.
#pragma once

namespace quorin {

struct Engine;

// Nothing happens without a quick save file. One that does not read whole is refused before
// anything of the running game changes; otherwise the sound fades, the screen is black for a second
// and the save is loaded (the rest of the hand-over is quick_load's).
void quick_load_behind_black(Engine& engine);

}  // namespace quorin
