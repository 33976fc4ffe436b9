/*
 * Checks how a message becomes a log line and which messages get through the filter. The format
 * tests build messages by hand and pass them straight to the line writer, without a logger. The
 * filter test goes through the logging functions and reads back what a capture recorded, as level,
 * target and text without the time.
 */
#include "base/log.h"

#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <regex>

namespace quorin {
namespace {

// The message refers to the text without copying it, so the text must outlive the formatting.
// Callers format within the same expression or pass text that lives longer.
spdlog::details::log_msg make_msg(spdlog::level::level_enum level, std::string_view text) {
  return spdlog::details::log_msg(spdlog::source_loc{}, "quorin::engine", level, text);
}

TEST(Log, LineFormat) {
  // Level names are padded to five characters, hence two spaces after INFO. The time is matched by
  // shape, since it changes with each run.
  const std::string line = log::format_line(make_msg(spdlog::level::info, "Loading script 'x'..."));
  EXPECT_TRUE(std::regex_match(
      line, std::regex(R"(\[\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ INFO  quorin::engine\] Loading script 'x'\.\.\.)")))
      << line;
  EXPECT_NE(log::format_line(make_msg(spdlog::level::warn, "w")).find(" WARN  quorin::engine] w"), std::string::npos);
  EXPECT_NE(log::format_line(make_msg(spdlog::level::err, "e")).find(" ERROR quorin::engine] e"), std::string::npos);
  EXPECT_NE(log::format_line(make_msg(spdlog::level::debug, "d")).find(" DEBUG quorin::engine] d"), std::string::npos);
  EXPECT_NE(log::format_line(make_msg(spdlog::level::trace, "t")).find(" TRACE quorin::engine] t"), std::string::npos);
}

TEST(Log, ContinuationLinesAreIndented) {
  const std::string line = log::format_line(make_msg(spdlog::level::err, "first\nsecond\nthird"));
  EXPECT_NE(line.find("] first\n    second\n    third"), std::string::npos) << line;
}

// Names from a game's files and scripts reach messages raw: the line writer keeps the log text.
TEST(Log, ControlBytesInMessagesAreEscaped) {
  using namespace std::string_literals;
  struct Case {
    const char* what;
    std::string message;
    std::string written;
  };
  // The s suffix keeps the bytes after an embedded NUL, which a plain literal would lose. Some
  // literals are split because a hex escape takes in every hex digit that follows it, so "\x9b31"
  // would be read as one escape.
  const Case cases[] = {
      {"NUL in a picture name", "LoadTexture: texture caf\xc3\xa9\0.tga not loaded"s,
       "LoadTexture: texture caf\xc3\xa9\\x00.tga not loaded"},
      {"terminal sequence in a sound name", "Load: file \x1b[2Jfx.ogg not loaded",
       "Load: file \\x1b[2Jfx.ogg not loaded"},
      {"bell and carriage return in a function name", "timer -> tick\a\r", "timer -> tick\\x07\\x0d"},
      {"DEL and the 8-bit CSI",
       "Clicked on a\x7f\xc2\x9b"
       "31m",
       "Clicked on a\\x7f\\xc2\\x9b31m"},
      {"a byte that is not UTF-8", "Load: font\xff.tga", "Load: font\\xff.tga"},
      {"a traceback keeps its lines and tabs", "lua: bad: oops\nstack traceback:\n\t[C]: ?",
       "lua: bad: oops\n    stack traceback:\n    \t[C]: ?"},
  };
  for (const Case& c : cases) {
    const std::string line = log::format_line(make_msg(spdlog::level::warn, c.message));
    // Drops the prefix up to the first "] ", which closes it; later brackets, as in the traceback,
    // stay in the text.
    EXPECT_EQ(line.substr(line.find("] ") + 2), c.written) << c.what;
  }
}

TEST(Log, FilterPerTarget) {
  testing::LogCapture capture("info");
  // The bare level applies to targets without an entry of their own: gfx passes at trace, while
  // the engine's info line falls below warn.
  log::set_filter("warn,quorin::gfx=trace");
  log::debug(log::Target::Gfx, "gfx detail");
  log::info(log::Target::Engine, "hidden");
  log::warn(log::Target::Engine, "shown");
  // This replaces the earlier filter instead of adding to it. The name covers the targets below
  // it, so audio now passes at debug; the Run line is absent from the expected list, so its target
  // is not covered.
  log::set_filter("quorin=debug");
  log::debug(log::Target::Audio, "audio detail");
  log::debug(log::Target::Run, "entry detail");
  EXPECT_EQ(capture.lines(), (std::vector<std::string>{"DEBUG quorin::gfx gfx detail", "WARN quorin::engine shown",
                                                       "DEBUG quorin::audio audio detail"}));
}

}  // namespace
}  // namespace quorin
