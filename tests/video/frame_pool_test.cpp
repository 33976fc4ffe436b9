#include <gtest/gtest.h>

#include <memory>

#include "theora_writer/theora_writer.h"
#include "video/video_player.h"

namespace quorin {
namespace {

VideoFrame pooled_frame(const video::FramePoolHandle& pool, std::size_t bytes) {
  VideoFrame frame;
  frame.pixels.resize(bytes);
  frame.pool = pool;
  return frame;
}

TEST(FramePool, DroppedFramesGiveTheirBufferBackOnce) {
  auto pool = std::make_shared<video::FramePool>(2);
  EXPECT_TRUE(pool->take().empty());
  {
    VideoFrame a = pooled_frame(pool, 16);
    VideoFrame moved = std::move(a);  // the moved-from frame has nothing left to give back
    const VideoFrame copy = moved;    // a copy owns its bytes
    EXPECT_EQ(copy.pixels.size(), 16u);
    EXPECT_FALSE(copy.pool);
  }
  EXPECT_EQ(pool->idle(), 1u);

  VideoFrame shown = pooled_frame(pool, 8);
  shown = pooled_frame(pool, 8);  // the overwritten frame's buffer returns too
  EXPECT_EQ(pool->idle(), 2u);
  { VideoFrame extra = pooled_frame(pool, 8); }
  EXPECT_EQ(pool->idle(), 2u) << "no more than `keep` idle buffers";
  const auto reused = pool->take();
  EXPECT_GE(reused.capacity(), 8u);
}

TEST(FramePool, AFilmReusesAHandfulOfBuffers) {
  auto player = start_video(theora_writer::moving_bars({.width = 64, .height = 32, .frames = 30}));
  ASSERT_TRUE(player) << player.error().full();
  video::FramePoolHandle pool;
  int frames = 0;
  while (auto frame = player->frames.receive()) {
    ASSERT_TRUE(frame->pool);
    pool = frame->pool;
    ++frames;
  }
  EXPECT_EQ(frames, 30);
  // Four queued, one being filled and one held here: without reuse every frame would need its own.
  EXPECT_GE(pool->idle(), 1u);
  EXPECT_LE(pool->idle(), VideoPlayer::FRAME_QUEUE + 2);
}

}  // namespace
}  // namespace quorin
