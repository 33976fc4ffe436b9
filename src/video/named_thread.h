// A joinable thread with a name and a chosen stack size (std::thread offers neither).
#pragma once

#include <pthread.h>

#include <cstddef>
#include <functional>
#include <string>

#include "base/error.h"

namespace quorin::video {

class NamedThread {
 public:
  NamedThread() = default;
  NamedThread(NamedThread&& other) noexcept;
  NamedThread& operator=(NamedThread&& other) noexcept;
  NamedThread(const NamedThread&) = delete;
  NamedThread& operator=(const NamedThread&) = delete;
  // Joins: the body must be able to finish once its owner has told it to stop.
  ~NamedThread();

  // `name` is cut to the 15 bytes the system keeps. The error is the system's reason.
  static Result<NamedThread> start(std::string name, std::size_t stack_bytes, std::function<void()> body);

  bool joinable() const { return running_; }
  void join();

 private:
  pthread_t handle_{};
  bool running_ = false;
};

}  // namespace quorin::video
