/*
 * Turns the --input text into a list of frame-stamped events, and an event back into a short text
 * for the log. parse_test_inputs cuts the text at each ";" and hands the trimmed pieces to
 * parse_item, which yields either an event or the reason for refusing it. That reason is logged
 * there, while parse_test_input_item discards it and returns just the event. Events keep the order
 * of the text; nothing here sorts them by frame.
 */
#include "launch/scripted_input.h"

#include "base/decimal.h"
#include "base/log.h"
#include "base/log_text.h"
#include "base/unicode.h"

#include <array>
#include <charconv>
#include <tuple>

namespace quorin {
namespace {

struct KeyName {
  std::string_view name;
  uint8_t code;
};

// Key codes are positions in the window shell's physical key list.
constexpr std::array<KeyName, 12> KEY_NAMES = {{
    {"H", 26},
    {"Tab", 63},
    {"Space", 62},
    {"Left", 80},
    {"Right", 81},
    {"Up", 82},
    {"Down", 79},
    {"Escape", 114},
    {"F1", 159},
    {"F5", 163},
    {"F7", 165},
    {"F12", 170},
}};

// Only the keys that are held (history and hotspots) have a meaningful release.
constexpr std::array<KeyName, 2> KEY_UP_NAMES = {{{"H", 26}, {"Tab", 63}}};

// The match is exact and case-sensitive, so "tab" finds nothing where "Tab" gives 63.
template <size_t N>
std::optional<uint8_t> find_key(const std::array<KeyName, N>& table, std::string_view name) {
  for (const auto& k : table) {
    if (k.name == name) return k.code;
  }
  return std::nullopt;
}

// Looks in the full table for KeyUp events as well, since both release keys are listed there with
// the same codes. A code without an entry reads "?".
std::string_view key_name(uint8_t code) {
  for (const auto& k : KEY_NAMES) {
    if (k.code == code) return k.name;
  }
  return "?";
}

// Text that is no number counts as 0 instead of refusing the item: "abc,5" becomes the point (0,
// 5).
float parse_coordinate(std::string_view text) { return parse_f32_dec(trim_unicode_whitespace(text)).value_or(0.0f); }

// Shortest text that reads back as the same float, always with a fractional part ("512.0").
std::string float_text(float v) {
  char buf[64];
  // Without a format argument to_chars writes the shortest round-trip form, which for a float is
  // far below 64 characters, so ec is not looked at.
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  std::string text(buf, end);
  // A point, an exponent or the letters of "inf" and "nan" mark text that must stay as it is. 512
  // gains ".0", while 0.5 and 1e+20 do not.
  if (text.find_first_of(".eni") == std::string::npos) text += ".0";
  return text;
}

}  // namespace

// Never fails. Without a comma the whole text is x and y is 0; text after a second comma is
// ignored, so "10,20,30" gives (10, 20).
std::pair<float, float> parse_point(std::string_view text) {
  const size_t first = text.find(',');
  if (first == std::string_view::npos) return {parse_coordinate(text), 0.0f};
  const std::string_view rest = text.substr(first + 1);
  return {parse_coordinate(text.substr(0, first)), parse_coordinate(rest.substr(0, rest.find(',')))};
}

namespace {

// The event, or why the item is refused.
struct Parsed {
  std::optional<ScriptedInputEvent> event;
  std::string_view refusal;
};

// Exactly one of the two members is filled. The refusals are string literals, so the view stays
// valid after the return. The trim is needed for parse_test_input_item, which passes its text on
// untouched.
Parsed parse_item(std::string_view raw) {
  const std::string_view item = trim_unicode_whitespace(raw);
  const size_t colon = item.find(':');
  if (colon == std::string_view::npos) return {std::nullopt, "no \"<frame>:<kind>\""};
  const auto frame = parse_u32_dec(item.substr(0, colon));
  if (!frame) return {std::nullopt, "the frame is not a whole number"};

  // For "120:key:Tab" the frame is 120, word becomes "key" and arg becomes "Tab".
  std::string_view rest = item.substr(colon + 1);
  const size_t second = rest.find(':');
  const std::string_view word = rest.substr(0, second);
  // A missing argument is an empty one. "5:click" still makes a click, because parse_point refuses
  // nothing, but "5:key" is refused, because no table entry has an empty name.
  const std::string_view arg = second == std::string_view::npos ? std::string_view{} : rest.substr(second + 1);

  ScriptedInputEvent ev;
  ev.frame = *frame;
  const auto with_point = [&](ScriptedInputKind kind) {
    ev.kind = kind;
    std::tie(ev.x, ev.y) = parse_point(arg);
    return Parsed{ev, {}};
  };
  if (word == "click") return with_point(ScriptedInputKind::Click);
  if (word == "rclick") return with_point(ScriptedInputKind::RightClick);
  if (word == "move") return with_point(ScriptedInputKind::Move);
  if (word == "look") return with_point(ScriptedInputKind::Look);
  if (word == "key" || word == "keyup") {
    // The release table is the smaller one: "9:key:Space" is accepted and "9:keyup:Space" is
    // refused.
    const auto code = word == "key" ? find_key(KEY_NAMES, arg) : find_key(KEY_UP_NAMES, arg);
    if (!code) {
      return {std::nullopt, word == "key" ? "the key is none of H, Tab, Space, Left, Right, Up, Down, Escape, F1, "
                                            "F5, F7, F12"
                                          : "keyup takes only H or Tab"};
    }
    ev.kind = word == "key" ? ScriptedInputKind::Key : ScriptedInputKind::KeyUp;
    ev.key = *code;
    return {ev, {}};
  }
  return {std::nullopt, "the kind is none of click, rclick, move, look, key, keyup"};
}

}  // namespace

std::optional<ScriptedInputEvent> parse_test_input_item(std::string_view raw) { return parse_item(raw).event; }

std::vector<ScriptedInputEvent> parse_test_inputs(std::string_view text) {
  std::vector<ScriptedInputEvent> events;
  for (;;) {
    const size_t semi = text.find(';');
    const std::string_view item = trim_unicode_whitespace(text.substr(0, semi));
    // parsed stays in scope in the else branch, where its refusal is read. Empty items are refused
    // too, for want of a colon, and the test for an empty item keeps them out of the log.
    if (Parsed parsed = parse_item(item); parsed.event) {
      events.push_back(*parsed.event);
    } else if (!item.empty()) {
      // A mistyped item would otherwise leave a run waiting for input that never comes. Empty
      // items, as after a last ";", are harmless.
      log::warn(log::Target::Run, "--input: item \"{}\" dropped: {}", log_text(item), parsed.refusal);
    }
    // Must come before remove_prefix: npos + 1 wraps to 0, so the last item would be parsed again
    // without end.
    if (semi == std::string_view::npos) break;
    text.remove_prefix(semi + 1);
  }
  return events;
}

std::string describe_test_input(const ScriptedInputEvent& ev) {
  const auto point = [&](std::string_view name) {
    return std::string(name) + "(" + float_text(ev.x) + ", " + float_text(ev.y) + ")";
  };
  switch (ev.kind) {
    case ScriptedInputKind::Click:
      return point("Click");
    case ScriptedInputKind::RightClick:
      return point("RightClick");
    case ScriptedInputKind::Move:
      return point("Move");
    case ScriptedInputKind::Look:
      return point("Look");
    case ScriptedInputKind::Key:
      return "Key(" + std::string(key_name(ev.key)) + ")";
    case ScriptedInputKind::KeyUp:
      return "KeyUp(" + std::string(key_name(ev.key)) + ")";
  }
  // Reached only by a kind outside the enumeration, as each named kind returns above.
  return "?";
}

}  // namespace quorin
