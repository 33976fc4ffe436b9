/*
 * Builds a large save from loops and a seeded number sequence, then shapes a world to hold it.
 * Random draws and loop indices fill the records, with ids kept inside the lists they refer to.
 * Because the sequence is shared, adding, removing or reordering a draw changes the later random
 * values, and with them the text compared byte for byte.
 */
#include "game_sized_save.h"

#include "save/save_restore.h"

#include <fmt/format.h>

namespace quorin::testing {
namespace {

// A fixed pseudo-random sequence, so the text is identical on every machine.
class Sequence {
 public:
  // The 64-bit product wraps by design. Dropping the 33 low bits leaves 31, so results run from 0
  // to 2^31 - 1.
  uint32_t next() {
    state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<uint32_t>(state_ >> 33);
  }
  // n must not be 0.
  uint32_t below(uint32_t n) { return next() % n; }
  // Dividing by 2^31 keeps the result at or above 0 and below 1.
  double fraction() { return next() / 2147483648.0; }

 private:
  uint64_t state_ = 20261217;
};

}  // namespace

SaveData game_sized_save() {
  Sequence seq;
  SaveData d;
  d.label = "Chapter 3 \xe2\x80\x94 the \"old\" mill";
  for (int i = 0; i < 400; ++i) {
    // Every fourth value is whole, 0 to 99; the others lie from -5000 up to 5000 and have long
    // fractions. Either way one draw is used.
    const double value = i % 4 == 0 ? static_cast<double>(seq.below(100)) : (seq.fraction() - 0.5) * 1e4;
    d.globals.emplace_back(fmt::format("var_{:03}_{}", i, i % 7 == 0 ? "flag" : "count"), value);
  }
  d.fx = {true, false, true, false, false, true, false, false};
  d.ambience = {311, -2, 7};
  d.hints_active = true;
  d.font = "font_def.tga";
  for (int i = 0; i < 150; ++i)
    d.journal_lines.push_back(fmt::format("Day {}: the ferryman said \"wait\" and pointed north.\tNote {}", i, i));
  for (uint64_t i = 0; i < 120; i += 3) d.journal_seen.push_back(i);
  d.journal_first = 76;
  d.yaw = 2.3561945f;
  d.look_y = -0.125f;
  d.state = 4002;
  d.prev_state = 4000;
  d.cur_room = 17;
  for (int i = 0; i < 12; ++i)
    d.global_timers.push_back({i, 30 + i, static_cast<int32_t>(seq.below(30)), i % 2 == 0, fmt::format("tick_{}", i)});
  for (uint64_t r = 0; r < 60; ++r) {
    RoomSave room;
    // Each room owns ten nodes: room 59 covers 590 to 599, the last of the 600. The largest zoom
    // id comes from room 57, 57 * 5 + 1 = 286, below 300.
    room.cur_node = r * 10 + seq.below(10);
    room.entry_node = r * 10;
    if (r % 3 == 0) room.zoom_stack = {r * 5, r * 5 + 1};
    for (int t = 0; t < static_cast<int>(r % 4); ++t)
      room.timers.push_back({t, 5, 0, true, fmt::format("room{}_timer{}", r, t)});
    d.rooms.push_back(std::move(room));
  }
  for (int n = 0; n < 600; ++n) {
    NodeFaces faces;
    for (int f = 0; f < 6; ++f) {
      faces.first[static_cast<size_t>(f)] = fmt::format("room{:02}/node{:03}_{}.jpg", n / 10, n, f + 1);
      // Only even nodes have masks, and only on their first four faces; the rest stay empty. Node
      // 24 gets room02/node024_1.jpg and room02/mask024_1.tga.
      if (f < 4 && n % 2 == 0)
        faces.second[static_cast<size_t>(f)] = fmt::format("room{:02}/mask{:03}_{}.tga", n / 10, n, f + 1);
    }
    d.node_faces.push_back(std::move(faces));
  }
  for (int z = 0; z < 300; ++z)
    d.zoom_textures.emplace_back(fmt::format("zooms/zoom{:03}.jpg", z),
                                 z % 3 == 0 ? fmt::format("zooms/zoom{:03}_mask.tga", z) : "");
  for (int s = 0; s < 2000; ++s) d.objects_enabled.push_back(seq.below(4) != 0);
  for (int i = 0; i < 60; ++i)
    d.items.push_back({fmt::format("items/item{:02}.tga", i), fmt::format("Item {}", i), "That does not work here.",
                       i % 5 == 0 ? fmt::format("voice/refuse{}.ogg", i) : ""});
  d.inventory = {0, 3, 14, 15, 9, 27};
  for (uint64_t ch = 1; ch <= 17; ++ch) {
    ChannelSave c{ch, "", false, false, 1.0f, 0, 0, false};
    // Four of the 17 channels carry a sound; the others keep the idle values set above.
    if (ch <= 3 || ch == 13) c = {ch, fmt::format("music/theme{}.ogg", ch), true, ch != 13, 0.7f, 2, 0, ch != 13};
    d.channels.push_back(std::move(c));
  }
  return d;
}

void fit_world_to_save(World& world, const SaveData& save) {
  // The lists are sized before the save is applied, because saved records beyond the world's lists
  // would be passed over.
  world.rooms.resize(save.rooms.size());
  world.nodes.resize(save.node_faces.size());
  world.zooms.resize(save.zoom_textures.size());
  world.spots.resize(save.objects_enabled.size());
  world.items.resize(save.items.size());
  apply_world_save(world, save);
}

}  // namespace quorin::testing
