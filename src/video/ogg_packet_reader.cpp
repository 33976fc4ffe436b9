#include "video/ogg_packet_reader.h"

#include <ogg/ogg.h>

#include <fmt/format.h>
#include <algorithm>
#include <cstring>
#include <deque>
#include <utility>

#include "base/log.h"

namespace quorin::video {

namespace {

// Small feeds keep libogg's copy of the file small.
constexpr std::size_t FEED_BYTES = 64 * 1024;

struct Stream {
  std::uint32_t serial;
  ogg_stream_state state;
};

}  // namespace

struct OggPacketReader::State {
  std::span<const std::uint8_t> bytes;
  std::size_t fed = 0;
  std::size_t page_end = 0;  // offset just past the last page read
  ogg_sync_state sync{};
  std::deque<Stream> streams;
  std::optional<std::uint32_t> only;
  std::deque<OggPacket> ready;

  ~State() {
    for (auto& s : streams) ogg_stream_clear(&s.state);
    ogg_sync_clear(&sync);
  }

  Stream* stream_for(std::uint32_t serial) {
    for (auto& s : streams) {
      if (s.serial == serial) return &s;
    }
    return nullptr;
  }

  // Reads the next page into `page`; false at the end of the data. Bytes that hold no valid page (junk,
  // a damaged page) are passed over: the stream goes on at the next page that checks out.
  Result<bool> next_page(ogg_page& page) {
    for (;;) {
      const int got = ogg_sync_pageout(&sync, &page);
      if (got == 1) {
        const std::size_t page_len = static_cast<std::size_t>(page.header_len + page.body_len);
        const std::size_t at = read_offset() - page_len;
        if (at > page_end) {
          log::warn(log::Target::Video, "ogg: skipped {} bytes holding no valid page before byte {}", at - page_end,
                    at);
        }
        page_end = at + page_len;
        return true;
      }
      if (got < 0) continue;  // libogg dropped bytes to find the next page
      if (fed == bytes.size()) return false;
      const std::size_t n = std::min(FEED_BYTES, bytes.size() - fed);
      char* buffer = ogg_sync_buffer(&sync, static_cast<long>(n));
      if (buffer == nullptr) return Error("ogg: out of memory");
      std::memcpy(buffer, bytes.data() + fed, n);
      ogg_sync_wrote(&sync, static_cast<long>(n));
      fed += n;
    }
  }

  // Offset in the file of the first byte libogg has not consumed yet.
  std::size_t read_offset() const { return fed - static_cast<std::size_t>(sync.fill - sync.returned); }
};

OggPacketReader::OggPacketReader(std::span<const std::uint8_t> bytes) : state_(std::make_unique<State>()) {
  state_->bytes = bytes;
  ogg_sync_init(&state_->sync);
}

OggPacketReader::~OggPacketReader() = default;

void OggPacketReader::follow_only(std::uint32_t serial) {
  state_->only = serial;
  auto& streams = state_->streams;
  for (auto it = streams.begin(); it != streams.end();) {
    if (it->serial != serial) {
      ogg_stream_clear(&it->state);
      it = streams.erase(it);
    } else {
      ++it;
    }
  }
  std::erase_if(state_->ready, [&](const OggPacket& p) { return p.serial != serial; });
}

Result<std::optional<OggPacket>> OggPacketReader::next() {
  auto& s = *state_;
  while (s.ready.empty()) {
    ogg_page page;
    auto more = s.next_page(page);
    if (!more) return std::move(more).error();
    if (!*more) return std::optional<OggPacket>{};
    const auto serial = static_cast<std::uint32_t>(ogg_page_serialno(&page));
    if (s.only && *s.only != serial) continue;
    Stream* stream = s.stream_for(serial);
    if (stream == nullptr) {
      if (s.streams.size() >= MAX_STREAMS) return Error(fmt::format("ogg: more than {} streams", MAX_STREAMS));
      stream = &s.streams.emplace_back(Stream{serial, {}});
      ogg_stream_init(&stream->state, static_cast<int>(serial));
    }
    if (ogg_stream_pagein(&stream->state, &page) != 0) continue;  // a page out of sequence adds nothing
    ogg_packet packet;
    for (int got; (got = ogg_stream_packetout(&stream->state, &packet)) != 0;) {
      if (got < 0) continue;  // a gap: the decoder copes with the missing packet
      OggPacket out;
      out.serial = serial;
      out.bos = packet.b_o_s != 0;
      out.data.assign(packet.packet, packet.packet + packet.bytes);
      s.ready.push_back(std::move(out));
    }
  }
  OggPacket packet = std::move(s.ready.front());
  s.ready.pop_front();
  return std::optional<OggPacket>(std::move(packet));
}

}  // namespace quorin::video
