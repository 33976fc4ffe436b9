/*
 * Runs a function on a pthread, passing its name and body in a heap-allocated Launch that the new
 * thread frees. The running flag marks the one object that must join the handle. Moves hand it
 * over and join() clears it, so no thread is joined twice.
 */
#include "video/named_thread.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <utility>

namespace quorin::video {

namespace {

struct Launch {
  std::string name;
  std::function<void()> body;
};

void* run_launch(void* arg) {
  std::unique_ptr<Launch> launch(static_cast<Launch*>(arg));
  pthread_setname_np(pthread_self(), launch->name.c_str());
  launch->body();
  return nullptr;
}

}  // namespace

NamedThread::NamedThread(NamedThread&& other) noexcept
    : handle_(other.handle_), running_(std::exchange(other.running_, false)) {}

NamedThread& NamedThread::operator=(NamedThread&& other) noexcept {
  if (this != &other) {
    // The thread held so far must end first, or overwriting its handle would leave it unjoined.
    join();
    handle_ = other.handle_;
    running_ = std::exchange(other.running_, false);
  }
  return *this;
}

NamedThread::~NamedThread() { join(); }

void NamedThread::join() {
  if (!running_) return;
  pthread_join(handle_, nullptr);
  running_ = false;
}

Result<NamedThread> NamedThread::start(std::string name, std::size_t stack_bytes, std::function<void()> body) {
  if (name.size() > 15) name.resize(15);
  pthread_attr_t attr;
  if (int err = pthread_attr_init(&attr); err != 0) return Error::from_errno("thread attributes", err);
  // A refused stack size is kept in err, so the attributes are destroyed before either failure
  // returns.
  int err = pthread_attr_setstacksize(&attr, stack_bytes);
  auto launch = std::make_unique<Launch>(Launch{std::move(name), std::move(body)});
  NamedThread thread;
  if (err == 0) err = pthread_create(&thread.handle_, &attr, run_launch, launch.get());
  pthread_attr_destroy(&attr);
  if (err != 0) return Error::from_errno("start thread", err);
  launch.release();  // the thread owns it now
  thread.running_ = true;
  return thread;
}

}  // namespace quorin::video
