// Collects the log lines written while it lives, as "LEVEL target message" (level trimmed).
#pragma once

#include <spdlog/sinks/sink.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quorin::testing {

class LogCapture {
 public:
  // Sets every target to `level` ("trace" by default) for the capture's lifetime.
  explicit LogCapture(std::string_view level = "trace");
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  ~LogCapture();

  std::vector<std::string> lines() const;
  // True when some line equals `line` exactly ("ERROR quorin::engine message").
  bool contains(std::string_view line) const;
  // True when some line holds `fragment`.
  bool contains_fragment(std::string_view fragment) const;
  void clear();

 private:
  std::shared_ptr<spdlog::sinks::sink> sink_;
};

}  // namespace quorin::testing
