/*
 * Provides a small valid save, a world it fits, and a variant full of awkward numbers and text.
 * The variant starts from the valid save, so a change to that one reaches both. Other tests pick
 * records by position and expect their names and counts in messages, so order and sizes matter.
 */
#include "sample_save.h"

#include <cmath>
#include <limits>

namespace quorin::testing {

SaveData sample_save() {
  SaveData d;
  d.label = "Chapter 2";
  d.globals = {{"B", 2.0}, {"a", 1.5}, {"score", -0.25}};
  d.fx = {true, false, true, false, false, false, true, false};
  d.ambience = {-1, 0, 42};
  d.hints_active = true;
  d.font = "font_def.tga";
  d.journal_lines = {"First line", "Second line"};
  d.journal_seen = {1, 5};
  d.journal_first = 1;
  d.yaw = 3.14159265f;
  d.look_y = -0.25f;
  d.state = 4002;
  d.prev_state = 4000;
  d.cur_room = 2;
  d.global_timers = {{7, 30, 12, true, "on_bell"}};
  // Entry 0 is the placeholder. Room 2 uses node 3 and zooms 1 and 2, the highest ids that
  // sample_world() allows.
  d.rooms = {{}, {1, 1, {}, {}}, {3, 2, {1, 2}, {{1, 5, 0, false, "drip"}}}};
  d.node_faces = {{}, {{"a1.jpg", "a2.jpg", "a3.jpg", "a4.jpg", "a5.jpg", "a6.jpg"}, {"m1.tga", "", "", "", "", ""}}};
  d.zoom_textures = {{"", ""}, {"desk.jpg", "desk_mask.tga"}};
  d.objects_enabled = {false, true, false};
  d.items = {{}, {"coin.tga", "Coin", "It won't fit.", "voice/refuse.ogg"}};
  d.inventory = {0, 2, 1};
  for (uint64_t ch = 1; ch <= 17; ++ch) {
    ChannelSave c;
    c.ch = ch;
    c.gain = 1.0f;
    d.channels.push_back(c);
  }
  // Channel n sits at index n - 1; channel 1 replaces its idle record.
  d.channels[0] = {1, "music/theme.ogg", true, true, 0.5f, 2, 0, true};
  return d;
}

World sample_world() {
  World w = world_new();
  w.rooms.resize(3);
  w.nodes.resize(4);
  w.zooms.resize(3);
  w.spots.resize(3);
  w.items.resize(3);
  return w;
}

SaveData odd_values_save() {
  SaveData d = sample_save();
  // Covers both infinities, NaN, the smallest and largest positive doubles, and a zero whose sign
  // can be lost.
  d.globals = {{"inf", std::numeric_limits<double>::infinity()},
               {"-inf", -std::numeric_limits<double>::infinity()},
               {"n", 1.0},
               {"nan", std::nan("")},
               {"tiny", 5e-324},
               {"big", 1.7976931348623157e308},
               {"neg0", -0.0}};
  d.globals.push_back({std::string("k\xfe\xc3", 3), 3.0});
  d.yaw = std::numeric_limits<float>::infinity();
  d.look_y = 1e-45f;
  static const char label[] =
      "bad \xff utf8 \xc3\x28 \xe2\x82 \xf0\x9f\x98\x80 \xed\xa0\x80 \x01\x1f\x7f \"\\/ \xc0\xaf end\xe2\x82";
  // The explicit length drops only the array's terminator, so the cut-off sequence at the end
  // stays last.
  d.label = std::string(label, sizeof label - 1);
  d.font = "\xe9t\xe9";
  d.journal_lines = {"", "\t\n\r\b\f", std::string("\0x", 2), "\xef\xbf\xbd", "\xf4\x90\x80\x80"};
  return d;
}

}  // namespace quorin::testing
