// The engine's JPEG loader against raw tjDecompress2 into a preallocated buffer (same picture, same
// run), and TGA RLE decoding against a memcpy of the same output size; the goals are ratios, read
// from the side-by-side benchmarks at the end.
#include "imgload/jpeg_decoder.h"
#include "imgload/picture_batch.h"
#include "imgload/tga_decoder.h"
#include "picture_writer/picture_writer.h"

#include <benchmark/benchmark.h>
#include <turbojpeg.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

namespace {

namespace pw = quorin::picture_writer;
constexpr uint32_t SIZE = 1024;

// A panorama-like face: smooth gradients, a few flat areas and fine texture.
pw::RgbaPicture scene() {
  pw::RgbaPicture pic{{}, SIZE, SIZE};
  pic.rgba.reserve(size_t{SIZE} * SIZE * 4);
  uint32_t noise = 1;
  for (uint32_t y = 0; y < SIZE; ++y) {
    for (uint32_t x = 0; x < SIZE; ++x) {
      noise = noise * 1664525u + 1013904223u;
      const bool flat = (x / 128 + y / 128) % 3 == 0;
      const auto grain = static_cast<uint8_t>(flat ? 0 : (noise >> 28));
      pic.rgba.insert(pic.rgba.end(), {static_cast<uint8_t>(x / 4 + grain), static_cast<uint8_t>(y / 4 + grain),
                                       static_cast<uint8_t>((x + y) / 8), static_cast<uint8_t>(flat ? 255 : 200)});
    }
  }
  return pic;
}

const std::vector<uint8_t>& jpeg_bytes() {
  static const std::vector<uint8_t> bytes = *pw::encode_jpeg(scene(), {90, false});
  return bytes;
}

void BM_JpegLoader(benchmark::State& state) {
  const auto& jpeg = jpeg_bytes();
  for (auto _ : state) {
    auto pic = quorin::decode_jpeg(jpeg);
    benchmark::DoNotOptimize(pic);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * SIZE * SIZE * 4);
}
BENCHMARK(BM_JpegLoader)->Unit(benchmark::kMillisecond);

void BM_JpegRawTurbo(benchmark::State& state) {
  const auto& jpeg = jpeg_bytes();
  std::vector<uint8_t> out(size_t{SIZE} * SIZE * 4);
  tjhandle tj = tjInitDecompress();
  for (auto _ : state) {
    tjDecompress2(tj, jpeg.data(), jpeg.size(), out.data(), SIZE, SIZE * 4, SIZE, TJPF_RGBA, 0);
    benchmark::DoNotOptimize(out.data());
  }
  tjDestroy(tj);
  state.SetBytesProcessed(int64_t(state.iterations()) * SIZE * SIZE * 4);
}
BENCHMARK(BM_JpegRawTurbo)->Unit(benchmark::kMillisecond);

void BM_TgaRle32(benchmark::State& state) {
  const auto tga = pw::encode_tga(scene(), {pw::TgaType::RleColour, 32});
  state.counters["input_bytes"] = double(tga.size());
  for (auto _ : state) {
    auto pic = quorin::decode_tga(tga);
    benchmark::DoNotOptimize(pic);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * SIZE * SIZE * 4);
}
BENCHMARK(BM_TgaRle32)->Unit(benchmark::kMicrosecond);

void BM_TgaRaw24(benchmark::State& state) {
  const auto tga = pw::encode_tga(scene(), {pw::TgaType::Raw, 24});
  for (auto _ : state) {
    auto pic = quorin::decode_tga(tga);
    benchmark::DoNotOptimize(pic);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * SIZE * SIZE * 4);
}
BENCHMARK(BM_TgaRaw24)->Unit(benchmark::kMicrosecond);

// The baseline: allocating and filling an output of the same size by memcpy.
void BM_MemcpyOutputSize(benchmark::State& state) {
  const std::vector<uint8_t> src(size_t{SIZE} * SIZE * 4, 7);
  for (auto _ : state) {
    std::unique_ptr<uint8_t[]> dst(new uint8_t[src.size()]);
    std::memcpy(dst.get(), src.data(), src.size());
    benchmark::DoNotOptimize(dst.get());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * SIZE * SIZE * 4);
}
BENCHMARK(BM_MemcpyOutputSize)->Unit(benchmark::kMicrosecond);

// Side by side in one loop, so that a busy machine slows both alike: each iteration times the
// engine's decoder and its reference on the same output size. The counter "speed_vs_reference" is
// the decoder's speed as a fraction of the reference's (1.0: as fast).
template <typename Decode, typename Reference>
void run_against_reference(benchmark::State& state, Decode decode, Reference reference) {
  using Clock = std::chrono::steady_clock;
  Clock::duration decoding{}, referencing{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    decode();
    const auto t1 = Clock::now();
    reference();
    const auto t2 = Clock::now();
    decoding += t1 - t0;
    referencing += t2 - t1;
  }
  state.counters["speed_vs_reference"] =
      std::chrono::duration<double>(referencing).count() / std::chrono::duration<double>(decoding).count();
}

void BM_TgaRle32VsMemcpy(benchmark::State& state) {
  const auto tga = pw::encode_tga(scene(), {pw::TgaType::RleColour, 32});
  const std::vector<uint8_t> src(size_t{SIZE} * SIZE * 4, 7);
  run_against_reference(
      state,
      [&] {
        auto pic = quorin::decode_tga(tga);
        benchmark::DoNotOptimize(pic);
      },
      [&] {
        std::unique_ptr<uint8_t[]> dst(new uint8_t[src.size()]);
        std::memcpy(dst.get(), src.data(), src.size());
        benchmark::DoNotOptimize(dst.get());
      });
}
BENCHMARK(BM_TgaRle32VsMemcpy)->Unit(benchmark::kMicrosecond);

void BM_JpegLoaderVsRawTurbo(benchmark::State& state) {
  const auto& jpeg = jpeg_bytes();
  std::vector<uint8_t> out(size_t{SIZE} * SIZE * 4);
  tjhandle tj = tjInitDecompress();
  run_against_reference(
      state,
      [&] {
        auto pic = quorin::decode_jpeg(jpeg);
        benchmark::DoNotOptimize(pic);
      },
      [&] {
        tjDecompress2(tj, jpeg.data(), jpeg.size(), out.data(), SIZE, SIZE * 4, SIZE, TJPF_RGBA, 0);
        benchmark::DoNotOptimize(out.data());
      });
  tjDestroy(tj);
}
BENCHMARK(BM_JpegLoaderVsRawTurbo)->Unit(benchmark::kMillisecond);

// A node switch: six JPEG faces and six RLE TGA masks (the sky cut out of the upper third), each
// read (copied out of memory here), decoded and uploaded (copied into a texture-sized buffer on the
// calling thread, as the driver at least does) in slot order, each buffer given back for reuse as the
// engine does from one switch to the next. Each iteration also decodes one face
// alone, so "switch_vs_one_face" compares the two side by side. A real upload costs more than the
// copy: the goal (at most 2.5 on 4 threads) is read from bench_engine_node_switch, which uploads
// through the GL backend. threads:1 is the switch decoded one picture after another.
void BM_NodeSwitchVsOneFace(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const auto threads = static_cast<unsigned>(state.range(0));
  const auto& face = jpeg_bytes();
  pw::RgbaPicture mask_picture = scene();
  for (size_t p = 0; p < size_t{SIZE} * SIZE / 3; ++p) mask_picture.rgba[4 * p + 3] = 0;
  const auto mask = pw::encode_tga(mask_picture, {pw::TgaType::RleColour, 32});
  std::vector<std::vector<uint8_t>> textures(12, std::vector<uint8_t>(size_t{SIZE} * SIZE * 4));

  std::vector<quorin::PixelBuffer> spares;
  quorin::WorkerPool workers(threads);
  Clock::duration one_face{}, whole_switch{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    auto alone = quorin::decode_jpeg(face);
    benchmark::DoNotOptimize(alone);
    const auto t1 = Clock::now();
    std::vector<quorin::PictureJob> jobs;
    for (size_t i = 0; i < 6; ++i) {
      // A copy stands in for reading the file, on the worker that gets to it.
      jobs.push_back({quorin::AssetKind::Jpg, std::nullopt, [&face] { return std::optional(face); }});
      jobs.push_back({quorin::AssetKind::Tga, std::nullopt, [&mask] { return std::optional(mask); }});
    }
    // As a node switch runs it: a worker per thread, each picture taken as it is ready.
    quorin::PictureBatch batch(std::move(jobs), &workers, std::move(spares));
    for (size_t n = 0; n < batch.size(); ++n) {
      const size_t i = batch.next_ready();
      auto picture = batch.take(i);
      std::memcpy(textures[i].data(), picture->rgba.data(), picture->rgba.size());
      benchmark::DoNotOptimize(textures[i].data());
      batch.give_back(std::move(picture->rgba));
    }
    spares = batch.take_spares();
    const auto t2 = Clock::now();
    one_face += t1 - t0;
    whole_switch += t2 - t1;
  }
  state.counters["switch_vs_one_face"] =
      std::chrono::duration<double>(whole_switch).count() / std::chrono::duration<double>(one_face).count();
  state.counters["switch_ms"] =
      benchmark::Counter(std::chrono::duration<double>(whole_switch).count() * 1e3, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_NodeSwitchVsOneFace)->ArgName("threads")->Arg(1)->Arg(4)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
