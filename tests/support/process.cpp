/*
 * Starts a child with posix_spawn under a merged environment and gathers its two output streams
 * through pipes until both close or the time runs out. run_process() then reaps the child and
 * turns its wait status into an exit code or a signal. In builds that define
 * QUORIN_KEEP_LOADED_LIBRARY, the options gain a preload before the merge, so it reaches the child
 * like a caller's own variable.
 */
#include "support/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

extern char** environ;

namespace quorin::testing {

std::string quorin_run_path() { return std::string(QUORIN_BINARY_DIR) + "/app/quorin-run"; }

ProcessOptions game_run_options(const std::filesystem::path& dir, const std::string& log_level) {
  ProcessOptions o;
  o.cwd = dir.string();
  o.env["XDG_DATA_HOME"] = (dir / "data").string();
  o.env["SDL_AUDIODRIVER"] = "dummy";
  o.env["QUORIN_LOG_STYLE"] = "never";
  o.env["QUORIN_LOG"] = log_level;
  return o;
}

namespace {

void keep_libraries_loaded(ProcessOptions& options) {
#if defined(QUORIN_KEEP_LOADED_LIBRARY)
  // An LD_PRELOAD entry from the caller, even one that removes the variable, leaves the options as
  // they are.
  if (options.env.contains("LD_PRELOAD")) return;
  const char* asan = std::getenv("ASAN_OPTIONS");
  // ASan checks that its runtime is loaded first and would stop the child over the preloaded
  // library; the flag goes after the options this process was given.
  options.env["ASAN_OPTIONS"] = std::string(asan ? asan : "") + ":verify_asan_link_order=0";
  options.env["LD_PRELOAD"] = QUORIN_KEEP_LOADED_LIBRARY;
#else
  (void)options;
#endif
}

}  // namespace

ProcessResult run_process(const std::vector<std::string>& argv, const ProcessOptions& given) {
  ProcessOptions options = given;
  keep_libraries_loaded(options);
  std::map<std::string, std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const char* eq = std::strchr(*e, '=');
    if (eq != nullptr) env[std::string(static_cast<const char*>(*e), eq)] = eq + 1;
  }
  for (const auto& [k, v] : options.env) {
    if (v) {
      env[k] = *v;
    } else {
      env.erase(k);
    }
  }
  std::vector<std::string> env_strings;
  for (const auto& [k, v] : env) env_strings.push_back(k + "=" + v);
  std::vector<char*> envp;
  // Pointers are taken only once env_strings is complete, because a growing vector moves its
  // strings and would leave them dangling.
  for (auto& s : env_strings) envp.push_back(s.data());
  envp.push_back(nullptr);
  std::vector<std::string> args = argv;
  std::vector<char*> argp;
  for (auto& s : args) argp.push_back(s.data());
  argp.push_back(nullptr);

  int out_pipe[2];
  int err_pipe[2];
  // O_CLOEXEC keeps the original pipe ends out of the started program; the dup2 copies at 1 and 2
  // do not carry the flag.
  if (pipe2(out_pipe, O_CLOEXEC) != 0 || pipe2(err_pipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe");

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out_pipe[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err_pipe[1], 2);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  if (!options.cwd.empty()) posix_spawn_file_actions_addchdir_np(&actions, options.cwd.c_str());

  pid_t pid = 0;
  const int rc = posix_spawn(&pid, argp[0], &actions, nullptr, argp.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // The parent must drop its write ends, or read() would never report end of file and the loop
  // would run to the timeout.
  close(out_pipe[1]);
  close(err_pipe[1]);
  if (rc != 0) {
    close(out_pipe[0]);
    close(err_pipe[0]);
    throw std::runtime_error(std::string("spawn ") + argv[0] + ": " + std::strerror(rc));
  }

  ProcessResult result;
  const auto deadline = std::chrono::steady_clock::now() + options.timeout;
  pollfd fds[2] = {{out_pipe[0], POLLIN, 0}, {err_pipe[0], POLLIN, 0}};
  std::string* sinks[2] = {&result.out, &result.err};
  int open_count = 2;
  bool signalled = false;
  while (open_count > 0) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      kill(pid, SIGKILL);
      result.timed_out = true;
      break;
    }
    const int n = poll(fds, 2, static_cast<int>(left.count()));
    if (n < 0 && errno != EINTR) break;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
      char buf[8192];
      const ssize_t got = read(fds[i].fd, buf, sizeof buf);
      if (got > 0) {
        sinks[i]->append(buf, static_cast<size_t>(got));
        // The search covers all of err so far, so text split between two reads is still found.
        if (!signalled && i == 1 && !options.signal_after.empty() &&
            result.err.find(options.signal_after) != std::string::npos) {
          kill(pid, options.signal);
          signalled = true;
        }
      } else if (got == 0 || errno != EINTR) {
        close(fds[i].fd);
        // poll() skips negative descriptors, so the other stream can go on alone.
        fds[i].fd = -1;
        --open_count;
      }
    }
  }
  for (auto& f : fds) {
    if (f.fd >= 0) close(f.fd);
  }
  int status = 0;
  rusage usage{};
  // wait4 also reports this one child's resource usage. A child killed at the timeout is reaped
  // here too, with SIGKILL as its signal and exit_code left at -1.
  while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  result.peak_rss_kib = usage.ru_maxrss;
  if (WIFEXITED(status)) {
    result.exit_code = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    result.signal = WTERMSIG(status);
  }
  return result;
}

}  // namespace quorin::testing
