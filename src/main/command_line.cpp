/*
 * Walks the arguments once from left to right and fills a CommandLine. The value and snap helpers
 * advance the same index as the main loop, so an option's values are never read again as options.
 * Any usage error returns at once, which means the caller gets a complete result or none.
 * Repeating --opt or --snap adds an entry; repeating another option that takes values replaces the
 * earlier ones.
 */
#include "main/command_line.h"

#include "base/decimal.h"

#include <algorithm>

namespace quorin {
namespace {

// "W x H": a bad or empty side takes its default; no "x" at all is malformed.
std::optional<std::pair<uint32_t, uint32_t>> parse_window_size(std::string_view text) {
  const size_t x = text.find('x');
  if (x == std::string_view::npos) return std::nullopt;
  // "800x" gives 800 by 768 and "x600" gives 1024 by 600, whereas "800" was already turned down
  // above.
  return std::pair{parse_u32_dec(text.substr(0, x)).value_or(1024), parse_u32_dec(text.substr(x + 1)).value_or(768)};
}

}  // namespace

// Compares every argument, even one that parse_command_line takes as a value: for "--game
// --console" this is true, though there the second word is the folder.
bool wants_console(const std::vector<std::string>& args) {
  return std::find(args.begin(), args.end(), "--console") != args.end();
}

std::optional<CommandLine> parse_command_line(const std::vector<std::string>& args) {
  CommandLine cl;
  LaunchOptions& o = cl.options;
  size_t i = 0;
  // The next argument as an option's value, taken unchanged even when it starts with "-".
  const auto value = [&]() -> const std::string* { return i < args.size() ? &args[i++] : nullptr; };
  // Shared by --snap and --shot: the file comes first, then the frame. Either one missing, or a
  // frame that is no number, is a usage error.
  const auto snap = [&]() -> std::optional<SnapRequest> {
    const std::string* path = value();
    const std::string* frame_text = value();
    if (path == nullptr || frame_text == nullptr) return std::nullopt;
    const auto frame = parse_u32_dec(*frame_text);
    if (!frame) return std::nullopt;
    return SnapRequest{*frame, *path};
  };

  while (i < args.size()) {
    const std::string& arg = args[i++];
    if (arg == "--console") {
      cl.console = true;
    } else if (arg == "--skip-videos") {
      o.skip_videos = true;
    } else if (arg == "--game" || arg == "--script" || arg == "--exec" || arg == "--input") {
      const std::string* v = value();
      if (v == nullptr) return std::nullopt;
      if (arg == "--game") cl.game_folder = *v;
      if (arg == "--script") o.script_override = *v;
      if (arg == "--exec") o.exec_lua = *v;
      // Bad items are dropped with a warning and do not make a usage error, so logging has to be
      // set up before the command line is parsed.
      if (arg == "--input") o.input_events = parse_test_inputs(*v);
    } else if (arg == "--windowed") {
      const std::string* v = value();
      if (v == nullptr) return std::nullopt;
      o.window_size = parse_window_size(*v);
      if (!o.window_size) return std::nullopt;
    } else if (arg == "--pos") {
      const std::string* xs = value();
      const std::string* ys = value();
      if (xs == nullptr || ys == nullptr) return std::nullopt;
      // Signed, so that a window can be placed at negative coordinates; value() hands over "-200"
      // without taking it for an option.
      const auto x = parse_i32_dec(*xs);
      const auto y = parse_i32_dec(*ys);
      if (!x || !y) return std::nullopt;
      o.window_pos = std::pair{*x, *y};
    } else if (arg == "--opt") {
      const std::string* key = value();
      const std::string* val = value();
      if (key == nullptr || val == nullptr) return std::nullopt;
      // The pair is kept as given and in order; neither the key nor the value is checked here.
      o.port_overrides.emplace_back(*key, *val);
    } else if (arg == "--snap") {
      auto s = snap();
      if (!s) return std::nullopt;
      o.snaps.push_back(std::move(*s));
    } else if (arg == "--shot") {
      auto s = snap();
      if (!s) return std::nullopt;
      o.shot = std::move(*s);
    } else {
      // -h, --help and anything unknown.
      return std::nullopt;
    }
  }
  return cl;
}

}  // namespace quorin
