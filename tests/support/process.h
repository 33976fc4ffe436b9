// Runs a child process with arguments and environment changes, capturing its output.
#pragma once

#include <chrono>
#include <csignal>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace quorin::testing {

struct ProcessResult {
  int exit_code = -1;  // -1 when killed by a signal or timed out
  int signal = 0;
  bool timed_out = false;
  long peak_rss_kib = 0;  // the child's own peak resident memory
  std::string out;
  std::string err;
};

struct ProcessOptions {
  // Variables to set (value) or remove (nullopt) in the child's copy of this environment.
  std::map<std::string, std::optional<std::string>> env;
  std::string cwd;  // empty: the current folder
  std::chrono::milliseconds timeout{60000};
  // Once the child's standard error holds this text, `signal` is sent to it, once (empty: never).
  std::string signal_after;
  int signal = SIGTERM;
};

// In sanitizer builds the child never unloads a library (tests/support/keep_loaded.c), so that leaks
// the GL driver keeps until exit carry the driver's name for the suppressions.
ProcessResult run_process(const std::vector<std::string>& argv, const ProcessOptions& options = {});

// Path of the built quorin-run program.
std::string quorin_run_path();

// Options for a quorin-run child that touches nothing of the user's: it runs in `dir`, keeps its
// settings and saves under dir/data, plays sound on SDL's dummy driver and logs plainly at
// `log_level`.
ProcessOptions game_run_options(const std::filesystem::path& dir, const std::string& log_level = "debug");

}  // namespace quorin::testing
