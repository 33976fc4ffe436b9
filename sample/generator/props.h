// The things a player finds, drawn into the pictures at their spots so that they can be seen
// without the hotspot outlines. Coordinates are those of the pictures they are drawn into.
#pragma once

#include "engine_data/canvas.h"

namespace quorin::sample {

// Hall face 2: the keeper's speaking tube, its brass mouth inside (440, 380)-(584, 580).
void draw_speaking_tube(engine_data::Canvas& c);
// Hall face 2: the empty shelf, inside (380, 590)-(644, 710), then what stands on it until taken:
// the tinderbox and the journal.
void draw_shelf(engine_data::Canvas& c);
void draw_tinderbox(engine_data::Canvas& c);
void draw_shelved_journal(engine_data::Canvas& c);
// Desk face 1, drawn before the desk so that the desk hides their edges: a crate against the wall,
// then the flask of oil on it, inside (160, 600)-(320, 720).
void draw_crate(engine_data::Canvas& c);
void draw_oil_flask(engine_data::Canvas& c);
// The ledger close-up (800 x 472): the brass key on the dark wood right of the pages, inside
// columns 716..796 and rows 126..353.
void draw_pressed_key(engine_data::Canvas& c);

}  // namespace quorin::sample
