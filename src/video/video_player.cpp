/*
 * Starts the decoding thread, waits for its header, and then picks frames by elapsed time. The
 * thread pushes numbered frames through a bounded queue, and a poll takes them up to the number
 * now due, holding back the first one that is early. Teardown sets the stop flag, closes the queue
 * and joins, in that order, and serves destruction, assignment and failed starts alike.
 */
#include "video/video_player.h"

#include <cmath>
#include <limits>
#include <utility>

#include "base/log.h"

namespace quorin {

namespace {

std::uint64_t frames_due(double seconds, double fps) {
  const double due = seconds * fps;
  // The negated test also catches NaN, and the bound below is 2^64, since converting a double
  // outside the integer's range is undefined.
  if (!(due > 0.0)) return 0;
  if (due >= 18446744073709551616.0) return std::numeric_limits<std::uint64_t>::max();
  return static_cast<std::uint64_t>(due);
}

}  // namespace

VideoPlayer& VideoPlayer::operator=(VideoPlayer&& other) noexcept {
  if (this != &other) {
    shut_down();
    frames = std::move(other.frames);
    pending = std::move(other.pending);
    start = other.start;
    stop = std::move(other.stop);
    fps = other.fps;
    width = other.width;
    height = other.height;
    ended = other.ended;
    thread = std::move(other.thread);
  }
  return *this;
}

VideoPlayer::~VideoPlayer() { shut_down(); }

void VideoPlayer::shut_down() {
  if (stop) stop->store(true, std::memory_order_relaxed);
  // Without this, a thread waiting to hand a frame to a full queue could never get back to the
  // flag, and join() would hang.
  frames.close();
  thread.join();
}

Result<VideoPlayer> start_video(std::vector<std::uint8_t> bytes) {
  auto [frame_tx, frame_rx] = video::make_bounded_queue<VideoFrame>(VideoPlayer::FRAME_QUEUE);
  auto [header_tx, header_rx] = video::make_bounded_queue<VideoHeaderMessage>(1);
  auto stop = std::make_shared<std::atomic<bool>>(false);

  VideoPlayer player;
  player.frames = std::move(frame_rx);
  player.stop = stop;
  // std::function needs a copyable body; the senders are move-only, so they travel behind a pointer.
  struct ThreadArgs {
    std::vector<std::uint8_t> bytes;
    video::QueueSender<VideoFrame> frames;
    video::QueueSender<VideoHeaderMessage> header;
    video::StopFlag stop;
  };
  auto args =
      std::make_shared<ThreadArgs>(ThreadArgs{std::move(bytes), std::move(frame_tx), std::move(header_tx), stop});
  auto thread = video::NamedThread::start("video", VideoPlayer::STACK_BYTES, [args] {
    // Moved out of args because start_video still holds args while it waits: the senders then end
    // with the thread, not with that pointer.
    video::video_thread_entry(std::move(args->bytes), std::move(args->frames), std::move(args->header),
                              std::move(args->stop));
  });
  if (!thread) return std::move(thread).error();
  player.thread = std::move(*thread);

  auto message = header_rx.receive();
  header_rx.close();
  if (!message) return Error("video thread died");
  if (auto* reason = std::get_if<std::string>(&*message)) return Error(*reason);
  const auto& header = std::get<VideoHeader>(*message);
  log::info(log::Target::Video, "video {}x{} @ {:.2f} fps", header.width, header.height, header.fps);
  player.fps = header.fps;
  player.width = header.width;
  player.height = header.height;
  return player;
}

std::optional<VideoFrame> poll_video_frame(VideoPlayer& player, VideoClock::time_point now, LateFrames late) {
  if (!player.start) player.start = now;
  const std::chrono::duration<double> elapsed = now - *player.start;
  // At 25 fps, 0.1 s after the first poll gives 2.5, so frames up to 2 are due: 2 is returned and
  // 3 stays pending.
  const std::uint64_t due = frames_due(elapsed.count(), player.fps);
  std::optional<VideoFrame> result;
  for (;;) {
    std::optional<VideoFrame> frame = std::move(player.pending);
    // A moved-from optional still counts as full, so without this the next round would take it
    // again.
    player.pending.reset();
    if (!frame && late == LateFrames::Wait) {
      // Until a frame not yet due arrives or the thread has finished, every due frame is seen.
      frame = player.frames.receive();
      if (!frame) {
        player.ended = true;
        break;
      }
    } else if (!frame) {
      auto got = player.frames.try_receive();
      if (got.disconnected) player.ended = true;
      if (!got.item) break;
      frame = std::move(got.item);
    }
    if (frame->number > due) {
      player.pending = std::move(frame);
      break;
    }
    result = std::move(frame);
  }
  return result;
}

}  // namespace quorin
