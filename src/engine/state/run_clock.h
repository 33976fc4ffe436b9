// The one clock the game reads: timers, waits, subtitle cues, captions, fades, face effects, films
// and the autosave rule. Runs that replay input or take pictures move it by a sixtieth of a second
// at each frame, so that what they show and hear depends on frame numbers and never on the
// machine's load; interactive play reads the real clock.
#pragma once

#include "launch/launch_options.h"

#include <chrono>
#include <cstdint>

namespace quorin {

using Clock = std::chrono::steady_clock;

enum class ClockPace { Real, Frames };

// The one decision: automated runs follow their frames.
ClockPace clock_pace_for(const LaunchOptions& options);

class RunClock {
 public:
  // A sixtieth of a second, rounded up so that n frames never come short of n/60 seconds: a wait
  // or a film frame due after whole frames is reached in that frame and not one later.
  static constexpr Clock::duration FRAME = std::chrono::nanoseconds(16'666'667);

  explicit RunClock(ClockPace pace = ClockPace::Real) : pace_(pace) {}

  bool follows_frames() const { return pace_ == ClockPace::Frames; }
  Clock::time_point now() const;
  // Seconds since 1970 for the hotspot outlines' pulse; a frame-stepped clock counts its frames
  // from 1970, so every such run pulses alike.
  double calendar_seconds() const;
  // A frame begins: a frame-stepped clock moves on by FRAME; the real one has nothing to do.
  void step_frame();

  // Tests drive time by hand: the clock reads `source` from now on, whatever its pace.
  void read_from(Clock::time_point (*source)()) { source_ = source; }

 private:
  ClockPace pace_;
  uint64_t frames_ = 0;
  Clock::time_point (*source_)() = nullptr;
};

}  // namespace quorin
