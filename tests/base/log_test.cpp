#include "base/log.h"

#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <regex>

namespace quorin {
namespace {

spdlog::details::log_msg make_msg(spdlog::level::level_enum level, std::string_view text) {
  return spdlog::details::log_msg(spdlog::source_loc{}, "quorin::engine", level, text);
}

TEST(Log, LineFormat) {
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

TEST(Log, FilterPerTarget) {
  testing::LogCapture capture("info");
  log::set_filter("warn,quorin::gfx=trace");
  log::debug(log::Target::Gfx, "gfx detail");
  log::info(log::Target::Engine, "hidden");
  log::warn(log::Target::Engine, "shown");
  log::set_filter("quorin=debug");
  log::debug(log::Target::Audio, "audio detail");
  log::debug(log::Target::Run, "entry detail");
  EXPECT_EQ(capture.lines(), (std::vector<std::string>{"DEBUG quorin::gfx gfx detail", "WARN quorin::engine shown",
                                                       "DEBUG quorin::audio audio detail"}));
}

}  // namespace
}  // namespace quorin
