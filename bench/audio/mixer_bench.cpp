// Mixing cost with every channel busy, decoding included, at the rate the output device opens; how
// much of it is the mixing itself, against decoding the same sounds alone; and what a loop restart
// costs, in place against building a decoder anew.
#include <benchmark/benchmark.h>

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <chrono>
#include <cstring>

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

// 17 sounds: mono and stereo at 22050, 44100 and 48000 Hz; channel 14 a short loop. Lengths differ so
// that loop restarts fall in different blocks.
const std::vector<SoundBytes>& busy_sounds() {
  static const std::vector<SoundBytes> sounds = [] {
    std::vector<SoundBytes> files(CHANNEL_COUNT);
    const std::uint32_t rates[] = {22050, 44100, 48000};
    for (std::uint64_t ch = 1; ch < CHANNEL_COUNT; ++ch) {
      const vorbis_writer::ToneSpec spec{.rate = rates[ch % 3],
                                         .channels = ch % 2 == 0 ? 2 : 1,
                                         .seconds = ch == 14 ? 0.25 : 5.0 + 0.37 * static_cast<double>(ch),
                                         .frequency = 110.0 * static_cast<double>(ch),
                                         .amplitude = 0.3};
      files[ch] = std::make_shared<const std::vector<std::uint8_t>>(vorbis_writer::vorbis_tone(spec));
    }
    return files;
  }();
  return sounds;
}

// Every channel plays and loops, so the load stays constant; a few fade.
void load_busy_mixer(SharedMixer& shared) {
  set_output_rate(shared.mixer, device_rate());
  const auto& sounds = busy_sounds();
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

void BM_MixSeventeenChannels(benchmark::State& state) {
  SharedMixer shared;
  load_busy_mixer(shared);
  std::vector<float> block(BLOCK_FRAMES * 2);
  std::vector<double> block_seconds;
  block_seconds.reserve(1 << 16);
  for (auto _ : state) {
    const auto start = BenchClock::now();
    mix_block(shared, block);
    block_seconds.push_back(seconds_since(start));
    benchmark::DoNotOptimize(block.data());
  }
  const double audio_seconds = static_cast<double>(BLOCK_FRAMES) / device_rate();
  state.counters["rate_hz"] = device_rate();
  state.counters["realtime_x"] = benchmark::Counter(audio_seconds, benchmark::Counter::kIsIterationInvariantRate);
  // The worst block includes any preemption by the system; the 99th percentile shows the steady state.
  std::sort(block_seconds.begin(), block_seconds.end());
  state.counters["worst_block_us"] = block_seconds.back() * 1e6;
  state.counters["p99_block_us"] = block_seconds[block_seconds.size() * 99 / 100] * 1e6;
}
BENCHMARK(BM_MixSeventeenChannels)->MinTime(3.0)->Unit(benchmark::kMicrosecond);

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
  const auto& sounds = busy_sounds();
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
BENCHMARK(BM_DecodingAgainstVorbisfile)->Unit(benchmark::kMillisecond);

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
  for (auto _ : state) {
    mix_block(shared, block);
    benchmark::DoNotOptimize(block.data());
  }
  const double audio_seconds = static_cast<double>(BLOCK_FRAMES) / device_rate();
  state.counters["realtime_x"] = benchmark::Counter(audio_seconds, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_MixShortLoop)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quorin::audio
