#include "audio/silent_clock.h"

#include <algorithm>
#include <chrono>
#include <vector>

namespace quorin::audio {
namespace {

constexpr auto PERIOD = std::chrono::milliseconds(10);
// Frames per lock: a late wake-up catches up in blocks no longer than a device's would be.
constexpr std::uint64_t BLOCK_FRAMES = 1024;
constexpr std::uint16_t CLOCK_CHANNELS = 2;

}  // namespace

SilentClock::SilentClock(std::shared_ptr<SharedMixer> mixer)
    : mixer_(std::move(mixer)), thread_([this](std::stop_token stop) { run(stop); }) {}

SilentClock::~SilentClock() {
  thread_.request_stop();
  wake_.notify_all();
}

void SilentClock::run(std::stop_token stop) {
  using Clock = std::chrono::steady_clock;
  std::uint32_t rate;
  {
    std::lock_guard lock(mixer_->mutex);
    rate = mixer_->mixer.output_rate;
  }
  std::vector<float> scratch(BLOCK_FRAMES * CLOCK_CHANNELS);
  const auto start = Clock::now();
  std::uint64_t mixed = 0;
  while (!stop.stop_requested()) {
    {
      std::unique_lock lock(wait_mutex_);
      wake_.wait_for(lock, stop, PERIOD, [] { return false; });
    }
    const auto elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    const auto due = static_cast<std::uint64_t>(elapsed * rate);
    while (mixed < due && !stop.stop_requested()) {
      const std::uint64_t frames = std::min(due - mixed, BLOCK_FRAMES);
      std::lock_guard lock(mixer_->mutex);
      mix_output(mixer_->mixer, std::span(scratch).first(frames * CLOCK_CHANNELS), CLOCK_CHANNELS);
      mixed += frames;
    }
  }
}

}  // namespace quorin::audio
