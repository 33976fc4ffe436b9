// Writes Lua 5.1 chunks field by field for tests, remembering where each field starts so that a
// test knows the offset a cut at any byte must report.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorin::testing {

class ChunkBuilder {
 public:
  explicit ChunkBuilder(uint8_t width = 4, uint8_t format = 0) : width_(width) {
    bytes_ = {0x1B, 'L', 'u', 'a', 0x51, format, 1, 4, width, 4, 8, 0};
  }

  // A String: the length field, then the text and its NUL; an absent String is a zero length.
  void string(std::string_view text) {
    field([&] { put_le(text.size() + 1, width_); });
    field([&] {
      bytes_.insert(bytes_.end(), text.begin(), text.end());
      bytes_.push_back(0);
    });
  }
  void absent_string() {
    field([&] { put_le(0, width_); });
  }
  void i32(int32_t v) {
    field([&] { put_le(static_cast<uint32_t>(v), 4); });
  }
  void raw(size_t count, uint8_t fill = 0xAB) {
    field([&] { bytes_.insert(bytes_.end(), count, fill); });
  }
  void int_array(int32_t count) {
    i32(count);
    if (count > 0) raw(4 * size_t(count), 0x11);
  }

  // Start of the field holding byte `offset`: what a cut at `offset` must report.
  size_t field_at(size_t offset) const {
    for (const auto& f : fields_) {
      if (offset < f.second) return f.first;
    }
    return bytes_.size();
  }

  size_t size() const { return bytes_.size(); }
  const std::vector<uint8_t>& bytes() const { return bytes_; }

 private:
  template <typename F>
  void field(F write) {
    const size_t start = bytes_.size();
    write();
    if (bytes_.size() > start) fields_.emplace_back(start, bytes_.size());
  }
  void put_le(uint64_t v, unsigned width) {
    for (unsigned i = 0; i < width; ++i) bytes_.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }

  uint8_t width_;
  std::vector<uint8_t> bytes_;
  std::vector<std::pair<size_t, size_t>> fields_;
};

}  // namespace quorin::testing
