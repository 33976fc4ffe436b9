// A frame back end that discards everything, so that only the CPU side of a frame is measured.
#pragma once

#include "gfx/frame_submit.h"

#include <benchmark/benchmark.h>

#include <span>

namespace quorin::gfx {

class NullBackend final : public FrameBackend {
 public:
  uint64_t capacity = INITIAL_VERTEX_CAPACITY;
  uint64_t vertex_capacity() const override { return capacity; }
  void grow_vertex_buffer(uint64_t bytes) override { capacity = bytes; }
  void write_vertices(std::span<const QuadVertex> v) override { benchmark::DoNotOptimize(v.data()); }
  void begin_frame_pass() override {}
  void draw(const Viewport& v, PipelineKey, uint32_t, uint32_t, uint32_t) override { benchmark::DoNotOptimize(&v); }
  void capture_frame() override {}
  void present_to_window(float, float) override {}
};

}  // namespace quorin::gfx
