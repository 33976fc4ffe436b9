// The colour conversion runs once per frame on the video thread, beside the decoder. The float
// yardstick runs in the same binary so the two are compared under the same load.
#include <benchmark/benchmark.h>

#include "float_conversion.h"
#include "video/ycbcr_to_rgba.h"

namespace {

using quorin::video::PictureRegion;
using quorin::video::YCbCrPicture;

template <void (*Convert)(const YCbCrPicture&, const PictureRegion&, std::vector<std::uint8_t>&)>
void BM_ConvertFrame(benchmark::State& state) {
  const auto w = static_cast<std::uint32_t>(state.range(0));
  const auto h = static_cast<std::uint32_t>(state.range(1));
  std::vector<std::uint8_t> luma(std::size_t{w} * h), cb(luma.size() / 4), cr(luma.size() / 4);
  for (std::size_t i = 0; i < luma.size(); ++i) luma[i] = static_cast<std::uint8_t>(i * 7);
  for (std::size_t i = 0; i < cb.size(); ++i) cb[i] = cr[i] = static_cast<std::uint8_t>(i * 3);
  const YCbCrPicture picture{{luma, w, h, w, 0}, {cb, w / 2, h / 2, w / 2, 0}, {cr, w / 2, h / 2, w / 2, 0}};
  std::vector<std::uint8_t> rgba;
  for (auto _ : state) {
    Convert(picture, {0, 0, w, h}, rgba);
    benchmark::DoNotOptimize(rgba.data());
  }
  state.SetItemsProcessed(state.iterations() * w * h);
}
BENCHMARK(BM_ConvertFrame<quorin::video::ycbcr_to_rgba>)
    ->Name("BM_ConvertFrame/fixed")
    ->Args({1024, 640})
    ->Args({1280, 720})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertFrame<quorin::video::reference::float_ycbcr_to_rgba>)
    ->Name("BM_ConvertFrame/float")
    ->Args({1024, 640})
    ->Args({1280, 720})
    ->Unit(benchmark::kMillisecond);

}  // namespace
