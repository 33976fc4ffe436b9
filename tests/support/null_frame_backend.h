// A frame back end without a GPU: it keeps the sizes a real one reports and draws nothing, so that
// the engine runs without a display and benchmarks measure only the CPU side of a frame.
#pragma once

#include "gfx/frame_submit.h"

#include <cstdint>
#include <span>
#include <vector>

namespace quorin::gfx::testing {

class NullBackend final : public FrameBackend {
 public:
  NullBackend(uint32_t width = 1024, uint32_t height = 768) : width_(width), height_(height) {}

  uint64_t capacity = INITIAL_VERTEX_CAPACITY;
  uint64_t vertices_written = 0;
  uint64_t draws = 0;
  uint64_t frames_shown = 0;

  uint64_t vertex_capacity() const override { return capacity; }
  void grow_vertex_buffer(uint64_t bytes) override { capacity = bytes; }
  void write_vertices(std::span<const QuadVertex> vertices) override { vertices_written += vertices.size(); }
  void begin_frame_pass() override {}
  void draw(const Viewport&, PipelineKey, uint32_t, uint32_t, uint32_t) override { ++draws; }
  void capture_frame() override {}
  void present_to_window(float, float) override { ++frames_shown; }
  // Refuses what a GPU would: bytes that do not match the size.
  bool upload(uint32_t, const PictureView& picture) override {
    return picture.bytes.size() == uint64_t{picture.width} * picture.height * 4;
  }
  void free(uint32_t) override {}
  void resize_frame_target(uint32_t width, uint32_t height) override {
    width_ = width;
    height_ = height;
  }
  uint32_t frame_width() const override { return width_; }
  uint32_t frame_height() const override { return height_; }
  int32_t max_texture_size() const override { return 16384; }
  std::vector<uint8_t> read_frame() const override { return std::vector<uint8_t>(uint64_t{width_} * height_ * 4); }

 private:
  uint32_t width_;
  uint32_t height_;
};

}  // namespace quorin::gfx::testing
