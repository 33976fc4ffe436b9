// Feeds fuzzed Theora packets to the cutscene player inside Ogg pages with valid checksums, so that
// mutations reach the header parser and the decoder instead of stopping at the page checksum.
//
// Input: packets, each a 16-bit little-endian length and that many bytes (a short last packet takes
// what is left). They form one logical stream; the first is its beginning-of-stream packet and the
// three header packets get pages of their own, as an encoder writes them.
#include "video/video_player.h"

#include <ogg/ogg.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

constexpr int HEADER_PACKETS = 3;

void append_page(std::vector<uint8_t>& out, const ogg_page& page) {
  out.insert(out.end(), page.header, page.header + page.header_len);
  out.insert(out.end(), page.body, page.body + page.body_len);
}

std::vector<uint8_t> paginate(const uint8_t* data, size_t size) {
  std::vector<uint8_t> out;
  ogg_stream_state stream;
  ogg_stream_init(&stream, 0x51u);
  ogg_page page;
  int64_t number = 0;
  size_t at = 0;
  while (at < size) {
    size_t length = data[at];
    if (at + 1 < size) length |= size_t{data[at + 1]} << 8;
    at += 2;
    length = std::min(length, size - std::min(at, size));
    ogg_packet packet{};
    packet.packet = const_cast<unsigned char*>(data + std::min(at, size));
    packet.bytes = static_cast<long>(length);
    packet.b_o_s = number == 0;
    packet.e_o_s = at + length >= size;
    packet.granulepos = number < HEADER_PACKETS ? 0 : number - HEADER_PACKETS;
    packet.packetno = number;
    at += length;
    ogg_stream_packetin(&stream, &packet);
    ++number;
    if (number <= HEADER_PACKETS) {
      while (ogg_stream_flush(&stream, &page) != 0) append_page(out, page);
    } else {
      while (ogg_stream_pageout(&stream, &page) != 0) append_page(out, page);
    }
  }
  while (ogg_stream_flush(&stream, &page) != 0) append_page(out, page);
  ogg_stream_clear(&stream);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto player = quorin::start_video(paginate(data, size));
  if (!player) return 0;
  while (auto frame = player->frames.receive()) {
    if (frame->pixels.size() != std::size_t{frame->width} * frame->height * 4) std::abort();
  }
  return 0;
}
