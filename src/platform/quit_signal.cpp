#include "platform/quit_signal.h"

#include <atomic>
#include <csignal>

namespace quorin {
namespace {

// Static by necessity: a signal handler reaches nothing else. Lock-free, so safe inside it.
std::atomic<uint64_t> signals_counted{0};
static_assert(std::atomic<uint64_t>::is_always_lock_free);

// The handlers found in place, each written only while the counting handler is not installed for
// its signal, so the handler never reads one half-written.
struct sigaction previous_term {};
struct sigaction previous_int {};

void count_and_hand_on(int signal_number, siginfo_t* info, void* context) {
  signals_counted.fetch_add(1, std::memory_order_relaxed);
  const struct sigaction& previous = signal_number == SIGTERM ? previous_term : previous_int;
  if ((previous.sa_flags & SA_SIGINFO) != 0) {
    if (previous.sa_sigaction != nullptr) previous.sa_sigaction(signal_number, info, context);
  } else if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN && previous.sa_handler != nullptr) {
    // SDL's handler puts itself back in place: later signals go to it alone, which is enough, as
    // the first one is counted.
    previous.sa_handler(signal_number);
  }
}

bool is_counting(const struct sigaction& action) {
  return (action.sa_flags & SA_SIGINFO) != 0 && action.sa_sigaction == count_and_hand_on;
}

bool is_function(const struct sigaction& action) {
  if ((action.sa_flags & SA_SIGINFO) != 0) return action.sa_sigaction != nullptr;
  return action.sa_handler != SIG_DFL && action.sa_handler != SIG_IGN && action.sa_handler != nullptr;
}

void put_in_front(int signal_number, struct sigaction& previous) {
  struct sigaction current {};
  if (sigaction(signal_number, nullptr, &current) != 0) return;
  if (is_counting(current) || !is_function(current)) return;
  previous = current;
  struct sigaction counting {};
  counting.sa_sigaction = count_and_hand_on;
  counting.sa_flags = SA_SIGINFO | SA_RESTART;
  sigemptyset(&counting.sa_mask);
  sigaction(signal_number, &counting, nullptr);
}

}  // namespace

void count_quit_signals() {
  put_in_front(SIGTERM, previous_term);
  put_in_front(SIGINT, previous_int);
}

uint64_t quit_signals_counted() { return signals_counted.load(std::memory_order_relaxed); }

}  // namespace quorin
