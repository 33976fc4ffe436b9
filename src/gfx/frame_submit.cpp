/*
 * Plays a built frame into a back end in a fixed order: upload, draw, optional capture, optional
 * present, then clearing the lists. Batches refer to vertices by index, so the upload has to come
 * before the draws.
 */
#include "gfx/frame_submit.h"

#include <algorithm>
#include <bit>

namespace quorin::gfx {

uint64_t grown_vertex_capacity(uint64_t capacity, uint64_t bytes) {
  // With a capacity of 1048576, one byte more gives 2097152; doubling keeps reallocations rare as
  // frames grow.
  return bytes > capacity ? std::bit_ceil(bytes) : capacity;
}

Viewport clamp_viewport(const Viewport& v, float target_w, float target_h) {
  Viewport out;
  // The target must be at least 1 x 1, which set_target_size ensures, or the clamp bounds would
  // cross.
  out.x = std::clamp(v.x, 0.0f, target_w - 1.0f);
  out.y = std::clamp(v.y, 0.0f, target_h - 1.0f);
  out.w = std::max(std::min(v.w, target_w - out.x), 1.0f);
  out.h = std::max(std::min(v.h, target_h - out.y), 1.0f);
  return out;
}

void submit_frame(FrameBuilder& frame, FrameBackend& backend, const FrameSubmit& submit) {
  const uint64_t bytes = uint64_t{sizeof(QuadVertex)} * frame.quad_vertices.size();
  const uint64_t capacity = grown_vertex_capacity(backend.vertex_capacity(), bytes);
  if (capacity != backend.vertex_capacity()) backend.grow_vertex_buffer(capacity);
  if (!frame.quad_vertices.empty()) backend.write_vertices(frame.quad_vertices);

  backend.begin_frame_pass();
  for (const DrawBatch& batch : frame.draw_batches) {
    backend.draw(clamp_viewport(batch.viewport, frame.target_size.x, frame.target_size.y), batch.key(), batch.slot,
                 batch.first, batch.count);
  }

  // Capturing after the last draw takes in the whole frame. Marking the slot filled lets later
  // frames' quads use it instead of falling back to white.
  if (submit.capture) {
    backend.capture_frame();
    frame.slots[SLOT_CAPTURE] = {true, static_cast<uint32_t>(frame.target_size.x),
                                 static_cast<uint32_t>(frame.target_size.y)};
  }
  if (submit.present) backend.present_to_window(submit.boost, frame.fsr_enabled ? FSR_SHARPNESS : 0.0f);
  frame.clear_frame();
}

}  // namespace quorin::gfx
