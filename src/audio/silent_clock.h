// Drives the mixer when no device does, so sounds still end and waits on them return: at wall-clock
// pace, or frame by frame in runs whose clock follows their frames.
#pragma once

#include "audio/mixer.h"

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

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

// Mixes into a discarded buffer on the caller's thread, a frame's share of the output rate at a time.
class FrameStepClock {
 public:
  static constexpr std::uint32_t FRAMES_PER_SECOND = 60;

  // At the mixer's output rate as it is now.
  FrameStepClock(std::shared_ptr<SharedMixer> mixer, std::uint16_t channels);

  // Mixes the next sixtieth of a second; the remainders are carried, so that 60 steps mix exactly
  // one second of output frames.
  void step();

 private:
  std::shared_ptr<SharedMixer> mixer_;
  std::uint32_t rate_;
  std::uint16_t channels_;
  std::vector<float> scratch_;
  std::uint64_t steps_ = 0;
  std::uint64_t mixed_ = 0;
};

}  // namespace quorin::audio
