// The body of the "video" thread: Ogg demultiplexing, Theora decoding and colour conversion.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/error.h"
#include "video/bounded_queue.h"
#include "video/video_frame.h"

namespace quorin::video {

using StopFlag = std::shared_ptr<std::atomic<bool>>;

// Frames larger than this are refused before the decoder allocates anything for them.
inline constexpr std::uint64_t MAX_FRAME_PIXELS = 4096ull * 2304ull;
inline constexpr std::uint32_t MAX_FRAME_SIDE = 8192;

// Frames alive at once: four queued, one pending in the player, one shown, one being filled.
inline constexpr std::size_t FRAME_POOL_KEEP = 7;

// Sends the header, then frames until the data ends, `stop` is set or the player is gone (all
// successes). Errors: "no Theora stream", "theora header: {}", "theora decoder: {}", the reader's text.
Status video_thread(std::vector<std::uint8_t> bytes, QueueSender<VideoFrame>& frames,
                    QueueSender<VideoHeaderMessage>& header, const StopFlag& stop);

// Runs video_thread and reports its error on the header queue, or in the log once nobody waits for it.
void video_thread_entry(std::vector<std::uint8_t> bytes, QueueSender<VideoFrame> frames,
                        QueueSender<VideoHeaderMessage> header, StopFlag stop);

}  // namespace quorin::video
