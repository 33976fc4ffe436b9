/*
 * Captures log output by adding a sink of its own to the logging setup and keeping each message it
 * receives as one formatted string. A LogCapture sets the filter before its sink goes in, and its
 * queries search a copy of the lines taken under the sink's lock. Destruction removes the sink and
 * then sets the filter again.
 */
#include "support/log_capture.h"

#include "base/log.h"

#include <spdlog/sinks/base_sink.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>

namespace quorin::testing {
namespace {

class CaptureSink final : public spdlog::sinks::base_sink<std::mutex> {
 public:
  std::vector<std::string> snapshot() {
    std::lock_guard lock(mutex_);
    return lines_;
  }
  void reset() {
    std::lock_guard lock(mutex_);
    lines_.clear();
  }

 protected:
  // base_sink already holds mutex_ when it calls this, so locking here as snapshot() does would
  // deadlock.
  void sink_it_(const spdlog::details::log_msg& msg) override {
    std::string level(spdlog::level::to_string_view(msg.level).data(), spdlog::level::to_string_view(msg.level).size());
    std::transform(level.begin(), level.end(), level.begin(),
                   [](char c) { return static_cast<char>(std::toupper(c)); });
    // spdlog names this level "warning", while the captured lines use the short form, as in "WARN
    // target message".
    if (level == "WARNING") level = "WARN";
    lines_.push_back(level + " " + std::string(msg.logger_name.data(), msg.logger_name.size()) + " " +
                     std::string(msg.payload.data(), msg.payload.size()));
  }
  void flush_() override {}

 private:
  std::vector<std::string> lines_;
};

}  // namespace

LogCapture::LogCapture(std::string_view level) : sink_(std::make_shared<CaptureSink>()) {
  log::set_filter(level);
  log::add_sink(sink_);
}

LogCapture::~LogCapture() {
  log::remove_sink(sink_);
  // The filter goes back to the environment's choice or "info", not to what was set before the
  // capture.
  const char* filter = std::getenv("QUORIN_LOG");
  log::set_filter(filter != nullptr ? filter : "info");
}

std::vector<std::string> LogCapture::lines() const { return static_cast<CaptureSink&>(*sink_).snapshot(); }

bool LogCapture::contains(std::string_view line) const {
  const auto all = lines();
  return std::find(all.begin(), all.end(), line) != all.end();
}

bool LogCapture::contains_fragment(std::string_view fragment) const {
  const auto all = lines();
  return std::any_of(all.begin(), all.end(),
                     [&](const std::string& l) { return l.find(fragment) != std::string::npos; });
}

void LogCapture::clear() { static_cast<CaptureSink&>(*sink_).reset(); }

}  // namespace quorin::testing
