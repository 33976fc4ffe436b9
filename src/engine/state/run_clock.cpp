/*
 * Gives the game its time, either from the system or computed from a count of frames, as the pace
 * set at construction decides. In the counted mode time stands still between calls to step_frame.
 */
#include "engine/state/run_clock.h"

namespace quorin {

ClockPace clock_pace_for(const LaunchOptions& options) {
  return options.fixed_frame_step() ? ClockPace::Frames : ClockPace::Real;
}

Clock::time_point RunClock::now() const {
  // A source set by hand wins over the pace here, but calendar_seconds does not consult it.
  if (source_ != nullptr) return source_();
  // Sixty frames give 1.00000002 seconds after the epoch, just past the whole second.
  if (follows_frames()) return Clock::time_point{} + static_cast<Clock::rep>(frames_) * FRAME;
  return Clock::now();
}

double RunClock::calendar_seconds() const {
  if (follows_frames()) {
    return std::chrono::duration<double>(static_cast<Clock::rep>(frames_) * FRAME).count();
  }
  return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

void RunClock::step_frame() {
  if (follows_frames()) ++frames_;
}

}  // namespace quorin
