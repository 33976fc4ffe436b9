/*
 * Turns the settings into text and back, as a run of keys each followed by one value.
 * load_settings starts from default_settings and lets parse_settings overwrite what the text
 * names; save_settings builds the text with format_game_options, which appends
 * format_port_options, and writes it out. The reader splits on whitespace and gives line ends no
 * meaning, so keys and values are told apart only by their turn. Hence each value must be exactly
 * one token, and text that is not gets replaced before it is written.
 */
#include "options/settings.h"

#include "base/decimal.h"
#include "base/file_io.h"
#include "base/log.h"
#include "base/unicode.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace quorin {
namespace {

// The pointer leads into `s` itself, so the caller assigns through it and must not keep it longer
// than `s`. Null means the key is no plain integer, and parse_settings goes on to its other
// branches. GAMMA is left out because it has a branch of its own that clamps it.
int32_t* int_field(Settings& s, std::string_view key) {
  if (key == "WIDTH") return &s.WIDTH;
  if (key == "HEIGHT") return &s.HEIGHT;
  if (key == "DEPTH") return &s.DEPTH;
  if (key == "QUALITY") return &s.QUALITY;
  if (key == "AUDIO_DEVICE") return &s.AUDIO_DEVICE;
  if (key == "BUFFER_SIZE") return &s.BUFFER_SIZE;
  if (key == "NUM_BUFFERS") return &s.NUM_BUFFERS;
  if (key == "CAM_SPEED") return &s.CAM_SPEED;
  if (key == "TXT_SPEED") return &s.TXT_SPEED;
  if (key == "SKY_DETAIL") return &s.SKY_DETAIL;
  return nullptr;
}

// The least value of the numeric keys whose lower values leave the game unusable for good: a text
// speed of 0 or less never fades a caption in, a camera speed of 0 stops the edge turns and a
// negative one spins the view. Every other numeric key is used as read, clamped or repaired later.
std::optional<int32_t> least_usable(std::string_view key) {
  if (key == "CAM_SPEED" || key == "TXT_SPEED") return 1;
  return std::nullopt;
}

// The value read, or the key's default with a warning when the value would leave the game unusable.
int32_t usable_value(std::string_view key, int32_t value) {
  const auto least = least_usable(key);
  if (!least || value >= *least) return value;
  Settings defaults;
  // The pointer is not checked for null: both keys that least_usable names are also in int_field,
  // and a key added there must be added here too. CAM_SPEED 0, for example, is below 1 and gives
  // the CAM_SPEED of a fresh Settings.
  const int32_t fallback = *int_field(defaults, key);
  log::warn(log::Target::Engine, "settings: {} {} is below {}; using {}", key, value, *least, fallback);
  return fallback;
}

bool* bool_field(Settings& s, std::string_view key) {
  if (key == "LOG") return &s.LOG;
  if (key == "FULLSCREEN") return &s.FULLSCREEN;
  if (key == "VSYNC") return &s.VSYNC;
  if (key == "SURROUND") return &s.SURROUND;
  if (key == "HINTS") return &s.HINTS;
  if (key == "QUICKMODE") return &s.QUICKMODE;
  if (key == "ALT_CONTROL") return &s.ALT_CONTROL;
  if (key == "DEBUG") return &s.DEBUG;
  return nullptr;
}

// Splits with the same function as parse_settings, so both agree on what whitespace is. "my files"
// gives two tokens and fails; " a" gives one token, but of 1 byte against 2, so outer spaces fail
// too. An empty value has no token at all.
bool storable(std::string_view value) {
  const auto tokens = split_unicode_whitespace(value);
  return tokens.size() == 1 && tokens.front().size() == value.size();
}

// The text fields as written, each with the value written when its own would not read back as
// exactly one token: the field's default, so that the keys after it keep their values.
struct TextField {
  std::string_view key;
  std::string value;
  std::string fallback;
  // The view points into this TextField, so it must not outlive the object.
  std::string_view written() const { return storable(value) ? std::string_view(value) : std::string_view(fallback); }
};

// SCRIPT is upper-cased for the file, and parse_settings lower-cases it again on reading.
// format_game_options unpacks the array by position, so the order here must match its names.
std::array<TextField, 3> text_fields(const Settings& s) {
  const Settings defaults;
  return {TextField{"SCRIPT", ascii_upper(s.SCRIPT), ascii_upper(defaults.SCRIPT)},
          TextField{"PATH", s.PATH, defaults.PATH}, TextField{"LANGUAGE", s.LANGUAGE, defaults.LANGUAGE}};
}

void line(std::string& out, std::string_view key, std::string_view value) {
  out += key;
  out += ' ';
  out += value;
  out += '\n';
}

// The boolean fields of Settings also come through here and are written as 1 or 0, which the
// reader takes as non-zero or zero.
void line(std::string& out, std::string_view key, int64_t value) { line(out, key, std::to_string(value)); }

}  // namespace

std::optional<std::string_view> TokenStream::next() {
  if (at_ >= tokens_.size()) return std::nullopt;
  return tokens_[at_++];
}

// The token is used up even when it is not a number, so the pairs stay in step: after "WIDTH abc
// HEIGHT 480" WIDTH is unchanged and HEIGHT is still read as 480.
std::optional<int32_t> read_int_value(TokenStream& tokens) {
  const auto token = tokens.next();
  if (!token) return std::nullopt;
  return parse_i32_dec(*token);
}

// Fields whose keys do not appear keep what `s` held on entry, so the caller supplies the
// defaults. Pairs are applied in order, and a later usable value for the same key replaces the
// earlier one.
void parse_settings(Settings& s, std::string_view text) {
  const std::vector<std::string_view> list = split_unicode_whitespace(text);
  TokenStream tokens(list);
  while (const auto key = tokens.next()) {
    if (int32_t* field = int_field(s, *key)) {
      if (const auto v = read_int_value(tokens)) *field = usable_value(*key, *v);
    } else if (*key == "GAMMA") {
      if (const auto v = read_int_value(tokens)) s.GAMMA = *v;
      // The clamp runs even when the value could not be read, so GAMMA is within 0 to 3 whenever
      // its key appears; 7 becomes 3.
      s.GAMMA = std::clamp(s.GAMMA, 0, 3);
    } else if (bool* flag = bool_field(s, *key)) {
      if (const auto v = read_int_value(tokens)) *flag = *v != 0;
    } else if (*key == "PATH") {
      s.PATH = tokens.next().value_or("");
    } else if (*key == "RESOURCE") {
      s.RESOURCE = tokens.next().value_or("");
    } else if (*key == "SCRIPT") {
      s.SCRIPT = ascii_lower(tokens.next().value_or(""));
    } else if (*key == "LANGUAGE") {
      s.LANGUAGE = tokens.next().value_or("en");
    } else {
      // The value is taken before the key is known to be valid; otherwise the value of an unknown
      // key would be read as the next key. A last key without a value ends the loop.
      const auto value = tokens.next();
      if (!value) break;
      set_port_option(s.port, *key, *value);
    }
  }
}

Settings load_settings(const std::filesystem::path& path) {
  Settings s = default_settings();
  const auto bytes = read_file_or_warn(path, FileKind::Settings, log::Target::Engine);
  if (!bytes) return s;
  const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  // Text that is not valid UTF-8 is dropped as a whole, so the result is the plain defaults and
  // not a mix of defaults and half-read values.
  if (!is_valid_utf8(text)) return s;
  parse_settings(s, text);
  return s;
}

std::string format_port_options(const PortOptions& po) {
  std::string out;
  line(out, "DISPLAY", display_word(po.DISPLAY));
  // Joined without spaces so that it stays one token, such as 1280x720.
  line(out, "RESOLUTION", std::to_string(po.RESOLUTION.first) + "x" + std::to_string(po.RESOLUTION.second));
  line(out, "VIEW", view_word(po.VIEW));
  line(out, "ZOOM_SCALE", scale_word(po.ZOOM_SCALE));
  line(out, "VIDEO_SCALE", scale_word(po.VIDEO_SCALE));
  line(out, "FILTER", po.FILTER ? "FSR" : "BILINEAR");
  line(out, "KEYS", po.KEYS ? "MODERN" : "ORIGINAL");
  line(out, "MOUSE_SPEED", po.MOUSE_SPEED);
  line(out, "INVERT_Y", po.INVERT_Y);
  line(out, "GAMEPAD", po.GAMEPAD);
  line(out, "HOTSPOT_KEY", po.HOTSPOT_KEY);
  line(out, "CLICK_SKIP", po.CLICK_SKIP);
  line(out, "AUTOSAVE", po.AUTOSAVE);
  line(out, "LARGE_SUBTITLES", po.LARGE_SUBTITLES);
  line(out, "SUBTITLE_BOX", po.SUBTITLE_BOX);
  line(out, "HISTORY", po.HISTORY);
  line(out, "VOLUME", po.VOLUME);
  line(out, "VOLUME_MUSIC", po.VOLUME_MUSIC);
  line(out, "VOLUME_FX", po.VOLUME_FX);
  line(out, "VOLUME_VOICE", po.VOLUME_VOICE);
  return out;
}

std::string format_game_options(const Settings& s) {
  // The binding holds its own copy of the array, which keeps the views returned by written() valid
  // while the lines are built.
  const auto [script, path, language] = text_fields(s);
  std::string out;
  line(out, "SCRIPT", script.written());
  line(out, "PATH", path.written());
  line(out, "WIDTH", s.WIDTH);
  line(out, "HEIGHT", s.HEIGHT);
  line(out, "DEPTH", s.DEPTH);
  line(out, "QUALITY", s.QUALITY);
  line(out, "FULLSCREEN", s.FULLSCREEN);
  line(out, "SURROUND", s.SURROUND);
  line(out, "LOG", s.LOG);
  line(out, "VSYNC", s.VSYNC);
  line(out, "SKY_DETAIL", s.SKY_DETAIL);
  line(out, "AUDIO_DEVICE", s.AUDIO_DEVICE);
  line(out, "BUFFER_SIZE", s.BUFFER_SIZE);
  line(out, "NUM_BUFFERS", s.NUM_BUFFERS);
  line(out, "LANGUAGE", language.written());
  line(out, "CAM_SPEED", s.CAM_SPEED);
  line(out, "TXT_SPEED", s.TXT_SPEED);
  line(out, "GAMMA", s.GAMMA);
  line(out, "HINTS", s.HINTS);
  line(out, "ALT_CONTROL", s.ALT_CONTROL);
  line(out, "QUICKMODE", s.QUICKMODE);
  out += format_port_options(s.port);
  return out;
}

Status save_settings(const Settings& s, const std::filesystem::path& path) {
  // Uses the same test as TextField::written, so a warning appears exactly when the fallback goes
  // into the file. A replaced value is no failure: the returned status is that of the write alone,
  // and `s` keeps its own value.
  for (const TextField& field : text_fields(s)) {
    if (!storable(field.value)) {
      log::warn(log::Target::Engine, "settings: {} value '{}' cannot be stored; writing '{}'", field.key, field.value,
                field.fallback);
    }
  }
  return write_file_atomically(path, format_game_options(s));
}

}  // namespace quorin
