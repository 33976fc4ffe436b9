// Mixing cost with every channel busy, decoding included, at the rate the output device opens, on
// tones and on music-like sounds; how much of it is the mixing itself, against decoding the same sounds
// alone; and what a loop restart costs, in place against building a decoder anew. Rates against real
// time are wall-clock rates: the audio thread must keep up with the clock, not with its own CPU time.
#include <benchmark/benchmark.h>

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <numbers>

#include "audio/audio_output.h"
#include "audio/channel_ops.h"
#include "audio/mixer.h"
#include "vorbis_writer/vorbis_writer.h"

namespace quorin::audio {
namespace {

using BenchClock = std::chrono::steady_clock;

constexpr std::size_t BLOCK_FRAMES = 2048;  // SDL's default block at 44.1 and 48 kHz

// The rate the engine's own output opens on this machine (its fallback when there is no device).
std::uint32_t device_rate() {
  static const std::uint32_t rate = [] {
    const auto output = start_audio();
    std::lock_guard lock(output->mixer().mutex);
    return output->mixer().mixer.output_rate;
  }();
  return rate;
}

double seconds_since(BenchClock::time_point start) {
  return std::chrono::duration<double>(BenchClock::now() - start).count();
}

enum class Content { Tones, Music };

const char* content_name(Content content) { return content == Content::Tones ? "tones" : "music"; }

// Noise-rich stereo standing in for music, which costs the decoder far more than a tone: coloured
// noise with a decaying burst every quarter second under a few drifting partials, the two sides
// partly independent. A fixed seed keeps the files the same from run to run.
std::vector<float> music_samples(std::uint32_t rate, double seconds, std::uint32_t seed) {
  const auto frames = static_cast<std::size_t>(seconds * rate);
  std::vector<float> out(frames * 2);
  std::uint32_t state = seed * 2654435761u + 1;
  const auto noise = [&state] {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(static_cast<std::int32_t>(state)) / 2147483648.0f;
  };
  float coloured[2] = {0.0f, 0.0f};
  const double base = 55.0 * (1 + seed % 5);
  for (std::size_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / rate;
    const double beat = std::fmod(t, 0.25);
    const auto burst = static_cast<float>(std::exp(-beat * 30.0));
    const float shared = noise();
    for (int side = 0; side < 2; ++side) {
      coloured[side] += 0.05f * (0.6f * shared + 0.4f * noise() - coloured[side]);
      double partials = 0.0;
      for (int k = 1; k <= 4; ++k) {
        partials += std::sin(2.0 * std::numbers::pi * base * k * (1.0 + 0.002 * std::sin(t + side)) * t) / (k + 1);
      }
      out[2 * i + side] = 0.12f * static_cast<float>(partials) + 0.5f * coloured[side] + 0.1f * burst * noise();
    }
  }
  return out;
}

// 17 sounds: tones mono and stereo, or music-like stereo at quality 5, at 22050, 44100 and 48000 Hz;
// channel 14 a short loop. Lengths differ so that loop restarts fall in different blocks.
const std::vector<SoundBytes>& busy_sounds(Content content = Content::Tones) {
  static const auto make = [](Content kind) {
    std::vector<SoundBytes> files(CHANNEL_COUNT);
    const std::uint32_t rates[] = {22050, 44100, 48000};
    for (std::uint64_t ch = 1; ch < CHANNEL_COUNT; ++ch) {
      const std::uint32_t rate = rates[ch % 3];
      const double seconds = ch == 14 ? 0.25 : 5.0 + 0.37 * static_cast<double>(ch);
      std::vector<std::uint8_t> bytes;
      if (kind == Content::Tones) {
        const vorbis_writer::ToneSpec spec{.rate = rate,
                                           .channels = ch % 2 == 0 ? 2 : 1,
                                           .seconds = seconds,
                                           .frequency = 110.0 * static_cast<double>(ch),
                                           .amplitude = 0.3};
        bytes = vorbis_writer::vorbis_tone(spec);
      } else {
        bytes =
            vorbis_writer::encode_vorbis(music_samples(rate, seconds, static_cast<std::uint32_t>(ch)), 2, rate, 0.5f);
      }
      files[ch] = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
    }
    return files;
  };
  static const std::vector<SoundBytes> tones = make(Content::Tones);
  if (content == Content::Tones) return tones;
  static const std::vector<SoundBytes> music = make(Content::Music);
  return music;
}

// Every channel plays and loops, so the load stays constant; a few fade.
void load_busy_mixer(SharedMixer& shared, Content content = Content::Tones) {
  set_output_rate(shared.mixer, device_rate());
  const auto& sounds = busy_sounds(content);
  for (std::uint64_t ch = 1; ch < CHANNEL_COUNT; ++ch) {
    load_sound(shared, ch, "bench.ogg", *sounds[ch]);
    if (ch % 4 == 1) fade_in_sound(shared, ch, 3);
    if (ch % 4 == 3) fade_out_sound(shared, ch, 6);
    play_sound(shared, ch, true);
  }
}

void mix_block(SharedMixer& shared, std::vector<float>& block) {
  std::lock_guard lock(shared.mutex);
  mix_output(shared.mixer, block, 2);
}

// Audio seconds per wall-clock second over the blocks timed.
double wall_realtime_x(const std::vector<double>& block_seconds) {
  double wall = 0.0;
  for (double seconds : block_seconds) wall += seconds;
  const double audio = static_cast<double>(BLOCK_FRAMES) / device_rate() * static_cast<double>(block_seconds.size());
  return wall > 0.0 ? audio / wall : 0.0;
}

// `worst_block_per_period` is the slowest block against the time the device takes to play it.
void BM_MixSeventeenChannels(benchmark::State& state) {
  const auto content = static_cast<Content>(state.range(0));
  state.SetLabel(content_name(content));
  SharedMixer shared;
  load_busy_mixer(shared, content);
  std::vector<float> block(BLOCK_FRAMES * 2);
  std::vector<double> block_seconds;
  block_seconds.reserve(1 << 16);
  for (auto _ : state) {
    const auto start = BenchClock::now();
    mix_block(shared, block);
    block_seconds.push_back(seconds_since(start));
    benchmark::DoNotOptimize(block.data());
  }
  const double period = static_cast<double>(BLOCK_FRAMES) / device_rate();
  state.counters["rate_hz"] = device_rate();
  state.counters["realtime_x"] = wall_realtime_x(block_seconds);
  // The worst block includes any preemption by the system; the 99th percentile shows the steady state.
  std::sort(block_seconds.begin(), block_seconds.end());
  state.counters["worst_block_us"] = block_seconds.back() * 1e6;
  state.counters["worst_block_per_period"] = block_seconds.back() / period;
  state.counters["p99_block_us"] = block_seconds[block_seconds.size() * 99 / 100] * 1e6;
}
BENCHMARK(BM_MixSeventeenChannels)
    ->Arg(static_cast<int>(Content::Tones))
    ->Arg(static_cast<int>(Content::Music))
    ->MinTime(3.0)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

// The same 17 sounds decoded alone, block for block beside the mixer, so that both see the same
// machine load. `mixing_per_decoding` is (mix with decoding - decoding alone) / decoding alone.
void BM_MixingAgainstDecoding(benchmark::State& state) {
  SharedMixer shared;
  load_busy_mixer(shared);
  const auto& sounds = busy_sounds();
  std::vector<std::unique_ptr<PacketSource>> sources(CHANNEL_COUNT);
  std::vector<double> owed(CHANNEL_COUNT, 0.0);  // source frames still to decode to keep pace
  for (std::uint64_t ch = 1; ch < CHANNEL_COUNT; ++ch) sources[ch] = open_vorbis_source(sounds[ch]);
  std::vector<float> samples;
  samples.reserve(1 << 16);
  std::vector<float> block(BLOCK_FRAMES * 2);
  double decode_seconds = 0.0;
  double mix_seconds = 0.0;
  for (auto _ : state) {
    auto start = BenchClock::now();
    for (std::uint64_t ch = 1; ch < CHANNEL_COUNT; ++ch) {
      PacketSource& source = *sources[ch];
      owed[ch] += static_cast<double>(BLOCK_FRAMES) * source.rate() / device_rate();
      while (owed[ch] > 0.0) {
        samples.clear();
        if (!source.decode_packet(samples)) {
          source.rewind();
          continue;
        }
        owed[ch] -= static_cast<double>(samples.size() / source.channels());
      }
    }
    decode_seconds += seconds_since(start);
    start = BenchClock::now();
    mix_block(shared, block);
    mix_seconds += seconds_since(start);
    benchmark::DoNotOptimize(block.data());
  }
  const double audio_seconds = static_cast<double>(BLOCK_FRAMES) / device_rate() * state.iterations();
  state.counters["decode_realtime_x"] = audio_seconds / decode_seconds;
  state.counters["mix_realtime_x"] = audio_seconds / mix_seconds;
  state.counters["mixing_per_decoding"] = (mix_seconds - decode_seconds) / decode_seconds;
}
BENCHMARK(BM_MixingAgainstDecoding)->MinTime(3.0)->Unit(benchmark::kMicrosecond);

// Decoding bounds the mixer, so the engine's own decoding is set against libvorbis's file reader
// (ov_read_float, unseekable, from memory) on the same sounds, whole sound by whole sound, side by
// side. "speed_vs_vorbisfile" is the engine's speed as a fraction of the reader's (1.0: as fast).
struct MemoryFile {
  const std::vector<std::uint8_t>* bytes;
  std::size_t offset = 0;
};

std::size_t read_memory(void* into, std::size_t size, std::size_t count, void* from) {
  auto* file = static_cast<MemoryFile*>(from);
  const std::size_t n = std::min(size * count, file->bytes->size() - file->offset);
  std::memcpy(into, file->bytes->data() + file->offset, n);
  file->offset += n;
  return size == 0 ? 0 : n / size;
}

std::int64_t decode_with_vorbisfile(const std::vector<std::uint8_t>& bytes) {
  MemoryFile file{&bytes};
  OggVorbis_File vf;
  if (ov_open_callbacks(&file, &vf, nullptr, 0, {read_memory, nullptr, nullptr, nullptr}) != 0) return 0;
  std::int64_t frames = 0;
  float** pcm = nullptr;
  int section = 0;
  for (long n; (n = ov_read_float(&vf, &pcm, 4096, &section)) > 0;) frames += n;
  ov_clear(&vf);
  return frames;
}

std::int64_t decode_with_engine(const SoundBytes& bytes, std::vector<float>& samples) {
  const auto source = open_vorbis_source(bytes);
  std::int64_t frames = 0;
  for (samples.clear(); source && source->decode_packet(samples); samples.clear()) {
    frames += static_cast<std::int64_t>(samples.size() / source->channels());
  }
  return frames;
}

void BM_DecodingAgainstVorbisfile(benchmark::State& state) {
  const auto content = static_cast<Content>(state.range(0));
  state.SetLabel(content_name(content));
  const auto& sounds = busy_sounds(content);
  std::vector<float> samples;
  samples.reserve(1 << 16);
  double engine_seconds = 0.0;
  double vorbisfile_seconds = 0.0;
  for (auto _ : state) {
    for (std::uint64_t ch = 1; ch < CHANNEL_COUNT; ++ch) {
      auto start = BenchClock::now();
      benchmark::DoNotOptimize(decode_with_engine(sounds[ch], samples));
      engine_seconds += seconds_since(start);
      start = BenchClock::now();
      benchmark::DoNotOptimize(decode_with_vorbisfile(*sounds[ch]));
      vorbisfile_seconds += seconds_since(start);
    }
  }
  state.counters["speed_vs_vorbisfile"] = vorbisfile_seconds / engine_seconds;
}
BENCHMARK(BM_DecodingAgainstVorbisfile)
    ->Arg(static_cast<int>(Content::Tones))
    ->Arg(static_cast<int>(Content::Music))
    ->Unit(benchmark::kMillisecond);

// A loop restart on the audio thread: the source goes back to its first page and decodes its first
// packet again.
void BM_LoopRestartInPlace(benchmark::State& state) {
  auto decoder = build_decoder(busy_sounds()[14]);
  for (auto _ : state) {
    decoder->reader->rewind();
    decoder->samples.clear();
    decoder->read_index = 0;
    refill(*decoder);
    benchmark::DoNotOptimize(decoder->samples.data());
  }
}
BENCHMARK(BM_LoopRestartInPlace)->Unit(benchmark::kMicrosecond);

// The same restart by building the decoder anew, headers and set-up included, as `rewind_sound` does
// off the audio thread.
void BM_LoopRestartNewDecoder(benchmark::State& state) {
  const SoundBytes file = busy_sounds()[14];
  for (auto _ : state) {
    auto decoder = build_decoder(file);
    refill(*decoder);
    benchmark::DoNotOptimize(decoder);
  }
}
BENCHMARK(BM_LoopRestartNewDecoder)->Unit(benchmark::kMicrosecond);

// One 44-sample loop alone: it restarts every millisecond of sound.
void BM_MixShortLoop(benchmark::State& state) {
  SharedMixer shared;
  set_output_rate(shared.mixer, device_rate());
  load_sound(shared, 14, "loop.ogg",
             vorbis_writer::vorbis_tone({.rate = 44100, .channels = 1, .seconds = 44.0 / 44100.0}));
  play_sound(shared, 14, true);
  std::vector<float> block(BLOCK_FRAMES * 2);
  std::vector<double> block_seconds;
  block_seconds.reserve(1 << 16);
  for (auto _ : state) {
    const auto start = BenchClock::now();
    mix_block(shared, block);
    block_seconds.push_back(seconds_since(start));
    benchmark::DoNotOptimize(block.data());
  }
  state.counters["realtime_x"] = wall_realtime_x(block_seconds);
}
BENCHMARK(BM_MixShortLoop)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quorin::audio
