/*
 * Rewrites a precompiled Lua 5.1 chunk so that its string lengths take a different number of
 * bytes. resize_chunk_size_t checks the header, then a converter walks the function tree once from
 * front to back, with pos_ moving over the input while out_ grows. Only the lengths are
 * re-encoded, but everything else must be parsed too, as a string is found only by stepping over
 * what comes before it. A fault at any depth is thrown and becomes the returned Error.
 */
#include "bytecode/chunk_converter.h"

#include "base/log.h"

#include <fmt/format.h>

#include <cstring>
#include <utility>

namespace quorin {
namespace {

constexpr uint8_t SIGNATURE[5] = {0x1B, 'L', 'u', 'a', 0x51};

// Thrown inside one conversion only, caught in resize_chunk_size_t: the walk has no other exits
// and every helper would otherwise need to thread a Result through.
struct ChunkFault {
  Error error;
};

class ChunkConverter {
 public:
  // The caller must have checked that src holds a full header and that both widths are 1 to 8.
  ChunkConverter(std::span<const uint8_t> src, uint8_t width, uint8_t target)
      : src_(src), width_(width), target_(target) {
    out_.reserve(src.size() + src.size() / 4);
    out_.insert(out_.end(), src.begin(), src.begin() + LUA_CHUNK_HEADER_SIZE);
    // Byte 8 states the width of size_t, the one header field that changes.
    out_[8] = target;
  }

  void convert_function(int depth) {
    // Nested functions are converted by recursion, so this limit bounds the stack a chunk can use.
    if (depth > MAX_PROTO_DEPTH) {
      fail(fmt::format("malformed Lua chunk: prototypes nested deeper than {} at {}", MAX_PROTO_DEPTH, pos_));
    }
    convert_string();
    // Two 4-byte line numbers, then four single bytes: upvalue count, parameter count, vararg flag
    // and stack size.
    copy(12);
    convert_int_array();

    const int32_t constants = copy_i32();
    for (int32_t i = 0; i < constants; ++i) {
      need(1);
      const uint8_t type = src_[pos_];
      copy(1);
      switch (type) {
        case 0:
          break;
        case 1:
          copy(1);
          break;
        case 3:
          copy(8);
          break;
        case 4:
          convert_string();
          break;
        default:
          fail(fmt::format("bad constant type {}", type));
      }
    }

    const int32_t protos = copy_i32();
    for (int32_t i = 0; i < protos; ++i) convert_function(depth + 1);

    // The debug part starts here: line numbers, then each local's name with two 4-byte instruction
    // positions, then upvalue names. In a stripped chunk these counts are 0.
    convert_int_array();

    const int32_t locals = copy_i32();
    for (int32_t i = 0; i < locals; ++i) {
      convert_string();
      copy(8);
    }

    const int32_t upvalues = copy_i32();
    for (int32_t i = 0; i < upvalues; ++i) convert_string();
  }

  void convert_string() {
    need(width_);
    uint64_t length = 0;
    for (unsigned i = 0; i < width_; ++i) length |= uint64_t{src_[pos_ + i]} << (8 * i);
    // A shift by 64 bits is undefined, so a target of 8 skips the test; any length fits it anyway.
    // For a target of 4, a length of 2^32 leaves 1 after the shift and is refused.
    if (target_ < 8 && (length >> (8 * target_)) != 0) {
      fail(fmt::format("malformed Lua chunk: string of {} bytes does not fit a {}-byte size_t at {}", length, target_,
                       pos_));
    }
    pos_ += width_;
    // Lowest byte first, so the length 5 widened from 4 to 8 bytes is 05 followed by seven zeros.
    for (unsigned i = 0; i < target_; ++i) out_.push_back(static_cast<uint8_t>(length >> (8 * i)));
    copy(length);
  }

  void convert_int_array() {
    const size_t at = pos_;
    const int32_t n = copy_i32();
    // Must come before the cast below, which would turn -1 into a huge count. The start was saved
    // because pos_ has already moved past the count.
    if (n < 0) fail(fmt::format("malformed Lua chunk: negative array count at {}", at));
    copy(uint64_t{4} * static_cast<uint64_t>(n));
  }

  int32_t read_chunk_i32() {
    need(4);
    uint32_t v = 0;
    for (unsigned i = 0; i < 4; ++i) v |= uint32_t{src_[pos_ + i]} << (8 * i);
    pos_ += 4;
    return static_cast<int32_t>(v);
  }

  size_t pos() const { return pos_; }
  std::vector<uint8_t> take() && { return std::move(out_); }

 private:
  int32_t copy_i32() {
    const size_t at = pos_;
    const int32_t v = read_chunk_i32();
    out_.insert(out_.end(), src_.begin() + at, src_.begin() + at + 4);
    return v;
  }

  // Written as remaining >= count so that a huge length cannot wrap the test.
  void need(uint64_t count) const {
    if (src_.size() - pos_ < count) fail(fmt::format("truncated chunk at {}", pos_));
  }

  void copy(uint64_t count) {
    need(count);
    out_.insert(out_.end(), src_.begin() + pos_, src_.begin() + pos_ + count);
    pos_ += count;
  }

  [[noreturn]] static void fail(std::string message) { throw ChunkFault{Error(std::move(message))}; }

  std::span<const uint8_t> src_;
  size_t pos_ = LUA_CHUNK_HEADER_SIZE;
  uint8_t width_;
  uint8_t target_;
  std::vector<uint8_t> out_;
};

}  // namespace

Result<std::vector<uint8_t>> resize_chunk_size_t(std::span<const uint8_t> chunk, uint8_t target_width) {
  if (chunk.size() < LUA_CHUNK_HEADER_SIZE || std::memcmp(chunk.data(), SIGNATURE, sizeof SIGNATURE) != 0) {
    return Error("not a Lua 5.1 chunk");
  }
  // Little-endian, 4-byte int, 4-byte instructions and 8-byte floating-point numbers: the walk has
  // these sizes built in.
  if (chunk[6] != 1 || chunk[7] != 4 || chunk[9] != 4 || chunk[10] != 8 || chunk[11] != 0) {
    return Error("unsupported Lua 5.1 chunk layout");
  }
  const uint8_t width = chunk[8];
  if (width == 0 || width > 8) return Error(fmt::format("malformed Lua chunk: bad size_t width {}", width));
  if (target_width == 0 || target_width > 8) {
    return Error(fmt::format("malformed Lua chunk: bad size_t width {}", target_width));
  }
  // The body is not walked in this case, so trailing bytes are kept, unlike after a conversion.
  if (width == target_width) return std::vector<uint8_t>(chunk.begin(), chunk.end());

  ChunkConverter converter(chunk, width, target_width);
  try {
    converter.convert_function(1);
  } catch (ChunkFault& fault) {
    // The partly written output is dropped along with the converter.
    return std::move(fault.error);
  }
  if (const size_t rest = chunk.size() - converter.pos(); rest > 0) {
    log::debug(log::Target::Bytecode, "ignoring {} trailing bytes after Lua chunk", rest);
  }
  return std::move(converter).take();
}

Result<std::vector<uint8_t>> convert_chunk(std::span<const uint8_t> chunk) {
  return resize_chunk_size_t(chunk, NATIVE_SIZE_T_WIDTH);
}

}  // namespace quorin
