// The twenty port options that adapt the game to a modern desktop, and the three operations on
// them: setting one from settings-file or command-line text, stepping one on the options pages, and
// the texts those pages show.
#pragma once

#include "base/screen_size.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorin {

inline constexpr uint8_t DISPLAY_WINDOW = 0;
inline constexpr uint8_t DISPLAY_FULLSCREEN = 1;  // borderless
inline constexpr uint8_t DISPLAY_EXCLUSIVE = 2;

// How the scene fills the window (the VIEW option); a type apart from the game's view states.
enum class DisplayView : uint8_t { WIDE, CLASSIC, FULL };

inline constexpr uint8_t SCALE_ORIGINAL = 0;
inline constexpr uint8_t SCALE_FIT = 1;
inline constexpr uint8_t SCALE_FILL = 2;
inline constexpr uint8_t SCALE_STRETCH = 3;

struct PortOptions {
  uint8_t DISPLAY = DISPLAY_FULLSCREEN;
  ScreenSize RESOLUTION{};
  DisplayView VIEW = DisplayView::WIDE;
  uint8_t ZOOM_SCALE = SCALE_ORIGINAL;
  uint8_t VIDEO_SCALE = SCALE_ORIGINAL;
  bool FILTER = false;  // FSR 1 upscaling and sharpening
  bool KEYS = true;     // true: modern layout
  int32_t MOUSE_SPEED = 5;
  bool INVERT_Y = false;
  bool GAMEPAD = true;
  bool HOTSPOT_KEY = true;
  bool CLICK_SKIP = true;
  bool AUTOSAVE = true;
  bool LARGE_SUBTITLES = false;
  bool SUBTITLE_BOX = false;
  bool HISTORY = true;
  int32_t VOLUME = 10;
  int32_t VOLUME_MUSIC = 10;
  int32_t VOLUME_FX = 10;
  int32_t VOLUME_VOICE = 10;
};

// Item numbers of the options pages, in settings-file order.
enum class OptionItem : uint8_t {
  DISPLAY,
  RESOLUTION,
  VIEW,
  ZOOM_SCALE,
  VIDEO_SCALE,
  FILTER,
  KEYS,
  MOUSE_SPEED,
  INVERT_Y,
  GAMEPAD,
  HOTSPOT_KEY,
  CLICK_SKIP,
  AUTOSAVE,
  LARGE_SUBTITLES,
  SUBTITLE_BOX,
  HISTORY,
  VOLUME,
  VOLUME_MUSIC,
  VOLUME_FX,
  VOLUME_VOICE,
};
inline constexpr int OPTION_ITEM_COUNT = 20;

// The settings-file key of an item ("DISPLAY" ... "VOLUME_VOICE"); empty for a number above 19.
std::string_view option_key(int item);

// Sets the option named by `key` from `value`. Returns false, changing nothing, when the key is not
// a port option; otherwise always sets it, to a fallback when the value is not acceptable.
bool set_port_option(PortOptions& po, std::string_view key, std::string_view value);

// Steps one option on the options pages. `sizes` are the selectable screen sizes.
void cycle_option(PortOptions& po, int item, int step, std::span<const ScreenSize> sizes);

// The value text the options pages show for an item; empty for an unknown item.
std::string option_value_text(const PortOptions& po, int item);

// One row per item: the label padded to 18 columns, then the value right-aligned in 11.
std::vector<std::string> collect_option_rows(std::span<const int> items, const PortOptions& po);

// The settings-file value texts.
std::string_view display_word(uint8_t display);
std::string_view view_word(DisplayView view);
std::string_view scale_word(uint8_t scale);

}  // namespace quorin
