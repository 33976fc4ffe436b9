/*
 * Routes messages from one logger per target into a single shared distributing sink, which passes
 * them to standard error and to any sink added later. The shared state lives in one registry,
 * built on first use, so logging works before init_logging is called. Filtering happens at the
 * loggers: set_filter gives each its own level, and what passes is turned into text by
 * format_line. The standard error sink then adds the colour and the final line break, relying on
 * the fixed layout that format_line produces.
 */
#include "base/log.h"

#include "base/log_text.h"

#include <spdlog/details/log_msg.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/dist_sink.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <optional>
#include <vector>

namespace quorin::log {
namespace {

// Indexed by Target, so the order must match the enum. A name left out would not fail to compile:
// the last entry would just be empty.
constexpr std::array<std::string_view, static_cast<size_t>(Target::Count)> TARGET_NAMES = {
    "quorin_run",  "quorin::engine", "quorin::world", "quorin::script",   "quorin::bytecode",
    "quorin::gfx", "quorin::audio",  "quorin::video", "quorin::platform", "quorin::gamepad",
};

// Indexed by spdlog's level number, where error and critical share one text. Each entry is five
// characters wide, which the colouring in StderrSink counts on.
constexpr std::array<std::string_view, 7> LEVEL_TEXT = {"TRACE", "DEBUG", "INFO ", "WARN ", "ERROR", "ERROR", "OFF  "};
constexpr std::array<std::string_view, 7> LEVEL_COLOUR = {"\x1b[35m", "\x1b[34m", "\x1b[32m", "\x1b[33m",
                                                          "\x1b[31m", "\x1b[31m", ""};

// Writes finished lines to standard error, colouring the level when asked.
class StderrSink final : public spdlog::sinks::base_sink<std::mutex> {
 public:
  // Takes the mutex that base_sink holds while it calls sink_it_, so the flag cannot change in the
  // middle of a line. For the same reason sink_it_ must not lock it again.
  void set_colour(bool on) {
    std::lock_guard lock(mutex_);
    colour_ = on;
  }

 protected:
  void sink_it_(const spdlog::details::log_msg& msg) override {
    std::string line = format_line(msg);
    if (colour_) {
      // The level sits after "[<20-character time> ".
      const size_t at = 22;
      const auto lvl = static_cast<size_t>(msg.level);
      // The reset goes in first, at 27, behind the five-character level. Inserting the colour at
      // 22 first would push the level along and make 27 wrong.
      line.insert(at + 5, "\x1b[0m");
      line.insert(at, LEVEL_COLOUR[lvl]);
    }
    // The line break joins the text before the write, so the whole line goes out in one call.
    line.push_back('\n');
    std::fwrite(line.data(), 1, line.size(), stderr);
  }
  void flush_() override { std::fflush(stderr); }

 private:
  bool colour_ = false;
};

struct Registry {
  std::shared_ptr<spdlog::sinks::dist_sink_mt> dist = std::make_shared<spdlog::sinks::dist_sink_mt>();
  std::shared_ptr<StderrSink> out = std::make_shared<StderrSink>();
  std::array<std::shared_ptr<spdlog::logger>, static_cast<size_t>(Target::Count)> loggers;

  Registry() {
    dist->add_sink(out);
    for (size_t i = 0; i < loggers.size(); ++i) {
      loggers[i] = std::make_shared<spdlog::logger>(std::string(TARGET_NAMES[i]), dist);
      loggers[i]->set_level(spdlog::level::info);
      // Trace is the lowest level, so each message that passes the filter is flushed at once and
      // is not left in a buffer if the process dies.
      loggers[i]->flush_on(spdlog::level::trace);
    }
  }
};

Registry& registry() {
  // Function-local so that loggers work from any static initialiser and in every test.
  static Registry instance;
  return instance;
}

// Ignores case by lowering the input only, so the names in the table must be lower case. The sizes
// are compared first because std::equal reads as many characters from the name as the text has.
// "warning" is no level here, only "warn".
std::optional<spdlog::level::level_enum> parse_level(std::string_view text) {
  static constexpr std::array<std::pair<std::string_view, spdlog::level::level_enum>, 6> LEVELS = {{
      {"trace", spdlog::level::trace},
      {"debug", spdlog::level::debug},
      {"info", spdlog::level::info},
      {"warn", spdlog::level::warn},
      {"error", spdlog::level::err},
      {"off", spdlog::level::off},
  }};
  for (auto [name, level] : LEVELS) {
    if (text.size() == name.size() &&
        std::equal(text.begin(), text.end(), name.begin(), [](char a, char b) { return std::tolower(a) == b; })) {
      return level;
    }
  }
  return std::nullopt;
}

// Returns a view into the same text, empty when it holds nothing but white space.
std::string_view trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

}  // namespace

// The target is used as an index unchecked; Target::Count is one past the last logger.
spdlog::logger& logger(Target target) { return *registry().loggers[static_cast<size_t>(target)]; }

void add_sink(const spdlog::sink_ptr& sink) { registry().dist->add_sink(sink); }
void remove_sink(const spdlog::sink_ptr& sink) { registry().dist->remove_sink(sink); }

void set_filter(std::string_view filter) {
  // Directives are separated by commas: a bare level sets the default, "target=level" one target.
  // A directive that names no known level is ignored, as is an unknown target.
  auto default_level = spdlog::level::info;
  // Kept in the order written, as views into the filter text, so they are only good during this
  // call.
  std::vector<std::pair<std::string_view, spdlog::level::level_enum>> per_target;
  while (!filter.empty()) {
    const size_t comma = filter.find(',');
    std::string_view item = trim(filter.substr(0, comma));
    // Without a comma the item above was the whole remaining text, and emptying the filter ends
    // the loop.
    filter = comma == std::string_view::npos ? std::string_view{} : filter.substr(comma + 1);
    if (item.empty()) continue;
    const size_t eq = item.find('=');
    if (eq == std::string_view::npos) {
      if (auto level = parse_level(item)) {
        default_level = *level;
      } else {
        // A bare target name enables everything for it.
        per_target.emplace_back(item, spdlog::level::trace);
      }
    } else if (auto level = parse_level(trim(item.substr(eq + 1)))) {
      // Blanks around both parts are dropped: "debug, quorin::gfx = trace" gives the default debug
      // and the pair quorin::gfx, trace.
      per_target.emplace_back(trim(item.substr(0, eq)), *level);
    }
  }
  for (size_t i = 0; i < TARGET_NAMES.size(); ++i) {
    // Starting from the default each time means a new filter fully replaces the previous one.
    auto level = default_level;
    for (auto [name, lvl] : per_target) {
      // A directive for "quorin" covers every "quorin::..." target below it.
      const std::string_view target = TARGET_NAMES[i];
      // The "::" test keeps a name from matching half a word: "quorin" covers "quorin::gfx" but
      // not "quorin_run", where "_run" is left over.
      if (target == name || (target.starts_with(name) && target.substr(name.size()).starts_with("::"))) {
        // The search goes on after a match, so the last fitting directive wins:
        // "quorin::gfx=trace,quorin=warn" leaves gfx at warn.
        level = lvl;
      }
    }
    registry().loggers[i]->set_level(level);
  }
}

void init_logging() {
  const char* filter = std::getenv("QUORIN_LOG");
  set_filter(filter != nullptr ? filter : "info");

  const char* style_env = std::getenv("QUORIN_LOG_STYLE");
  const std::string_view style = style_env != nullptr ? style_env : "auto";
  bool colour = false;
  if (style == "always") {
    colour = true;
  } else if (style != "never") {
    // Any other style, misspelt ones included, acts as "auto": colour only on a terminal, and not
    // when NO_COLOR is set, whatever its value.
    colour = isatty(STDERR_FILENO) != 0 && std::getenv("NO_COLOR") == nullptr;
  }
  registry().out->set_colour(colour);
}

std::string format_line(const spdlog::details::log_msg& msg) {
  const std::time_t secs = std::chrono::system_clock::to_time_t(msg.time);
  std::tm utc{};
  // gmtime_r fills the caller's own buffer, so threads formatting at the same time do not share
  // one as with gmtime.
  gmtime_r(&secs, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);

  std::string line;
  line.reserve(48 + msg.logger_name.size() + msg.payload.size());
  line += '[';
  line += stamp;
  line += ' ';
  line += LEVEL_TEXT[static_cast<size_t>(msg.level)];
  line += ' ';
  line.append(msg.logger_name.data(), msg.logger_name.size());
  line += "] ";
  // Names from a game's files and scripts reach messages in many ways (file names, script
  // functions, errors quoting them): escaping them here leaves none out.
  for (char c : log_message_text(std::string_view(msg.payload.data(), msg.payload.size()))) {
    line += c;
    // Indenting after the escaping leaves these blanks as they are, and no later line of a message
    // starts with "[" like a new entry.
    if (c == '\n') line += "    ";
  }
  return line;
}

}  // namespace quorin::log
