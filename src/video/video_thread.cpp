/*
 * Turns an Ogg file in memory into numbered RGBA frames. Packets are read until one opens a Theora
 * stream; from there that stream alone is followed, its header packets filling the set-up until
 * the decoder can be created. The header message goes out before the first frame, and later
 * packets are decoded, converted into pooled buffers and sent. The stop flag is read once per
 * packet, and a failed send ends the work as a success.
 */
#include "video/video_thread.h"

#include <theora/theoradec.h>

#include <fmt/format.h>
#include <cstring>
#include <optional>
#include <utility>

#include "base/log.h"
#include "video/ogg_packet_reader.h"
#include "video/theora_planes.h"
#include "video/ycbcr_to_rgba.h"

namespace quorin::video {

namespace {

constexpr double DEFAULT_FPS = 25.0;

std::string_view header_reason(int code) {
  switch (code) {
    case TH_EFAULT:
      return "invalid arguments";
    case TH_EBADHEADER:
      return "malformed header";
    case TH_EVERSION:
      return "unsupported bitstream version";
    case TH_ENOTFORMAT:
      return "not a Theora header";
    case TH_EIMPL:
      return "unsupported feature";
    default:
      return "rejected";
  }
}

bool is_theora_start(const OggPacket& p) {
  return p.bos && p.data.size() >= 8 && std::memcmp(p.data.data() + 1, "theora", 6) == 0;
}

// The decoder refuses a zero frame rate; such a stream plays at the default rate instead.
void replace_zero_frame_rate(std::vector<std::uint8_t>& ident) {
  constexpr std::size_t FPS_AT = 22;
  if (ident.size() < FPS_AT + 8 || ident[0] != 0x80) return;
  auto read32 = [&](std::size_t at) {
    return (std::uint32_t{ident[at]} << 24) | (std::uint32_t{ident[at + 1]} << 16) |
           (std::uint32_t{ident[at + 2]} << 8) | ident[at + 3];
  };
  // Either half being zero replaces both: 30/0 becomes 25/1.
  if (read32(FPS_AT) != 0 && read32(FPS_AT + 4) != 0) return;
  const std::uint8_t fps_25_over_1[8] = {0, 0, 0, 25, 0, 0, 0, 1};
  std::memcpy(ident.data() + FPS_AT, fps_25_over_1, 8);
}

// The result points into p's data, so p must outlive its use. Granule position -1 means none is
// known.
ogg_packet as_ogg_packet(OggPacket& p, std::int64_t number) {
  ogg_packet op{};
  op.packet = p.data.data();
  op.bytes = static_cast<long>(p.data.size());
  op.b_o_s = p.bos ? 1 : 0;
  op.granulepos = -1;
  op.packetno = number;
  return op;
}

// Frees whatever exists at return, however far the headers got; copying is off because two owners
// would free the same memory twice.
struct TheoraSetup {
  th_info info;
  th_comment comment;
  th_setup_info* setup = nullptr;
  th_dec_ctx* decoder = nullptr;
  TheoraSetup() {
    th_info_init(&info);
    th_comment_init(&comment);
  }
  TheoraSetup(const TheoraSetup&) = delete;
  TheoraSetup& operator=(const TheoraSetup&) = delete;
  ~TheoraSetup() {
    if (decoder) th_decode_free(decoder);
    th_setup_free(setup);
    th_comment_clear(&comment);
    th_info_clear(&info);
  }
};

Status check_frame_size(const th_info& info) {
  const std::uint64_t w = info.frame_width;
  const std::uint64_t h = info.frame_height;
  // The side limit stops long thin frames that pass the pixel limit: 16384x16 has few pixels but
  // fails, while 8192x1152 just meets both limits.
  if (w > MAX_FRAME_SIDE || h > MAX_FRAME_SIDE || w * h > MAX_FRAME_PIXELS) {
    return Error(fmt::format("theora header: frame {}x{} is larger than this player supports", w, h));
  }
  return {};
}

}  // namespace

Status video_thread(std::vector<std::uint8_t> bytes, QueueSender<VideoFrame>& frames,
                    QueueSender<VideoHeaderMessage>& header, const StopFlag& stop) {
  // The reader keeps a view of bytes, not a copy, so bytes must stay unchanged while it runs.
  OggPacketReader reader(bytes);
  TheoraSetup theora;
  std::optional<std::uint32_t> serial;
  bool headers_done = false;
  std::int64_t packet_number = 0;
  PictureRegion region;
  std::uint64_t sent = 0;
  // Frames share ownership, so the pool lasts until the last of them is dropped, even after this
  // function returns.
  auto pool = std::make_shared<FramePool>(FRAME_POOL_KEEP);
  auto finish = [&]() -> Status {
    if (headers_done) return {};
    return Error("no Theora stream");
  };

  for (;;) {
    if (stop && stop->load(std::memory_order_relaxed)) return finish();
    auto next = reader.next();
    if (!next) return std::move(next).error();
    if (!next->has_value()) return finish();
    OggPacket& packet = **next;

    if (!serial) {
      if (!is_theora_start(packet)) continue;
      serial = packet.serial;
      reader.follow_only(*serial);
    } else if (packet.serial != *serial) {
      continue;
    }

    if (!headers_done) {
      if (packet_number == 0) replace_zero_frame_rate(packet.data);
      ogg_packet op = as_ogg_packet(packet, packet_number++);
      const int got = th_decode_headerin(&theora.info, &theora.comment, &theora.setup, &op);
      // Zero means the decoder took the packet for video data; before the set-up exists that means
      // headers are missing, so it counts as malformed.
      if (got < 0 || (got == 0 && theora.setup == nullptr)) {
        return Error(fmt::format("theora header: {}", header_reason(got < 0 ? got : TH_EBADHEADER)));
      }
      if (theora.setup == nullptr) continue;
      if (auto size = check_frame_size(theora.info); !size) return size;
      headers_done = true;
      const th_info& info = theora.info;
      const double fps = info.fps_numerator != 0 && info.fps_denominator != 0
                             ? static_cast<double>(info.fps_numerator) / info.fps_denominator
                             : DEFAULT_FPS;
      if (!header.send(VideoHeader{info.pic_width, info.pic_height, fps})) return {};
      theora.decoder = th_decode_alloc(&theora.info, theora.setup);
      if (theora.decoder == nullptr) return Error("theora decoder: the stream's set-up was refused");
      region = {info.pic_x, info.pic_y, std::max(info.pic_width, 1u), std::max(info.pic_height, 1u)};
      continue;
    }

    ogg_packet op = as_ogg_packet(packet, packet_number++);
    const int got = th_decode_packetin(theora.decoder, &op, nullptr);
    // A duplicate frame is still sent, since due times follow from frame numbers and leaving it
    // out would make later frames early.
    if (got != 0 && got != TH_DUPFRAME) {
      log::debug(log::Target::Video, "skipped a Theora packet the decoder refused ({})", got);
      continue;
    }
    // These planes point into the decoder's memory, so they are converted before the next packet
    // is decoded.
    th_ycbcr_buffer planes;
    if (th_decode_ycbcr_out(theora.decoder, planes) != 0) continue;
    VideoFrame frame;
    frame.pixels = pool->take();
    frame.pool = pool;
    frame.width = region.width;
    frame.height = region.height;
    frame.number = sent;
    // Resizes the buffer and overwrites its stale pixels.
    ycbcr_to_rgba(picture_of(planes), region, frame.pixels);
    if (!frames.send(std::move(frame))) return {};
    ++sent;
  }
}

void video_thread_entry(std::vector<std::uint8_t> bytes, QueueSender<VideoFrame> frames,
                        QueueSender<VideoHeaderMessage> header, StopFlag stop) {
  // The senders stay alive here after the call, so that a failure can still be reported through
  // header.
  auto status = video_thread(std::move(bytes), frames, header, stop);
  if (!status && !header.send(status.error().full())) {
    log::error(log::Target::Video, "cutscene stopped early: {}", status.error().full());
  }
}

}  // namespace quorin::video
