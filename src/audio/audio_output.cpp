/*
 * Connects the shared mixer to SDL's default playback device, or to a substitute clock when there
 * is none. start_audio brings up SDL audio, sets the mixer's rate from the device's configuration,
 * prepares the callback's state, opens the device and only then unpauses it. If a step fails, the
 * output is still returned, with a silent or a frame-stepped clock in the device's place. SDL's
 * audio thread uses the callback state and the mixer, so the mixer is touched under its mutex and
 * both must outlive the open device.
 */
#include "audio/audio_output.h"

#include "base/log.h"

#include <SDL.h>

#include <string>
#include <string_view>

namespace quorin::audio {
namespace {

using log::Target;

// When SDL cannot tell the default configuration (its ALSA, disk and dummy drivers among others).
constexpr int FALLBACK_RATE = 44100;
constexpr int FALLBACK_CHANNELS = 2;

// Asks for the default device's format, then for that of the first listed device, and fills what
// is still unknown from the fallbacks, so frequency, channels and format are never zero.
SDL_AudioSpec default_configuration() {
  SDL_AudioSpec spec{};
  char* name = nullptr;
  if (SDL_GetDefaultAudioInfo(&name, &spec, 0) == 0) {
    SDL_free(name);
  } else if (SDL_GetNumAudioDevices(0) <= 0 || SDL_GetAudioDeviceSpec(0, 0, &spec) != 0) {
    // Drops whatever a failed query may have left in the fields.
    spec = SDL_AudioSpec{};
  }
  if (spec.freq <= 0) spec.freq = FALLBACK_RATE;
  if (spec.channels == 0) spec.channels = FALLBACK_CHANNELS;
  if (spec.format == 0) spec.format = AUDIO_F32SYS;
  return spec;
}

}  // namespace

// Holds one reference on SDL's audio subsystem. It gives back only what it obtained, so a failed
// start is not matched by a quit.
struct AudioOutput::AudioSubsystem {
  AudioSubsystem() : ready(SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {}
  AudioSubsystem(const AudioSubsystem&) = delete;
  AudioSubsystem& operator=(const AudioSubsystem&) = delete;
  ~AudioSubsystem() {
    if (ready) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  bool ready;
};

AudioOutput::AudioOutput() : mixer_(std::make_shared<SharedMixer>()) {}

AudioOutput::~AudioOutput() {
  // The members go after this body, so the callback state, SDL's subsystem and the mixer handle
  // are all still there while the device closes.
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  silent_clock_.reset();
}

void AudioOutput::step_frame() {
  if (frame_clock_) frame_clock_->step();
}

std::unique_ptr<AudioOutput> start_audio(OutputPace pace) {
  std::unique_ptr<AudioOutput> output(new AudioOutput());
  const bool frames = pace == OutputPace::Frames;
  // Moves `output` out, so each caller must return the result at once and not touch `output`
  // again.
  const auto disable = [&output, frames](const std::string& reason) {
    log::warn(Target::Audio, "audio disabled: {}", reason);
    if (frames) {
      output->frame_clock_ = std::make_unique<FrameStepClock>(output->mixer_, FALLBACK_CHANNELS);
      log::debug(Target::Audio, "the mixer follows the frames");
    } else {
      output->silent_clock_ = std::make_unique<SilentClock>(output->mixer_);
    }
    return std::move(output);
  };

  output->subsystem_ = std::make_unique<AudioOutput::AudioSubsystem>();
  if (!output->subsystem_->ready) {
    log::debug(Target::Audio, "SDL audio: {}", SDL_GetError());
    return disable("no output device");
  }
  const char* driver = SDL_GetCurrentAudioDriver();
  log::debug(Target::Audio, "SDL audio driver {}", driver != nullptr ? driver : "(none)");

  const SDL_AudioSpec config = default_configuration();
  {
    // Set before any device or clock runs, so nothing is mixed at another rate first.
    std::lock_guard lock(output->mixer_->mutex);
    set_output_rate(output->mixer_->mixer, static_cast<std::uint32_t>(config.freq));
  }

  const StreamKind kind = choose_stream(config.format);
  if (const auto exact = stream_for_format(config.format); std::holds_alternative<UnsupportedFormat>(exact)) {
    log::debug(Target::Audio, "{}: opening a float stream",
               unsupported_format_error(std::get<UnsupportedFormat>(exact)));
  }
  // Held by pointer because SDL keeps the raw address as userdata; the address stays the same when
  // `output` is moved.
  output->callback_ = std::make_unique<CallbackState>();
  output->callback_->mixer = output->mixer_;
  output->callback_->device_channels = config.channels;

  SDL_AudioSpec want{};
  want.freq = config.freq;
  want.channels = config.channels;
  want.samples = 0;  // SDL's default buffer size
  want.format = kind == StreamKind::F32 ? AUDIO_F32SYS : AUDIO_S16SYS;
  want.callback = kind == StreamKind::F32 ? mix_f32_callback : mix_i16_callback;
  want.userdata = output->callback_.get();
  SDL_AudioSpec have{};
  // No allowed changes: SDL converts to the real device, so the callback always sees this format.
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device == 0) {
    // Copied now, since the SDL call below may replace the error text.
    const std::string reason = SDL_GetError();
    // With the state gone, device_channels() reports 0, in keeping with has_stream() being false.
    output->callback_.reset();
    return disable(SDL_GetNumAudioDevices(0) == 0 ? "no output device" : reason);
  }
  output->device_ = device;
  output->stream_kind_ = kind;
  log::debug(Target::Audio, "audio output: {} Hz, {} channels, {}", config.freq, config.channels,
             kind == StreamKind::F32 ? "f32" : "i16");
  if (frames && driver != nullptr && std::string_view(driver) == "dummy") {
    // The device stays paused, so its thread never calls the mixer.
    output->frame_clock_ = std::make_unique<FrameStepClock>(output->mixer_, config.channels);
    log::debug(Target::Audio, "the mixer follows the frames");
  } else {
    // SDL opens devices paused; the callback starts running from here.
    SDL_PauseAudioDevice(device, 0);
  }
  return output;
}

void on_audio_device_removed(const AudioOutput& output, std::uint32_t device_id, bool is_capture) {
  // Device ids of capture and playback events are told apart by is_capture. Without a stream the
  // own id is 0, which names no device.
  if (is_capture || !output.has_stream() || device_id != output.device_id()) return;
  log::error(Target::Audio, "audio stream error: {}", "device removed");
}

}  // namespace quorin::audio
