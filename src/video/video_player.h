// The cutscene player: a "video" thread decodes an Ogg Theora file held in memory; the main thread
// takes the frame due at the current time once per frame.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "base/error.h"
#include "video/bounded_queue.h"
#include "video/named_thread.h"
#include "video/video_frame.h"
#include "video/video_thread.h"

namespace quorin {

using VideoClock = std::chrono::steady_clock;

// Owned by the engine while a cutscene plays. Releasing it stops the thread: the flag is set and the
// frame queue closed, so the thread ends at its next packet or hand-over, and is then joined.
struct VideoPlayer {
  static constexpr std::size_t FRAME_QUEUE = 4;
  static constexpr std::size_t STACK_BYTES = 32 * 1024 * 1024;  // the decoder's working state is large

  video::QueueReceiver<VideoFrame> frames;
  std::optional<VideoFrame> pending;  // received early, kept until due
  std::optional<VideoClock::time_point> start;
  video::StopFlag stop;
  double fps = 0.0;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  bool ended = false;  // the thread has finished and every frame has been taken
  video::NamedThread thread;

  VideoPlayer() = default;
  VideoPlayer(VideoPlayer&&) noexcept = default;
  VideoPlayer& operator=(VideoPlayer&& other) noexcept;
  ~VideoPlayer();

 private:
  void shut_down();
};

// Starts the thread and waits for the stream's header. Errors: "no Theora stream",
// "theora header: {}", "video thread died", the Ogg reader's text, or the system's reason.
Result<VideoPlayer> start_video(std::vector<std::uint8_t> bytes);

// What a poll does about frames due that the thread has not decoded yet: play goes on without them,
// or, where the clock follows the run's frames, waits for them, so that the film's pictures depend
// on the frame number alone.
enum class LateFrames { Skip, Wait };

// The newest frame due at `now` (frame n is due n / fps seconds after the first poll), or nothing
// when no new frame is due. Frames that fell due together are dropped but the newest.
std::optional<VideoFrame> poll_video_frame(VideoPlayer& player, VideoClock::time_point now,
                                           LateFrames late = LateFrames::Skip);

}  // namespace quorin
