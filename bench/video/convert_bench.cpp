// The colour conversion runs once per frame on the video thread; a 720p film at 30 fps leaves it
// 33 ms per frame, shared with decoding.
#include <benchmark/benchmark.h>

#include "video/ycbcr_to_rgba.h"

namespace {

void BM_ConvertFrame(benchmark::State& state) {
  const auto w = static_cast<std::uint32_t>(state.range(0));
  const auto h = static_cast<std::uint32_t>(state.range(1));
  std::vector<std::uint8_t> luma(std::size_t{w} * h), cb(luma.size() / 4), cr(luma.size() / 4);
  for (std::size_t i = 0; i < luma.size(); ++i) luma[i] = static_cast<std::uint8_t>(i * 7);
  for (std::size_t i = 0; i < cb.size(); ++i) cb[i] = cr[i] = static_cast<std::uint8_t>(i * 3);
  const quorin::video::YCbCrPicture picture{
      {luma, w, h, w, 0}, {cb, w / 2, h / 2, w / 2, 0}, {cr, w / 2, h / 2, w / 2, 0}};
  std::vector<std::uint8_t> rgba;
  for (auto _ : state) {
    quorin::video::ycbcr_to_rgba(picture, {0, 0, w, h}, rgba);
    benchmark::DoNotOptimize(rgba.data());
  }
  state.SetItemsProcessed(state.iterations() * w * h);
}
BENCHMARK(BM_ConvertFrame)->Args({640, 480})->Args({1280, 720})->Unit(benchmark::kMillisecond);

}  // namespace
