// The back end a frame is drawn with, and the submission that turns a built frame into its calls:
// vertex upload with a buffer that only grows, the frame pass with clamped viewports, the optional
// capture into the capture slot, and the blit to the window. GL-free, so that a recording back end
// can check the steps exactly and a null one lets the engine run without a display.
#pragma once

#include "gfx/frame_builder.h"
#include "gfx/picture_view.h"
#include "gfx/quad_types.h"

#include <cstdint>
#include <span>
#include <vector>

namespace quorin::gfx {

inline constexpr uint64_t INITIAL_VERTEX_CAPACITY = 1048576;
inline constexpr float FSR_SHARPNESS = 0.8f;

class FrameBackend {
 public:
  virtual ~FrameBackend() = default;

  virtual uint64_t vertex_capacity() const = 0;
  virtual void grow_vertex_buffer(uint64_t capacity_bytes) = 0;
  virtual void write_vertices(std::span<const QuadVertex> vertices) = 0;
  // Clears the frame target to opaque black.
  virtual void begin_frame_pass() = 0;
  virtual void draw(const Viewport& viewport, PipelineKey key, uint32_t slot, uint32_t first, uint32_t count) = 0;
  // Copies the frame target into the capture slot, making it target-sized first.
  virtual void capture_frame() = 0;
  // Draws the frame target to the window with the brightness boost and sharpening, and shows it.
  virtual void present_to_window(float boost, float sharpness) = 0;

  // Replaces the slot's texture; false (and the slot emptied) when the picture cannot be one. The
  // slot must be below TEXTURE_SLOT_COUNT.
  virtual bool upload(uint32_t slot, const PictureView& picture) = 0;
  virtual void free(uint32_t slot) = 0;
  virtual void resize_frame_target(uint32_t width, uint32_t height) = 0;
  virtual uint32_t frame_width() const = 0;
  virtual uint32_t frame_height() const = 0;
  // The largest texture side the back end takes.
  virtual int32_t max_texture_size() const = 0;
  // The frame target as RGBA8 rows, top row first.
  virtual std::vector<uint8_t> read_frame() const = 0;
};

// The smallest power of two not below `bytes` when they exceed `capacity`; else `capacity`.
uint64_t grown_vertex_capacity(uint64_t capacity, uint64_t bytes);

// Keeps a batch viewport inside a W x H target; a degenerate one still covers one pixel.
Viewport clamp_viewport(const Viewport& viewport, float target_w, float target_h);

struct FrameSubmit {
  bool present = true;
  bool capture = false;
  float boost = 0;
};

// Runs the frame through the back end and empties the frame's lists. A capture also records the
// capture slot's new size in frame.slots.
void submit_frame(FrameBuilder& frame, FrameBackend& backend, const FrameSubmit& submit);

}  // namespace quorin::gfx
