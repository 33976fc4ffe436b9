#include "private_display.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <utility>

extern char** environ;

namespace quorin::testing {
namespace {

// Xvfb writes the number of the display it took to this descriptor once it accepts connections.
constexpr int STARTUP_MS = 20000;

void end_server(pid_t server) {
  if (server <= 0) return;
  kill(server, SIGTERM);
  int status = 0;
  waitpid(server, &status, 0);
}

// The line Xvfb writes to `fd`, or empty when it ends or stays silent.
std::string read_display_number(int fd) {
  std::string number;
  char c = 0;
  pollfd p{fd, POLLIN, 0};
  while (poll(&p, 1, STARTUP_MS) == 1 && read(fd, &c, 1) == 1) {
    if (c == '\n') return number;
    number += c;
  }
  return {};
}

}  // namespace

std::optional<PrivateDisplay> PrivateDisplay::start() {
  int fds[2];
  if (pipe(fds) != 0) return std::nullopt;
  const std::string write_fd = std::to_string(fds[1]);
  // -terminate: the server ends with its last client, so a test program that dies leaves none behind.
  const char* argv[] = {"Xvfb",      "-displayfd", write_fd.c_str(), "-screen", "0", "1920x1080x24",
                        "-nolisten", "tcp",        "-terminate",     nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t server = -1;
  const int rc = posix_spawnp(&server, argv[0], &actions, nullptr, const_cast<char* const*>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  const std::string number = rc == 0 ? read_display_number(fds[0]) : std::string();
  close(fds[0]);
  if (rc != 0) return std::nullopt;
  if (number.empty()) {
    end_server(server);
    return std::nullopt;
  }
  setenv("DISPLAY", (":" + number).c_str(), 1);
  return PrivateDisplay(server);
}

PrivateDisplay::PrivateDisplay(PrivateDisplay&& other) noexcept : server_(std::exchange(other.server_, -1)) {}

PrivateDisplay& PrivateDisplay::operator=(PrivateDisplay&& other) noexcept {
  if (this != &other) {
    end_server(server_);
    server_ = std::exchange(other.server_, -1);
  }
  return *this;
}

PrivateDisplay::~PrivateDisplay() { end_server(server_); }

}  // namespace quorin::testing
