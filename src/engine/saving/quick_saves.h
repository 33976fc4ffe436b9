// The quick save and the quick load (F5 and F7).
#pragma once

#include <functional>

namespace quorin {

struct Engine;

// Saves into QUICKSAVE_SLOT with the label "quicksave" and tells the player how it went. Does
// nothing in the main menu or while a menu prompt is up.
bool quick_save(Engine& engine);

// Loads the newer readable quick slot (nothing when there is no quick file). Only once the file
// has been checked: any open prompt is closed, `transition` runs, the held item is dropped,
// channels 1 to 17 are freed and the game counts as running. Tells the player how it went.
bool quick_load(Engine& engine, const std::function<void()>& transition = {});

// quick_load with the player's hand-over: the sound fades, the screen is black for a second (while
// the loop's wait is at hand) and the save is loaded. A file that does not read whole is refused
// before anything of the running game changes.
void quick_load_behind_black(Engine& engine);

}  // namespace quorin
