// The engine's configuration and its settings file quorin.cfg.
//
// The file is read positionally over white-space separated tokens (key, value, key, value...) and
// written back as 41 "KEY VALUE" lines in a fixed order. Fields without a key are never stored.
#pragma once

#include "base/error.h"
#include "options/port_options.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace quorin {

inline constexpr int FX_COUNT = 8;
// The effect switches of `fx`, each set by qrEnable/qrDisable with 1030 plus its index.
inline constexpr size_t FX_CLEAR_SKY = 0, FX_NIGHT = 1, FX_RAIN = 2, FX_OVERCAST = 3, FX_STORED_ONLY = 4,
                        FX_FOV_SWING = 5, FX_FIRELIGHT = 6, FX_DIM_FLICKER = 7;

struct Settings {
  // Game keys.
  std::string PATH = ".\\";
  std::string RESOURCE = "game.res";  // read, never written
  std::string logo_file = "qr_logo.tga";
  std::string SCRIPT = "quorin";  // held in lower case
  std::string LANGUAGE = "en";
  std::array<bool, FX_COUNT> fx = {true, false, false, false, false, false, false, false};
  PortOptions port;

  int32_t WIDTH = 1024;
  int32_t HEIGHT = 768;
  int32_t DEPTH = 32;
  int32_t QUALITY = 3;
  float frame_step_factor = 1.0f;
  int32_t GAMMA = 0;  // 0..3
  float base_fov = 45.0f;
  int32_t AUDIO_DEVICE = 0;
  int32_t BUFFER_SIZE = 32768;
  int32_t NUM_BUFFERS = 4;
  int32_t CAM_SPEED = 50;
  int32_t TXT_SPEED = 50;
  int32_t fade_speed = 25;
  int32_t cloud_speed = 15;
  int32_t SKY_DETAIL = 2;

  bool LOG = false;
  bool FULLSCREEN = true;
  bool game_archive = true;
  bool VSYNC = true;
  bool SURROUND = true;
  bool show_hotspots = false;
  bool menu_defined = false;
  bool HINTS = false;
  bool QUICKMODE = false;
  bool wait_cursor = true;
  bool ALT_CONTROL = true;
  bool DEBUG = false;  // read, never written
};

Settings default_settings();

// The folder holding quorin.cfg and the save files.
std::filesystem::path settings_dir();

// The defaults overlaid by the file, when the whole file reads as UTF-8 text; never fails. A file
// that exists but cannot be taken (not a regular file, too large, unreadable) is logged as a warning.
Settings load_settings(const std::filesystem::path& path);

// Removes what killed writes of the settings file and of the save files left in the settings folder
// (their temporaries); nothing else is touched.
void remove_stale_settings_temporaries(const std::filesystem::path& settings_folder);

// Applies every key of `text` in order; never fails.
void parse_settings(Settings& s, std::string_view text);

// The remaining tokens of a settings text, consumed front to back.
class TokenStream {
 public:
  explicit TokenStream(std::span<const std::string_view> tokens) : tokens_(tokens) {}
  std::optional<std::string_view> next();

 private:
  std::span<const std::string_view> tokens_;
  size_t at_ = 0;
};

// Consumes one token and reads it as a decimal i32; nothing when the stream is empty or the token
// is not a number (the token is used up either way).
std::optional<int32_t> read_int_value(TokenStream& tokens);

// Writes the 41 lines through a temporary file, so an earlier file survives any failure. Each text
// value written as its default (see format_game_options) is logged as a warning.
Status save_settings(const Settings& s, const std::filesystem::path& path);

// The whole file text: 21 game lines, then the 20 port-option lines. A text value that would not
// read back as one token is written as the field's default.
std::string format_game_options(const Settings& s);
std::string format_port_options(const PortOptions& po);

// qrSet's text fields: 1014 PATH, 1015 RESOURCE, 1028 logo_file, 1038 LANGUAGE; others do nothing.
void set_string_setting(Settings& s, int32_t number, std::string_view text);

}  // namespace quorin
