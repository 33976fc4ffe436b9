// Reads the packets of every logical stream of an Ogg file held in memory, in file order.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "base/error.h"

namespace quorin::video {

struct OggPacket {
  std::uint32_t serial = 0;
  bool bos = false;  // the first packet of its logical stream
  std::vector<std::uint8_t> data;
};

class OggPacketReader {
 public:
  // A file has a handful of streams; many more is malformed input that would only cost memory.
  static constexpr std::size_t MAX_STREAMS = 16;

  explicit OggPacketReader(std::span<const std::uint8_t> bytes);
  OggPacketReader(const OggPacketReader&) = delete;
  OggPacketReader& operator=(const OggPacketReader&) = delete;
  ~OggPacketReader();

  // The next packet; empty at the end of the data (a cut-off last page is dropped). Bytes between pages
  // that hold no valid page are skipped with a warning, and a packet cut by a lost page is dropped.
  // Errors: "ogg: out of memory", "ogg: more than {} streams".
  Result<std::optional<OggPacket>> next();

  // From now on pages of every other stream are passed over without being assembled.
  void follow_only(std::uint32_t serial);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace quorin::video
