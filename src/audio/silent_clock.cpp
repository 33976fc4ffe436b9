/*
 * Runs the mixer with no listener, advancing it by the gap between the frames due in total and the
 * frames already mixed, so rounding never adds up. SilentClock derives the total from elapsed time
 * on its own thread, FrameStepClock from the number of steps on the caller's. Both pass the gap to
 * mix_silently, which takes the shared mutex block by block so that other users of the mixer get
 * in between.
 */
#include "audio/silent_clock.h"

#include <algorithm>
#include <chrono>

namespace quorin::audio {
namespace {

constexpr auto PERIOD = std::chrono::milliseconds(10);
// Frames per lock: a late wake-up catches up in blocks no longer than a device's would be.
constexpr std::uint64_t BLOCK_FRAMES = 1024;
constexpr std::uint16_t CLOCK_CHANNELS = 2;

// Mixes `frames` output frames of `channels` samples into `scratch` and drops them, one lock a block.
void mix_silently(SharedMixer& shared, std::vector<float>& scratch, std::uint16_t channels, std::uint64_t frames) {
  // A full block is reserved even for a short request, so every pass below fits.
  scratch.resize(BLOCK_FRAMES * channels);
  while (frames > 0) {
    const std::uint64_t block = std::min(frames, BLOCK_FRAMES);
    std::lock_guard lock(shared.mutex);
    mix_output(shared.mixer, std::span(scratch).first(block * channels), channels);
    frames -= block;
  }
}

std::uint32_t output_rate(SharedMixer& shared) {
  std::lock_guard lock(shared.mutex);
  return shared.mixer.output_rate;
}

}  // namespace

SilentClock::SilentClock(std::shared_ptr<SharedMixer> mixer)
    : mixer_(std::move(mixer)), thread_([this](std::stop_token stop) { run(stop); }) {}

SilentClock::~SilentClock() {
  thread_.request_stop();
  wake_.notify_all();
}

void SilentClock::run(std::stop_token stop) {
  using Clock = std::chrono::steady_clock;
  const std::uint32_t rate = output_rate(*mixer_);
  std::vector<float> scratch(BLOCK_FRAMES * CLOCK_CHANNELS);
  const auto start = Clock::now();
  std::uint64_t mixed = 0;
  while (!stop.stop_requested()) {
    {
      std::unique_lock lock(wait_mutex_);
      // The predicate is constantly false, so a spurious wake-up waits on; only the timeout or a
      // stop request ends the wait.
      wake_.wait_for(lock, stop, PERIOD, [] { return false; });
    }
    const auto elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    const auto due = static_cast<std::uint64_t>(elapsed * rate);
    // Checking for a stop between blocks keeps a long backlog from holding up the destructor's
    // join.
    while (mixed < due && !stop.stop_requested()) {
      const std::uint64_t frames = std::min(due - mixed, BLOCK_FRAMES);
      mix_silently(*mixer_, scratch, CLOCK_CHANNELS, frames);
      mixed += frames;
    }
  }
}

FrameStepClock::FrameStepClock(std::shared_ptr<SharedMixer> mixer, std::uint16_t channels)
    : mixer_(std::move(mixer)), rate_(output_rate(*mixer_)), channels_(std::max<std::uint16_t>(channels, 1)) {}

void FrameStepClock::step() {
  ++steps_;
  // Multiplying before dividing keeps the remainder: at 11025 Hz the totals run 183, 367, 551,
  // 735, so the steps mix 183, 184, 184 and 184 frames.
  const std::uint64_t due = steps_ * rate_ / FRAMES_PER_SECOND;
  mix_silently(*mixer_, scratch_, channels_, due - mixed_);
  mixed_ = due;
}

}  // namespace quorin::audio
