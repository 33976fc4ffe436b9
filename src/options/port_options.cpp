/*
 * Ties together the item numbers, settings keys, page labels and fields of the port options.
 * set_port_option finds an item by its key, while cycle_option and option_value_text take its
 * number; each treats the special items in a switch and leaves the others to volume_of and
 * switch_of. Two sets of words exist: the settings file has its own, such as "CLASSIC", and the
 * pages show others, such as "4:3". None of these functions keeps state outside the PortOptions it
 * is given.
 */
#include "options/port_options.h"

#include "base/decimal.h"

#include <algorithm>
#include <array>

namespace quorin {
namespace {

struct ItemInfo {
  std::string_view key;
  std::string_view label;
};

// Row i belongs to the OptionItem with value i, because indexes are cast straight to the
// enumeration: "VIEW" is row 2 and OptionItem::VIEW is 2. Moving a row alone would make its key
// set a different option. Labels should fit in 18 characters to keep the page columns aligned.
constexpr std::array<ItemInfo, OPTION_ITEM_COUNT> ITEMS = {{
    {"DISPLAY", "display"},
    {"RESOLUTION", "resolution"},
    {"VIEW", "view"},
    {"ZOOM_SCALE", "close-ups"},
    {"VIDEO_SCALE", "videos"},
    {"FILTER", "texture filter"},
    {"KEYS", "keys"},
    {"MOUSE_SPEED", "mouse speed"},
    {"INVERT_Y", "invert mouse"},
    {"GAMEPAD", "gamepad"},
    {"HOTSPOT_KEY", "hotspots on TAB"},
    {"CLICK_SKIP", "click to skip"},
    {"AUTOSAVE", "autosave"},
    {"LARGE_SUBTITLES", "subtitles"},
    {"SUBTITLE_BOX", "subtitle backdrop"},
    {"HISTORY", "history on H"},
    {"VOLUME", "volume"},
    {"VOLUME_MUSIC", "music volume"},
    {"VOLUME_FX", "effects volume"},
    {"VOLUME_VOICE", "voice volume"},
}};

// Exact, case-sensitive search; -1 means that the key is no port option.
int item_of_key(std::string_view key) {
  for (int i = 0; i < OPTION_ITEM_COUNT; ++i) {
    if (ITEMS[static_cast<size_t>(i)].key == key) return i;
  }
  return -1;
}

// The plain on/off options, by item; P is PortOptions or const PortOptions.
template <typename P>
auto switch_of(P& po, OptionItem item) -> decltype(&po.INVERT_Y) {
  switch (item) {
    case OptionItem::INVERT_Y:
      return &po.INVERT_Y;
    case OptionItem::GAMEPAD:
      return &po.GAMEPAD;
    case OptionItem::HOTSPOT_KEY:
      return &po.HOTSPOT_KEY;
    case OptionItem::CLICK_SKIP:
      return &po.CLICK_SKIP;
    case OptionItem::AUTOSAVE:
      return &po.AUTOSAVE;
    case OptionItem::LARGE_SUBTITLES:
      return &po.LARGE_SUBTITLES;
    case OptionItem::SUBTITLE_BOX:
      return &po.SUBTITLE_BOX;
    case OptionItem::HISTORY:
      return &po.HISTORY;
    // FILTER and KEYS are bools as well but give null here, since their values are words and not
    // "0" or "1"; the callers handle them by name.
    default:
      return nullptr;
  }
}

// The field of one of the four volumes, or null for another item. The return type follows P, so a
// const PortOptions gives a pointer to const and option_value_text can share this with the
// functions that write.
template <typename P>
auto volume_of(P& po, OptionItem item) -> decltype(&po.VOLUME) {
  switch (item) {
    case OptionItem::VOLUME:
      return &po.VOLUME;
    case OptionItem::VOLUME_MUSIC:
      return &po.VOLUME_MUSIC;
    case OptionItem::VOLUME_FX:
      return &po.VOLUME_FX;
    case OptionItem::VOLUME_VOICE:
      return &po.VOLUME_VOICE;
    default:
      return nullptr;
  }
}

// Euclidean remainder: never negative, also for negative sums.
int64_t wrap(int64_t value, int64_t modulus) {
  // In C++ the remainder takes the sign of the left side: -1 % 3 is -1, which becomes 2, the last
  // of three choices.
  const int64_t r = value % modulus;
  return r < 0 ? r + modulus : r;
}

// Anything that is not two numbers around an "x" gives the empty size, which option_value_text
// shows as "DESKTOP".
ScreenSize parse_resolution(std::string_view text) {
  const size_t x = text.find('x');
  if (x == std::string_view::npos || x == 0) return {};
  const auto w = parse_u32_dec(text.substr(0, x));
  const auto h = parse_u32_dec(text.substr(x + 1));
  if (!w || !h) return {};
  return ScreenSize{*w, *h};
}

}  // namespace

std::string_view option_key(int item) {
  return item >= 0 && item < OPTION_ITEM_COUNT ? ITEMS[static_cast<size_t>(item)].key : std::string_view{};
}

// An unknown number reads as the default word, matching the fallback in set_port_option. Words
// from this function and the two below therefore set the same value again when read back.
std::string_view display_word(uint8_t display) {
  switch (display) {
    case DISPLAY_WINDOW:
      return "WINDOW";
    case DISPLAY_EXCLUSIVE:
      return "EXCLUSIVE";
    default:
      return "FULLSCREEN";
  }
}

std::string_view view_word(DisplayView view) {
  switch (view) {
    case DisplayView::CLASSIC:
      return "CLASSIC";
    case DisplayView::FULL:
      return "FULL";
    default:
      return "WIDE";
  }
}

std::string_view scale_word(uint8_t scale) {
  switch (scale) {
    case SCALE_FIT:
      return "FIT";
    case SCALE_FILL:
      return "FILL";
    case SCALE_STRETCH:
      return "STRETCH";
    default:
      return "ORIGINAL";
  }
}

// Words are compared exactly, so a lower-case "window" ends up as FULLSCREEN. The return value
// tells only whether the key was known, not whether the value was understood.
bool set_port_option(PortOptions& po, std::string_view key, std::string_view value) {
  const int index = item_of_key(key);
  if (index < 0) return false;
  const auto item = static_cast<OptionItem>(index);
  const auto scale = [&]() -> uint8_t {
    if (value == "FIT") return SCALE_FIT;
    if (value == "FILL") return SCALE_FILL;
    if (value == "STRETCH") return SCALE_STRETCH;
    return SCALE_ORIGINAL;
  };
  switch (item) {
    case OptionItem::DISPLAY:
      po.DISPLAY = value == "WINDOW" ? DISPLAY_WINDOW : value == "EXCLUSIVE" ? DISPLAY_EXCLUSIVE : DISPLAY_FULLSCREEN;
      break;
    case OptionItem::RESOLUTION:
      po.RESOLUTION = parse_resolution(value);
      break;
    case OptionItem::VIEW:
      po.VIEW = value == "CLASSIC" ? DisplayView::CLASSIC : value == "FULL" ? DisplayView::FULL : DisplayView::WIDE;
      break;
    case OptionItem::ZOOM_SCALE:
      po.ZOOM_SCALE = scale();
      break;
    case OptionItem::VIDEO_SCALE:
      po.VIDEO_SCALE = scale();
      break;
    case OptionItem::FILTER:
      // Off unless the word is exactly "FSR"; the page text "FSR 1" is not that word.
      po.FILTER = value == "FSR";
      break;
    case OptionItem::KEYS:
      // The other way round from FILTER: every word but "ORIGINAL" selects the modern layout.
      po.KEYS = value != "ORIGINAL";
      break;
    case OptionItem::MOUSE_SPEED: {
      const auto n = parse_i32_dec(value);
      // "15" becomes 10 and "0" becomes 1. Text that is no number also gives 1, not the default of
      // 5.
      po.MOUSE_SPEED = n ? std::clamp(*n, 1, 10) : 1;
      break;
    }
    default:
      // Volumes are held to 0..10, with 0 for text that is no number. A plain switch is off for
      // "0" alone; any other text turns it on.
      if (int32_t* volume = volume_of(po, item)) {
        const auto n = parse_i32_dec(value);
        *volume = n ? std::clamp(*n, 0, 10) : 0;
      } else if (bool* on = switch_of(po, item)) {
        *on = value != "0";
      }
      break;
  }
  return true;
}

// A negative step goes backwards and both ends wrap round. An unknown item number changes nothing.
void cycle_option(PortOptions& po, int item_number, int step, std::span<const ScreenSize> sizes) {
  if (item_number < 0 || item_number >= OPTION_ITEM_COUNT) return;
  const auto item = static_cast<OptionItem>(item_number);
  // With two states only the parity of the step counts: an odd step flips FILTER or KEYS, an even
  // one leaves it.
  const bool odd = (step % 2) != 0;
  switch (item) {
    case OptionItem::DISPLAY:
      // Widened to 64 bits so that adding any int step cannot overflow. EXCLUSIVE (2) plus 1 wraps
      // to WINDOW (0).
      po.DISPLAY = static_cast<uint8_t>(wrap(int64_t{po.DISPLAY} + step, 3));
      break;
    case OptionItem::VIEW:
      po.VIEW = static_cast<DisplayView>(wrap(static_cast<int64_t>(po.VIEW) + step, 3));
      break;
    case OptionItem::ZOOM_SCALE:
      po.ZOOM_SCALE = static_cast<uint8_t>(wrap(int64_t{po.ZOOM_SCALE} + step, 4));
      break;
    case OptionItem::VIDEO_SCALE:
      po.VIDEO_SCALE = static_cast<uint8_t>(wrap(int64_t{po.VIDEO_SCALE} + step, 4));
      break;
    case OptionItem::FILTER:
      po.FILTER = po.FILTER != odd;
      break;
    case OptionItem::KEYS:
      po.KEYS = po.KEYS != odd;
      break;
    case OptionItem::MOUSE_SPEED:
      // Speeds run from 1 to 10, so they are shifted to 0..9 for the wrap: 10 with step 1 gives
      // 10, wraps to 0 and comes back as 1.
      po.MOUSE_SPEED = static_cast<int32_t>(wrap(int64_t{po.MOUSE_SPEED} - 1 + step, 10) + 1);
      break;
    case OptionItem::RESOLUTION: {
      std::vector<ScreenSize> candidates;
      candidates.reserve(sizes.size() + 1);
      // The desktop choice always comes first, which also keeps the modulus below from being zero
      // when sizes is empty.
      candidates.push_back({});
      candidates.insert(candidates.end(), sizes.begin(), sizes.end());
      const auto found = std::find(candidates.begin(), candidates.end(), po.RESOLUTION);
      // A resolution that is not on offer, perhaps set from text, counts as the desktop entry, so
      // step 1 leads to the first of the sizes.
      const int64_t at = found == candidates.end() ? 0 : found - candidates.begin();
      po.RESOLUTION = candidates[static_cast<size_t>(wrap(at + step, static_cast<int64_t>(candidates.size())))];
      break;
    }
    default:
      // Eleven levels, 0 to 10: one step up from 10 gives 0. The plain switches flip whatever the
      // step is.
      if (int32_t* volume = volume_of(po, item)) {
        *volume = static_cast<int32_t>(wrap(int64_t{*volume} + step, 11));
      } else if (bool* on = switch_of(po, item)) {
        *on = !*on;
      }
      break;
  }
}

std::string option_value_text(const PortOptions& po, int item_number) {
  if (item_number < 0 || item_number >= OPTION_ITEM_COUNT) return {};
  const auto item = static_cast<OptionItem>(item_number);
  const auto on_off = [](bool on) { return std::string(on ? "ON" : "OFF"); };
  switch (item) {
    case OptionItem::DISPLAY:
      return std::string(display_word(po.DISPLAY));
    case OptionItem::RESOLUTION:
      if (po.RESOLUTION == ScreenSize{}) return "DESKTOP";
      return std::to_string(po.RESOLUTION.first) + "x" + std::to_string(po.RESOLUTION.second);
    case OptionItem::VIEW:
      return po.VIEW == DisplayView::CLASSIC ? "4:3" : po.VIEW == DisplayView::FULL ? "NO BARS" : "WIDE";
    case OptionItem::ZOOM_SCALE:
      return std::string(scale_word(po.ZOOM_SCALE));
    case OptionItem::VIDEO_SCALE:
      return std::string(scale_word(po.VIDEO_SCALE));
    case OptionItem::FILTER:
      return po.FILTER ? "FSR 1" : "ORIGINAL";
    case OptionItem::KEYS:
      return po.KEYS ? "MODERN" : "ORIGINAL";
    case OptionItem::MOUSE_SPEED:
      return std::to_string(po.MOUSE_SPEED);
    // A plain switch when set or stepped, but shown with words of its own, so it must be caught
    // before the ON/OFF default.
    case OptionItem::LARGE_SUBTITLES:
      return po.LARGE_SUBTITLES ? "LARGE" : "ORIGINAL";
    default:
      if (const int32_t* volume = volume_of(po, item)) return std::to_string(*volume);
      // The pointer is used without a test because each item that gets this far is a plain switch.
      // A new item needs a case above or a place in volume_of or switch_of, or this would
      // dereference null.
      return on_off(*switch_of(po, item));
  }
}

std::vector<std::string> collect_option_rows(std::span<const int> items, const PortOptions& po) {
  std::vector<std::string> rows;
  rows.reserve(items.size());
  for (int item : items) {
    if (item < 0 || item >= OPTION_ITEM_COUNT) {
      // An unknown item still takes a row, so row n keeps belonging to items[n].
      rows.emplace_back();
      continue;
    }
    std::string row(ITEMS[static_cast<size_t>(item)].label);
    // The maximum keeps resize from cutting a long label. "volume" at 10 becomes 6 letters and 12
    // spaces, then 9 spaces and "10": 29 columns.
    row.resize(std::max<size_t>(row.size(), 18), ' ');
    const std::string value = option_value_text(po, item);
    if (value.size() < 11) row.append(11 - value.size(), ' ');
    row += value;
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace quorin
