/*
 * Checks the port options from three sides: set_port_option reading text, cycle_option stepping
 * through values, and option_value_text and collect_option_rows giving the texts to show. Reading
 * goes by key, while the other functions go by an item number from 0 to OPTION_ITEM_COUNT - 1;
 * option_key links the two. A known key with a bad value is still accepted and takes a fallback,
 * whereas an unknown key is refused and changes nothing.
 */
#include "options/port_options.h"

#include <gtest/gtest.h>

namespace quorin {
namespace {

// Starts from fresh defaults, sets one option and returns the result. The check also holds for bad
// values, because set_port_option returns false for an unknown key and not for an unreadable
// value.
PortOptions with(std::string_view key, std::string_view value) {
  PortOptions po;
  EXPECT_TRUE(set_port_option(po, key, value)) << key;
  return po;
}

TEST(PortOptions, UnknownKeyChangesNothing) {
  PortOptions po;
  EXPECT_FALSE(set_port_option(po, "display", "WINDOW"));
  EXPECT_FALSE(set_port_option(po, "WIDTH", "5"));
  EXPECT_EQ(po.DISPLAY, DISPLAY_FULLSCREEN);
}

TEST(PortOptions, EnumsAndTheirFallbacks) {
  EXPECT_EQ(with("DISPLAY", "WINDOW").DISPLAY, DISPLAY_WINDOW);
  EXPECT_EQ(with("DISPLAY", "EXCLUSIVE").DISPLAY, DISPLAY_EXCLUSIVE);
  // Words are matched with their case, so this one is unknown and gives the fallback.
  EXPECT_EQ(with("DISPLAY", "window").DISPLAY, DISPLAY_FULLSCREEN);
  EXPECT_EQ(with("VIEW", "CLASSIC").VIEW, DisplayView::CLASSIC);
  EXPECT_EQ(with("VIEW", "FULL").VIEW, DisplayView::FULL);
  EXPECT_EQ(with("VIEW", "NARROW").VIEW, DisplayView::WIDE);
  EXPECT_EQ(with("ZOOM_SCALE", "FIT").ZOOM_SCALE, SCALE_FIT);
  EXPECT_EQ(with("ZOOM_SCALE", "FILL").ZOOM_SCALE, SCALE_FILL);
  EXPECT_EQ(with("VIDEO_SCALE", "STRETCH").VIDEO_SCALE, SCALE_STRETCH);
  EXPECT_EQ(with("VIDEO_SCALE", "fit").VIDEO_SCALE, SCALE_ORIGINAL);
  EXPECT_TRUE(with("FILTER", "FSR").FILTER);
  EXPECT_FALSE(with("FILTER", "BILINEAR").FILTER);
  // KEYS is a bool in which ORIGINAL is false, and an unknown word reads as true. FILTER works the
  // other way round: FSR is true and BILINEAR is false.
  EXPECT_FALSE(with("KEYS", "ORIGINAL").KEYS);
  EXPECT_TRUE(with("KEYS", "anything").KEYS);
}

struct ResolutionCase {
  const char* text;
  ScreenSize want;
};

TEST(PortOptions, Resolution) {
  // One bad half throws away the whole size, unlike --windowed on the command line: 1920x gives
  // the empty size and not 1920 with a default height. A zero half is kept. 99999999999 does not
  // fit in 32 bits and counts as bad.
  const ResolutionCase cases[] = {
      {"1920x1080", {1920, 1080}},
      {"+800x+600", {800, 600}},
      {"0x1080", {0, 1080}},
      {"1920X1080", {}},
      {"x1080", {}},
      {"1920x", {}},
      {"1920x1080x2", {}},
      {"-1x5", {}},
      {"99999999999x5", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(with("RESOLUTION", c.text).RESOLUTION, c.want) << c.text;
}

// Searches the keys in item order, turning a key back into its number. It gives -1 for an unknown
// key, which is not a valid item, so the tests must pass keys that exist.
int item_of(std::string_view key) {
  for (int i = 0; i < OPTION_ITEM_COUNT; ++i) {
    if (option_key(i) == key) return i;
  }
  return -1;
}

TEST(PortOptions, NumbersClampAndFallBack) {
  EXPECT_EQ(with("MOUSE_SPEED", "0").MOUSE_SPEED, 1);
  EXPECT_EQ(with("MOUSE_SPEED", "-3").MOUSE_SPEED, 1);
  EXPECT_EQ(with("MOUSE_SPEED", "25").MOUSE_SPEED, 10);
  EXPECT_EQ(with("MOUSE_SPEED", "+7").MOUSE_SPEED, 7);
  // Text that is no number gives the lowest value, 1, and not the default of 5. The volumes below
  // do the same with 0, although their default is 10.
  EXPECT_EQ(with("MOUSE_SPEED", "fast").MOUSE_SPEED, 1);
  for (const char* key : {"VOLUME", "VOLUME_MUSIC", "VOLUME_FX", "VOLUME_VOICE"}) {
    EXPECT_EQ(option_value_text(with(key, "-4"), item_of(key)), "0") << key;
    EXPECT_EQ(option_value_text(with(key, "11"), item_of(key)), "10") << key;
    EXPECT_EQ(option_value_text(with(key, "loud"), item_of(key)), "0") << key;
    EXPECT_EQ(option_value_text(with(key, "3"), item_of(key)), "3") << key;
  }
}

TEST(PortOptions, SwitchesAreOffOnlyForZero) {
  for (const char* key :
       {"INVERT_Y", "GAMEPAD", "HOTSPOT_KEY", "CLICK_SKIP", "AUTOSAVE", "LARGE_SUBTITLES", "SUBTITLE_BOX", "HISTORY"}) {
    const int item = item_of(key);
    const std::string off = option_value_text(with(key, "0"), item);
    EXPECT_TRUE(off == "OFF" || off == "ORIGINAL") << key;
    // Just the exact text 0 switches an option off. 00, empty text and even the word OFF read as
    // on.
    for (const char* value : {"false", "00", "OFF", "1", ""}) {
      const std::string on = option_value_text(with(key, value), item);
      EXPECT_TRUE(on == "ON" || on == "LARGE") << key << " " << value;
    }
  }
}

TEST(PortOptions, Cycling) {
  const std::vector<ScreenSize> sizes = {{800, 600}, {1024, 768}};
  PortOptions po;
  // Item 1 steps round a ring made of the empty size, shown as DESKTOP, followed by the sizes
  // passed in. One step back from the empty size gives 1024x768, and one step on from there
  // returns to it.
  cycle_option(po, 1, -1, sizes);
  EXPECT_EQ(po.RESOLUTION, (ScreenSize{1024, 768}));
  cycle_option(po, 1, +1, sizes);
  EXPECT_EQ(po.RESOLUTION, ScreenSize{});
  // A size that is not in the list steps on to the first listed one.
  po.RESOLUTION = {333, 222};
  cycle_option(po, 1, +1, sizes);
  EXPECT_EQ(po.RESOLUTION, (ScreenSize{800, 600}));
  po.RESOLUTION = {};
  cycle_option(po, 1, +1, {});
  EXPECT_EQ(po.RESOLUTION, ScreenSize{});

  po.VOLUME = 10;
  // Item 16 runs from 0 to 10 and wraps, so 10 + 1 gives 0. Item 7 wraps in the same way between
  // 10 and 1.
  cycle_option(po, 16, +1, sizes);
  EXPECT_EQ(po.VOLUME, 0);
  cycle_option(po, 16, -1, sizes);
  EXPECT_EQ(po.VOLUME, 10);
  po.MOUSE_SPEED = 1;
  cycle_option(po, 7, -1, sizes);
  EXPECT_EQ(po.MOUSE_SPEED, 10);
  cycle_option(po, 7, +1, sizes);
  EXPECT_EQ(po.MOUSE_SPEED, 1);
  po.AUTOSAVE = true;
  cycle_option(po, 12, -1, sizes);
  EXPECT_FALSE(po.AUTOSAVE);
  // A step of 2 still flips a switch once. FILTER below moves round a ring of two values instead,
  // so a step of 2 brings it back to where it was.
  cycle_option(po, 12, +2, sizes);
  EXPECT_TRUE(po.AUTOSAVE);
  po.FILTER = false;
  cycle_option(po, 5, 2, sizes);
  EXPECT_FALSE(po.FILTER);
  cycle_option(po, 5, -1, sizes);
  EXPECT_TRUE(po.FILTER);
  po.DISPLAY = DISPLAY_WINDOW;
  cycle_option(po, 0, -1, sizes);
  EXPECT_EQ(po.DISPLAY, DISPLAY_EXCLUSIVE);
  po.ZOOM_SCALE = SCALE_ORIGINAL;
  cycle_option(po, 3, -1, sizes);
  EXPECT_EQ(po.ZOOM_SCALE, SCALE_STRETCH);
  po.VIEW = DisplayView::FULL;
  cycle_option(po, 2, +1, sizes);
  EXPECT_EQ(po.VIEW, DisplayView::WIDE);
}

TEST(PortOptions, MenuTexts) {
  PortOptions po;
  // The place in this list is the item number. An item inserted in the middle would shift the
  // numbers written out in the tests here, such as 16 for the volume.
  const std::vector<std::string> want_default = {
      "FULLSCREEN", "DESKTOP", "WIDE", "ORIGINAL", "ORIGINAL", "ORIGINAL", "MODERN", "5",  "OFF", "ON",
      "ON",         "ON",      "ON",   "ORIGINAL", "OFF",      "ON",       "10",     "10", "10",  "10"};
  for (int item = 0; item < OPTION_ITEM_COUNT; ++item)
    EXPECT_EQ(option_value_text(po, item), want_default[item]) << item;
  po.RESOLUTION = {1280, 720};
  po.VIEW = DisplayView::CLASSIC;
  po.FILTER = true;
  po.LARGE_SUBTITLES = true;
  EXPECT_EQ(option_value_text(po, 1), "1280x720");
  EXPECT_EQ(option_value_text(po, 2), "4:3");
  EXPECT_EQ(option_value_text(po, 5), "FSR 1");
  EXPECT_EQ(option_value_text(po, 13), "LARGE");
  po.VIEW = DisplayView::FULL;
  EXPECT_EQ(option_value_text(po, 2), "NO BARS");
}

TEST(PortOptions, Rows) {
  PortOptions po;
  po.VOLUME = 7;
  po.DISPLAY = DISPLAY_EXCLUSIVE;
  // Rows come out in the order of the numbers passed in, not sorted.
  const auto rows = collect_option_rows(std::vector<int>{16, 0, 10}, po);
  ASSERT_EQ(rows.size(), 3u);
  // A row is 29 characters wide: the label is padded to 18 and the value is set to the right in
  // 11. For volume that is 6 + 12 blanks, then 10 blanks + 1 digit, which makes the 22 blanks
  // here.
  EXPECT_EQ(rows[0], "volume" + std::string(22, ' ') + "7");
  EXPECT_EQ(rows[1], "display" + std::string(13, ' ') + "EXCLUSIVE");
  EXPECT_EQ(rows[2], "hotspots on TAB" + std::string(3, ' ') + std::string(9, ' ') + "ON");
  for (const auto& r : rows) EXPECT_EQ(r.size(), 29u);
}

}  // namespace
}  // namespace quorin
