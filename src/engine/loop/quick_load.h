// F7: the newest quick save replaces the running game behind a second of black.
#pragma once

namespace quorin {

struct Engine;

// Nothing happens without a quick save file. One that does not read whole is refused before
// anything of the running game changes; otherwise an open prompt closes, the item goes back, the
// sound fades, the screen is black for a second and the save is loaded.
void quick_load(Engine& engine);

}  // namespace quorin
