/*
 * Submits hand-filled frame builders to a recording back end and checks which calls come out, in
 * what order and with what sizes, so no GPU is needed. Quads queued in the frame turn into
 * vertices and draw batches, and submit_frame hands them over and empties the frame, which lets a
 * test refill the same builder. The recorder carries its buffer capacity from one submit to the
 * next, so growth depends on the submits before it.
 */
#include "gfx/frame_submit.h"

#include "recording_backend.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace quorin::gfx {
namespace {

using ::testing::ElementsAre;
using testing::RecordingBackend;

void push_quads(FrameBuilder& frame, int count) {
  for (int i = 0; i < count; ++i) frame.push_quad({0, 0, 1024, 768}, BLEND_ONE, BLEND_ZERO, SLOT_WHITE, {});
}

TEST(SubmitFrame, VertexBufferGrowsToPowersOfTwoAndNeverShrinks) {
  FrameBuilder frame;
  frame.set_target_size(1024, 768);
  RecordingBackend backend;

  // Each quad is 6 vertices of 40 bytes: 4369 x 240 = 1,048,560, just under 1,048,576, so the
  // buffer must not grow yet.
  push_quads(frame, 4369);  // 1,048,560 bytes
  submit_frame(frame, backend, {});
  EXPECT_EQ(backend.capacity, INITIAL_VERTEX_CAPACITY);
  EXPECT_EQ(backend.vertices_written, 26214u);

  // One quad more needs 1,048,800 bytes and forces the first doubling.
  push_quads(frame, 4370);
  submit_frame(frame, backend, {});
  EXPECT_EQ(backend.capacity, 2u * 1048576);

  backend.calls.clear();
  push_quads(frame, 10);
  submit_frame(frame, backend, {});
  EXPECT_EQ(backend.capacity, 2u * 1048576);
  // The first call is the write, not a grow, and 60 vertices show that the earlier quads are gone.
  EXPECT_EQ(backend.calls.front(), "write 60");

  // One byte over 3 MiB does not fit after doubling to 2 MiB, so it doubles again to 4 MiB.
  EXPECT_EQ(grown_vertex_capacity(1048576, 3u * 1048576 + 1), 4u * 1048576);
}

TEST(SubmitFrame, OrderOfWorkAndFlags) {
  FrameBuilder frame;
  frame.set_target_size(1280, 720);
  frame.fsr_enabled = true;
  frame.slots[24] = {true, 8, 8};
  RecordingBackend backend;

  frame.push_screen_rect(24, BLEND_SRC_ALPHA, BLEND_ONE_MINUS_SRC_ALPHA, {1, 1, 1, 1}, {0, 0, 1, 1}, {0, 0, 1, 1});
  frame.push_screen_rect(SLOT_WHITE, BLEND_DST, BLEND_ZERO, {1, 1, 1, 1}, {0, 0, 1, 1}, {0, 0, 1, 1});
  submit_frame(frame, backend, {.present = false, .capture = true, .boost = 0.33f});
  EXPECT_THAT(backend.calls, ElementsAre("write 12", "frame pass", "draw 24 0+6", "draw 32 6+6", "capture"));
  // The last member stays false for the white rectangle although fsr_enabled is set.
  EXPECT_EQ(backend.draws[1].key, (PipelineKey{BLEND_DST, BLEND_ZERO, false}));
  EXPECT_TRUE(frame.slots[SLOT_CAPTURE].filled);
  // The recorder reports a 1024 x 768 frame, so this size can only come from set_target_size.
  EXPECT_EQ(frame.slots[SLOT_CAPTURE].width, 1280u);
  EXPECT_EQ(frame.slots[SLOT_CAPTURE].height, 720u);
  EXPECT_TRUE(frame.quad_vertices.empty());
  EXPECT_TRUE(frame.draw_batches.empty());

  // An empty frame is still cleared and shown; FSR sharpens the blit.
  backend.calls.clear();
  submit_frame(frame, backend, {.present = true, .capture = false, .boost = 0.33f});
  EXPECT_THAT(backend.calls, ElementsAre("frame pass", "present boost 0.33 sharpness 0.8"));

  backend.calls.clear();
  frame.fsr_enabled = false;
  submit_frame(frame, backend, {.present = true, .capture = false, .boost = 0});
  EXPECT_THAT(backend.calls, ElementsAre("frame pass", "present boost 0 sharpness 0"));
}

TEST(ClampViewport, KeepsBatchesInsideTheTarget) {
  struct Case {
    Viewport in, out;
  };
  // A negative origin moves to 0 without shortening the size. Too large a size is cut to what
  // remains, 1280 - 100 = 1180, and a viewport keeps at least one pixel, even when it starts
  // beyond the target. Fractions survive.
  for (const Case& c :
       {Case{{0, 0, 1280, 720}, {0, 0, 1280, 720}}, Case{{-10, -5, 100, 50}, {0, 0, 100, 50}},
        Case{{100, 60, 2000, 1000}, {100, 60, 1180, 660}}, Case{{10, 10, 0, 0}, {10, 10, 1, 1}},
        Case{{5000, 800, 10, 10}, {1279, 719, 1, 1}}, Case{{0.5f, 2.25f, 10, 10}, {0.5f, 2.25f, 10, 10}}}) {
    const Viewport v = clamp_viewport(c.in, 1280, 720);
    SCOPED_TRACE(::testing::Message() << c.in.x << "," << c.in.y << "," << c.in.w << "," << c.in.h);
    EXPECT_EQ(v.x, c.out.x);
    EXPECT_EQ(v.y, c.out.y);
    EXPECT_EQ(v.w, c.out.w);
    EXPECT_EQ(v.h, c.out.h);
  }
}

TEST(SubmitFrame, DrawsWithClampedViewports) {
  FrameBuilder frame;
  frame.set_target_size(1280, 720);
  frame.slots[0] = {true, 1024, 1024};
  frame.mapping_override = MappingOverride{1.5f, 1.5f, -128, -96};
  RecordingBackend backend;
  frame.push_quad({-128, 0, 1536, 960}, BLEND_ONE, BLEND_ZERO, 0, {});
  submit_frame(frame, backend, {});
  ASSERT_EQ(backend.draws.size(), 1u);
  EXPECT_EQ(backend.draws[0].viewport.x, 0);
  EXPECT_EQ(backend.draws[0].viewport.w, 1280);
  EXPECT_EQ(backend.draws[0].viewport.h, 720);
}

}  // namespace
}  // namespace quorin::gfx
