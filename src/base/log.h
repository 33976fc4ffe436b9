// The engine's logger: one spdlog logger per module target, one shared output.
//
// Line format: "[2026-12-17T03:04:05Z INFO  quorin::engine] message", continuation lines indented
// by four blanks; control characters and broken UTF-8 in the message written as \xNN
// (log_message_text), so the log stays text whatever names a game brings. QUORIN_LOG holds the
// filter ("info", "debug,quorin::gfx=trace"), QUORIN_LOG_STYLE the colouring ("auto", "always",
// "never").
#pragma once

#include <spdlog/logger.h>
#include <spdlog/sinks/sink.h>

#include <memory>
#include <string>
#include <string_view>

namespace quorin::log {

enum class Target {
  Run,  // the entry: "quorin_run"
  Engine,
  World,
  Script,
  Bytecode,
  Gfx,
  Audio,
  Video,
  Platform,
  Gamepad,
  Count,
};

// Installs the filter and colouring from the environment. Safe to call more than once; loggers used
// before it write with the default filter ("info") and no colour.
void init_logging();

// Applies a filter text of the QUORIN_LOG form to every target.
void set_filter(std::string_view filter);

spdlog::logger& logger(Target target);

// Extra outputs, e.g. a test's capture. Every target writes to each added sink.
void add_sink(const spdlog::sink_ptr& sink);
void remove_sink(const spdlog::sink_ptr& sink);

// The line as written without colour (exposed for tests of the format).
std::string format_line(const spdlog::details::log_msg& msg);

template <typename... Args>
void error(Target t, fmt::format_string<Args...> f, Args&&... args) {
  logger(t).error(f, std::forward<Args>(args)...);
}
template <typename... Args>
void warn(Target t, fmt::format_string<Args...> f, Args&&... args) {
  logger(t).warn(f, std::forward<Args>(args)...);
}
template <typename... Args>
void info(Target t, fmt::format_string<Args...> f, Args&&... args) {
  logger(t).info(f, std::forward<Args>(args)...);
}
template <typename... Args>
void debug(Target t, fmt::format_string<Args...> f, Args&&... args) {
  logger(t).debug(f, std::forward<Args>(args)...);
}
template <typename... Args>
void trace(Target t, fmt::format_string<Args...> f, Args&&... args) {
  logger(t).trace(f, std::forward<Args>(args)...);
}

}  // namespace quorin::log
