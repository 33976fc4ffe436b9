// The mixer's connection to the system's default sound device through SDL2 audio.
#pragma once

#include "audio/mixer.h"
#include "audio/output_callbacks.h"
#include "audio/sample_format.h"
#include "audio/silent_clock.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace quorin::audio {

// How the run's own clock moves: with real time, or by a sixtieth of a second at each frame.
enum class OutputPace { RealTime, Frames };

class AudioOutput {
 public:
  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;
  // Closes the device first, which joins SDL's audio thread, before the mixer can go.
  ~AudioOutput();

  SharedMixer& mixer() { return *mixer_; }
  const std::shared_ptr<SharedMixer>& mixer_handle() const { return mixer_; }

  bool has_stream() const { return device_ != 0; }
  std::uint32_t device_id() const { return device_; }
  // The opened stream's layout; nothing while audio is disabled.
  std::optional<StreamKind> stream_kind() const { return stream_kind_; }
  std::uint16_t device_channels() const { return callback_ ? callback_->device_channels : 0; }
  // True when the mixer's time follows the run's frames (see start_audio).
  bool follows_frames() const { return frame_clock_ != nullptr; }

  // A frame of the run begins: with follows_frames, a sixtieth of a second is mixed; else nothing.
  void step_frame();

 private:
  friend std::unique_ptr<AudioOutput> start_audio(OutputPace pace);
  AudioOutput();

  struct AudioSubsystem;

  std::shared_ptr<SharedMixer> mixer_;
  std::unique_ptr<AudioSubsystem> subsystem_;
  std::unique_ptr<CallbackState> callback_;
  std::uint32_t device_ = 0;
  std::optional<StreamKind> stream_kind_;
  std::unique_ptr<SilentClock> silent_clock_;
  std::unique_ptr<FrameStepClock> frame_clock_;
};

// Opens the default device and starts playback. Never fails: a problem is logged once as
// "audio disabled: {}" and the mixer then runs on a silent clock at its nominal rate.
// With OutputPace::Frames, where the sound goes nowhere (no device, or SDL's dummy driver, which
// would pull at real-time pace) the mixer is driven by step_frame instead, so that sounds end after
// the same number of frames however loaded the machine; a real device (SDL's disk driver included)
// keeps its own pace.
std::unique_ptr<AudioOutput> start_audio(OutputPace pace = OutputPace::RealTime);

// For the window shell's SDL_AUDIODEVICEREMOVED event: logs "audio stream error: device removed" when
// it names this output's device. The stream is kept; SDL goes on calling a lost device's callback at
// the device's pace, so sounds still end.
void on_audio_device_removed(const AudioOutput& output, std::uint32_t device_id, bool is_capture);

}  // namespace quorin::audio
