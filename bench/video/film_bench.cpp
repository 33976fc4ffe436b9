// A 1024 x 640 film at 25 fps through decoding and colour conversion, on one core. Each benchmark
// reports `x_stream_rate`, the frames handled per second over the film's 25: the video thread keeps
// up while it stays above 1. The float yardstick with a fresh frame per picture runs beside the
// fixed-point conversion into a reused buffer, so their ratio holds under any load.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "decode_pictures.h"
#include "float_conversion.h"
#include "theora_writer/theora_writer.h"
#include "video/video_player.h"
#include "video/ycbcr_to_rgba.h"

namespace {

namespace tw = quorin::theora_writer;
namespace video = quorin::video;

constexpr std::uint32_t FRAMES = 50;
constexpr double FPS = 25.0;

enum Content { BARS, TEXTURED };

// BARS: flat moving bars, a light load like the sample game's cutscene. TEXTURED: soft gradients
// under a drifting texture with grain, so the decoder works about as hard as on a filmed scene.
const std::vector<std::uint8_t>& film(int content) {
  static const std::vector<std::uint8_t> bars = tw::moving_bars({.width = 1024, .height = 640, .frames = FRAMES});
  static const std::vector<std::uint8_t> textured = tw::encode_theora(
      {.width = 1024, .height = 640, .frames = FRAMES}, [](std::uint32_t f, std::uint32_t x, std::uint32_t y) {
        const double t = f * 0.15;
        const double wave = std::sin(x * 0.031 + t) * std::cos(y * 0.047 - t * 0.7);
        const std::uint32_t grain = ((x * 73856093u) ^ (y * 19349663u) ^ (f * 83492791u)) % 24;
        const auto channel = [&](double base, double amp) {
          return static_cast<std::uint8_t>(std::clamp(base + amp * wave + grain, 0.0, 255.0));
        };
        return tw::Rgb{channel(40 + x * 0.15, 60), channel(60 + y * 0.2, 50), channel(170 - x * 0.1, 40)};
      });
  return content == BARS ? bars : textured;
}

void report(benchmark::State& state, std::uint64_t frames) {
  state.SetLabel(state.range(0) == BARS ? "bars" : "textured");
  state.counters["x_stream_rate"] = benchmark::Counter(static_cast<double>(frames) / FPS, benchmark::Counter::kIsRate);
}

void BM_Film_DecodeOnly(benchmark::State& state) {
  const auto& bytes = film(static_cast<int>(state.range(0)));
  std::uint64_t frames = 0;
  for (auto _ : state) {
    frames +=
        video::reference::decode_pictures(bytes, [](const video::YCbCrPicture& picture, const video::PictureRegion&) {
          benchmark::DoNotOptimize(picture.y.data.data());
        });
  }
  report(state, frames);
}

// The video thread as it was: float maths into a new zero-filled frame for every picture.
void BM_Film_DecodeFloatFreshFrames(benchmark::State& state) {
  const auto& bytes = film(static_cast<int>(state.range(0)));
  std::uint64_t frames = 0;
  for (auto _ : state) {
    frames += video::reference::decode_pictures(
        bytes, [](const video::YCbCrPicture& picture, const video::PictureRegion& region) {
          std::vector<std::uint8_t> rgba;
          video::reference::float_ycbcr_to_rgba(picture, region, rgba);
          benchmark::DoNotOptimize(rgba.data());
        });
  }
  report(state, frames);
}

void BM_Film_DecodeFixedReusedFrames(benchmark::State& state) {
  const auto& bytes = film(static_cast<int>(state.range(0)));
  std::uint64_t frames = 0;
  std::vector<std::uint8_t> rgba;
  for (auto _ : state) {
    frames += video::reference::decode_pictures(
        bytes, [&](const video::YCbCrPicture& picture, const video::PictureRegion& region) {
          video::ycbcr_to_rgba(picture, region, rgba);
          benchmark::DoNotOptimize(rgba.data());
        });
  }
  report(state, frames);
}

// The player end to end: its thread reads, decodes, converts and queues; this thread takes every
// frame at once and drops it, which returns its buffer.
void BM_Film_Player(benchmark::State& state) {
  const auto& bytes = film(static_cast<int>(state.range(0)));
  std::uint64_t frames = 0;
  for (auto _ : state) {
    auto player = quorin::start_video(bytes);
    if (!player) {
      state.SkipWithError(player.error().full().c_str());
      return;
    }
    while (auto frame = player->frames.receive()) ++frames;
  }
  report(state, frames);
}

BENCHMARK(BM_Film_DecodeOnly)
    ->ArgName("content")
    ->Arg(BARS)
    ->Arg(TEXTURED)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_Film_DecodeFloatFreshFrames)
    ->ArgName("content")
    ->Arg(BARS)
    ->Arg(TEXTURED)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_Film_DecodeFixedReusedFrames)
    ->ArgName("content")
    ->Arg(BARS)
    ->Arg(TEXTURED)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_Film_Player)->ArgName("content")->Arg(BARS)->Arg(TEXTURED)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
