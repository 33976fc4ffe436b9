// The sample game driven by a script, small and on the clock that follows its frames.
#pragma once

#include "support/process.h"

#include <string>
#include <vector>

namespace quorin::testing {

// Runs the sample at 320 x 240 with `exec`. An input item no run reaches puts it on the clock that
// follows its frames, so timers, waits, films and voices last the same number of frames however
// loaded the machine is.
inline ProcessResult run_sample_on_frames(const std::string& exec, const ProcessOptions& options) {
  return run_process({quorin_run_path(), "--game", SAMPLE_GAME_DIR, "--windowed", "320x240", "--input",
                      "1000000:move:512,384", "--exec", exec},
                     options);
}

}  // namespace quorin::testing
