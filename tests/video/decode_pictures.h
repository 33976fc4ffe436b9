// Decodes a one-stream Theora clip straight through the decoder, picture by picture, for checks and
// measurements that need the decoder's own planes.
#pragma once

#include <ogg/ogg.h>
#include <theora/theoradec.h>

#include <cstdint>
#include <span>

#include "video/ogg_packet_reader.h"
#include "video/theora_planes.h"
#include "video/ycbcr_to_rgba.h"

namespace quorin::video::reference {

// Hands each decoded picture and the header's picture region to `use`. The number of pictures, or -1
// when the headers are refused.
template <typename Use>
int decode_pictures(std::span<const std::uint8_t> clip, Use&& use) {
  OggPacketReader reader(clip);
  th_info info;
  th_comment comment;
  th_info_init(&info);
  th_comment_init(&comment);
  th_setup_info* setup = nullptr;
  th_dec_ctx* decoder = nullptr;
  std::int64_t number = 0;
  int pictures = 0;
  for (auto packet = reader.next(); packet && *packet; packet = reader.next()) {
    ogg_packet op{};
    op.packet = (*packet)->data.data();
    op.bytes = static_cast<long>((*packet)->data.size());
    op.b_o_s = (*packet)->bos ? 1 : 0;
    op.granulepos = -1;
    op.packetno = number++;
    if (number <= 3) {
      if (th_decode_headerin(&info, &comment, &setup, &op) <= 0) break;
      if (number == 3) decoder = th_decode_alloc(&info, setup);
      continue;
    }
    th_ycbcr_buffer planes;
    if (decoder == nullptr || th_decode_packetin(decoder, &op, nullptr) < 0) break;
    if (th_decode_ycbcr_out(decoder, planes) != 0) continue;
    use(picture_of(planes), PictureRegion{info.pic_x, info.pic_y, info.pic_width, info.pic_height});
    ++pictures;
  }
  const bool decoded = decoder != nullptr;
  th_decode_free(decoder);
  th_setup_free(setup);
  th_comment_clear(&comment);
  th_info_clear(&info);
  return decoded ? pictures : -1;
}

}  // namespace quorin::video::reference
