// Mixing cost with every channel busy, decoding included, as a real-time factor; and the longest
// single block, which bounds how long a channel operation can wait for the lock.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "audio/channel_ops.h"
#include "audio/mixer.h"
#include "vorbis_writer/vorbis_writer.h"

namespace quorin::audio {
namespace {

constexpr std::uint32_t OUTPUT_RATE = 48000;
constexpr std::size_t BLOCK_FRAMES = 2048;  // SDL's default block at 48 kHz

// 17 channels: mono and stereo at 22050, 44100 and 48000 Hz, a few fading, channel 14 a short loop.
// Lengths differ so that loop restarts (BM_LoopRestartDecoderBuild each) fall in different blocks.
void load_busy_mixer(SharedMixer& shared) {
  set_output_rate(shared.mixer, OUTPUT_RATE);
  const std::uint32_t rates[] = {22050, 44100, 48000};
  for (std::uint64_t ch = 1; ch < CHANNEL_COUNT; ++ch) {
    const bool short_loop = ch == 14;
    const vorbis_writer::ToneSpec spec{.rate = rates[ch % 3],
                                       .channels = ch % 2 == 0 ? 2 : 1,
                                       .seconds = short_loop ? 0.25 : 5.0 + 0.37 * static_cast<double>(ch),
                                       .frequency = 110.0 * static_cast<double>(ch),
                                       .amplitude = 0.3};
    load_sound(shared, ch, "bench.ogg", vorbis_writer::vorbis_tone(spec));
    if (ch % 4 == 1) fade_in_sound(shared, ch, 3);
    if (ch % 4 == 3) fade_out_sound(shared, ch, 6);
    play_sound(shared, ch, true);  // every stream loops so the load stays constant
  }
}

void BM_MixSeventeenChannels(benchmark::State& state) {
  SharedMixer shared;
  load_busy_mixer(shared);
  std::vector<float> block(BLOCK_FRAMES * 2);
  std::vector<double> block_seconds;
  block_seconds.reserve(1 << 16);
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    {
      std::lock_guard lock(shared.mutex);
      mix_output(shared.mixer, block, 2);
    }
    block_seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    benchmark::DoNotOptimize(block.data());
  }
  const double audio_seconds = static_cast<double>(BLOCK_FRAMES) / OUTPUT_RATE;
  state.counters["realtime_x"] = benchmark::Counter(audio_seconds, benchmark::Counter::kIsIterationInvariantRate);
  // The worst block includes the first, whose channels all decode their first packets at once, and
  // any preemption by the system; the 99th percentile shows the steady state.
  std::sort(block_seconds.begin(), block_seconds.end());
  state.counters["worst_block_us"] = block_seconds.back() * 1e6;
  state.counters["p99_block_us"] = block_seconds[block_seconds.size() * 99 / 100] * 1e6;
}
BENCHMARK(BM_MixSeventeenChannels)->MinTime(3.0)->Unit(benchmark::kMicrosecond);

// A loop restart rebuilds the decoder under the lock: the header parse, and with the first packet the
// decoder's set-up.
void BM_LoopRestartDecoderBuild(benchmark::State& state) {
  const auto file = std::make_shared<const std::vector<std::uint8_t>>(
      vorbis_writer::vorbis_tone({.rate = 44100, .channels = 2, .seconds = 0.25}));
  for (auto _ : state) {
    auto decoder = build_decoder(file);
    refill(*decoder);
    benchmark::DoNotOptimize(decoder);
  }
}
BENCHMARK(BM_LoopRestartDecoderBuild)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quorin::audio
