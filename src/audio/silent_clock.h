// Drives the mixer at wall-clock pace when no device does, so sounds still end and waits on them return.
#pragma once

#include "audio/mixer.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace quorin::audio {

class SilentClock {
 public:
  // Mixes at the mixer's output rate into a discarded buffer, from now until destruction.
  explicit SilentClock(std::shared_ptr<SharedMixer> mixer);
  SilentClock(const SilentClock&) = delete;
  SilentClock& operator=(const SilentClock&) = delete;
  ~SilentClock();  // stops and joins the thread

 private:
  void run(std::stop_token stop);

  std::shared_ptr<SharedMixer> mixer_;
  std::mutex wait_mutex_;
  std::condition_variable_any wake_;
  std::jthread thread_;  // last, so it starts after and stops before everything it uses
};

}  // namespace quorin::audio
