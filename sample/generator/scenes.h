// The pictures of the Wickmere sample: cube faces of three nodes, sky masks, a close-up and an icon.
#pragma once

#include "engine_data/canvas.h"
#include "engine_data/font_raster.h"

#include <string>
#include <vector>

namespace quorin::sample {

inline constexpr unsigned FACE_SIZE = 1024;

// A picture to write: a JPEG for pictures, a grey TGA for masks, a colour TGA with alpha when asked.
struct ScenePicture {
  std::string name;
  bool mask = false;
  engine_data::Canvas canvas;
  bool alpha = false;
};

// Face f (1..6) of the yard node, with its mask when the face shows sky.
std::vector<ScenePicture> yard_face(int face);
// Face f of the tower's roof: a parapet under the open sky, and a trapdoor in the floor.
std::vector<ScenePicture> roof_face(int face);
// Face f of the hall; face 2 comes three times: its shelf as found, without the journal
// (hall_2_no_journal.jpg) and bare (hall_2_bare_shelf.jpg).
std::vector<ScenePicture> hall_face(int face);
// Face f of the desk's node; face 1 comes three times: as found, with the flask taken
// (desk_1_taken.jpg), and the lamp filled from it (desk_1_lit.jpg).
std::vector<ScenePicture> desk_face(int face);
// The open ledger on the desk, 800 x 472 (the engine widens it to the 1024 x 640 scene): with the
// key pressed in it, and without (ledger_taken.jpg).
std::vector<ScenePicture> ledger(const engine_data::FontFace& serif);
// The inventory icon of the brass key, 64 x 64.
ScenePicture brass_key();
// The icons of the items the player carries, 64 x 64.
std::vector<ScenePicture> item_icons();
// The journal's double page behind its two columns of text, 1024 x 640.
ScenePicture journal_page();
// The journal's font: plain glyphs without the interface font's dark halo, so they ink in black.
ScenePicture journal_font(const engine_data::FontFace& mono);

}  // namespace quorin::sample
