// A back end that records what the frame submission asks of it, for exact checks without a GPU.
#pragma once

#include "gfx/frame_submit.h"

#include <fmt/format.h>

#include <string>
#include <vector>

namespace quorin::gfx::testing {

// Stands in for the GPU: calls keeps one line per recorded action in order, and draws keeps the
// viewport and key that those lines leave out. Nothing is cleared between submits, so a test that
// checks a later frame clears calls itself.
class RecordingBackend final : public FrameBackend {
 public:
  struct Draw {
    Viewport viewport;
    PipelineKey key;
    uint32_t slot, first, count;
  };

  // The submission code reads this back through vertex_capacity(), so a grow in one frame affects
  // the next.
  uint64_t capacity = INITIAL_VERTEX_CAPACITY;
  std::vector<std::string> calls;
  std::vector<Draw> draws;
  // Holds the count of the latest write, not a total.
  size_t vertices_written = 0;

  uint64_t vertex_capacity() const override { return capacity; }
  void grow_vertex_buffer(uint64_t bytes) override {
    capacity = bytes;
    calls.push_back(fmt::format("grow {}", bytes));
  }
  void write_vertices(std::span<const QuadVertex> vertices) override {
    vertices_written = vertices.size();
    calls.push_back(fmt::format("write {}", vertices.size()));
  }
  void begin_frame_pass() override { calls.push_back("frame pass"); }
  void draw(const Viewport& viewport, PipelineKey key, uint32_t slot, uint32_t first, uint32_t count) override {
    draws.push_back({viewport, key, slot, first, count});
    calls.push_back(fmt::format("draw {} {}+{}", slot, first, count));
  }
  void capture_frame() override { calls.push_back("capture"); }
  void present_to_window(float boost, float sharpness) override {
    // fmt prints the shortest text that gives the same float, so 0.33f appears as 0.33 and zero as
    // 0.
    calls.push_back(fmt::format("present boost {} sharpness {}", boost, sharpness));
  }
  bool upload(uint32_t slot, const PictureView& picture) override {
    calls.push_back(fmt::format("upload {} {}x{}", slot, picture.width, picture.height));
    return true;
  }
  void free(uint32_t slot) override { calls.push_back(fmt::format("free {}", slot)); }
  void resize_frame_target(uint32_t width, uint32_t height) override {
    calls.push_back(fmt::format("resize {}x{}", width, height));
  }
  // The size is fixed: resize_frame_target is only recorded.
  uint32_t frame_width() const override { return 1024; }
  uint32_t frame_height() const override { return 768; }
  int32_t max_texture_size() const override { return 16384; }
  std::vector<uint8_t> read_frame() const override { return {}; }
};

}  // namespace quorin::gfx::testing
