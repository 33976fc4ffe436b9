/*
 * Checks the conversion of Lua 5.1 chunks between widths of the string length field. ChunkBuilder
 * writes the same functions at 4 and 8 bytes, so one build serves as input and the other as the
 * exact expected output. It also remembers where each field starts, which gives the offset a
 * truncated chunk must report. The remaining tests damage the header, counts, lengths or nesting
 * and compare the whole message, offset included.
 */
#include "bytecode/chunk_converter.h"
#include "chunk_builder.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <string>

namespace quorin {
namespace {

using testing::ChunkBuilder;

// One function with every kind of field: two string constants, a local and an upvalue name.
void write_function(ChunkBuilder& b, int nested = 0) {
  // The order follows the chunk layout: source name, 12 fixed bytes, code, constants, nested
  // functions, line numbers, locals, upvalue names. The converter finds fields by walking them, so
  // one out of place would shift all that follow.
  b.string("@t.lua");
  b.raw(12);
  b.int_array(2);
  b.i32(5);
  b.raw(1, 0);                  // nil
  b.raw(1, 1), b.raw(1, 1);     // boolean true
  b.raw(1, 3), b.raw(8, 0x40);  // number
  b.raw(1, 4), b.string("alpha");
  b.raw(1, 4), b.string("");
  b.i32(nested);
  for (int i = 0; i < nested; ++i) write_function(b);
  b.int_array(2);
  b.i32(1);
  b.string("x");
  b.raw(8, 0);
  b.i32(2);
  b.string("up");
  // An absent string is a length of 0 and nothing else, while the empty constant above has length
  // 1 and a NUL. Both length fields must be widened.
  b.absent_string();
}

ChunkBuilder sample_chunk(uint8_t width = 4, uint8_t format = 0) {
  ChunkBuilder b(width, format);
  write_function(b, 1);
  return b;
}

// Folds success and failure into one string, so a table can expect "ok" or an exact message.
std::string message_of(const Result<std::vector<uint8_t>>& r) { return r.ok() ? "ok" : r.error().full(); }

TEST(ChunkConverter, WidensEveryStringAndNothingElse) {
  const auto narrow = sample_chunk(4);
  const auto wide = sample_chunk(8);
  auto converted = convert_chunk(narrow.bytes());
  ASSERT_TRUE(converted.ok()) << converted.error().full();
  EXPECT_EQ(*converted, wide.bytes());
  // Two functions with 6 strings each make 12 length fields, and each grows by 4 bytes: 48 in all.
  EXPECT_EQ(converted->size(), narrow.size() + 4 * 12) << "6 Strings per function, absent ones included";
}

TEST(ChunkConverter, HeaderChecks) {
  std::vector<uint8_t> valid = sample_chunk().bytes();
  // Changes one header byte in a copy, so each case has a single fault and the valid chunk stays
  // intact for the next.
  const auto patched = [&](size_t at, uint8_t v) {
    auto b = valid;
    b[at] = v;
    return b;
  };
  const std::string text = "print('hello')";
  struct {
    const char* label;
    std::vector<uint8_t> bytes;
    std::string message;
  } cases[] = {
      {"empty", {}, "not a Lua 5.1 chunk"},
      {"11 header bytes", {valid.begin(), valid.begin() + 11}, "not a Lua 5.1 chunk"},
      {"a text script", {text.begin(), text.end()}, "not a Lua 5.1 chunk"},
      {"signature", patched(1, 'l'), "not a Lua 5.1 chunk"},
      {"version 5.0", patched(4, 0x50), "not a Lua 5.1 chunk"},
      {"big-endian", patched(6, 0), "unsupported Lua 5.1 chunk layout"},
      {"8-byte int", patched(7, 8), "unsupported Lua 5.1 chunk layout"},
      {"8-byte instruction", patched(9, 8), "unsupported Lua 5.1 chunk layout"},
      {"float numbers", patched(10, 4), "unsupported Lua 5.1 chunk layout"},
      {"integral numbers", patched(11, 1), "unsupported Lua 5.1 chunk layout"},
      {"size_t width 0", patched(8, 0), "malformed Lua chunk: bad size_t width 0"},
      {"size_t width 9", patched(8, 9), "malformed Lua chunk: bad size_t width 9"},
      {"header alone", {valid.begin(), valid.begin() + 12}, "truncated chunk at 12"},
      {"format byte 5 is copied", patched(5, 5), "ok"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(message_of(convert_chunk(c.bytes)), c.message);
  }
  auto format5 = convert_chunk(patched(5, 5));
  ASSERT_TRUE(format5.ok());
  EXPECT_EQ((*format5)[5], 5);
}

TEST(ChunkConverter, EveryCutReportsWhereTheCutItemStarts) {
  const auto chunk = sample_chunk();
  // The byte at index len is the first one cut off, so field_at(len) names the field that could
  // not be read. A cut at 14 falls inside the source name's length and reports 12; a cut at 16
  // reports 16, where its text starts.
  for (size_t len = 0; len < chunk.size(); ++len) {
    SCOPED_TRACE(len);
    const std::span<const uint8_t> prefix(chunk.bytes().data(), len);
    const std::string want =
        len < 12 ? "not a Lua 5.1 chunk" : "truncated chunk at " + std::to_string(chunk.field_at(len));
    ASSERT_EQ(message_of(convert_chunk(prefix)), want);
  }
}

TEST(ChunkConverter, MalformedBodies) {
  // Fields laid out by hand; offsets after the 12-byte header: source 4, block 12, code count 4.
  const auto body = [](auto&& write) {
    ChunkBuilder b;
    b.absent_string();
    b.raw(12);
    write(b);
    return convert_chunk(b.bytes());
  };
  // The code count sits at 12 + 4 + 12 = 28. Unlike the counts of constants or locals, a negative
  // one here is an error.
  EXPECT_EQ(message_of(body([](ChunkBuilder& b) { b.i32(-1); })), "malformed Lua chunk: negative array count at 28");
  EXPECT_EQ(message_of(body([](ChunkBuilder& b) {
              b.int_array(0);
              b.i32(1);
              b.raw(1, 2);
            })),
            "bad constant type 2");
  EXPECT_EQ(message_of(body([](ChunkBuilder& b) {
              b.int_array(0);
              b.i32(2);
              b.raw(1, 0);
              b.raw(1, 255);
            })),
            "bad constant type 255");
  EXPECT_EQ(message_of(body([](ChunkBuilder& b) {
              b.int_array(0);
              b.i32(0);
              b.i32(0);
              // Three counts of 4 bytes follow offset 28, so the line number count is at 40.
              b.i32(-7);
            })),
            "malformed Lua chunk: negative array count at 40");
  // A length near 2^32 must not wrap the bounds test.
  EXPECT_EQ(message_of(body([](ChunkBuilder& b) {
              b.int_array(0);
              b.i32(1);
              b.raw(1, 4);
              // The type byte is at 36 and the length at 37 to 40, so the text that is too long
              // starts at 41.
              b.raw(4, 0xFF);
            })),
            "truncated chunk at 41");
  // Negative counts of constants, prototypes, locals and upvalues mean none, and are copied.
  auto negative = body([](ChunkBuilder& b) {
    b.int_array(0);
    b.i32(-1);
    b.i32(-2);
    b.int_array(0);
    b.i32(-3);
    b.i32(INT32_MIN);
  });
  ASSERT_TRUE(negative.ok()) << negative.error().full();
  // The header, the source length widened to 8, the fixed block and six counts copied as they are:
  // 56 bytes.
  EXPECT_EQ(negative->size(), 12 + 8 + 12 + 4 * 6);
}

TEST(ChunkConverter, HugeLengthFromAWideSizeT) {
  ChunkBuilder b(7);
  // Seven bytes of 0xFF give a length of 2^56 - 1. The chunk ends right after them, at 12 + 7 =
  // 19.
  b.raw(7, 0xFF);
  EXPECT_EQ(message_of(convert_chunk(b.bytes())), "truncated chunk at 19");
}

// Nested functions sit between a function's constants and its line numbers. So the first loop
// writes all the opening parts, outermost first, and the second all the closing parts. Those are
// identical, so their order does not show.
ChunkBuilder nested_chunk(int depth) {
  ChunkBuilder b;
  for (int d = 1; d <= depth; ++d) {
    b.absent_string();
    b.raw(12);
    b.int_array(0);
    b.i32(0);
    // Each level but the innermost announces one nested function.
    b.i32(d < depth ? 1 : 0);
  }
  for (int d = 1; d <= depth; ++d) {
    b.int_array(0);
    b.i32(0);
    b.i32(0);
  }
  return b;
}

TEST(ChunkConverter, NestingStopsAt200Levels) {
  EXPECT_TRUE(convert_chunk(nested_chunk(200).bytes()).ok());
  // Each level's fields before its nested prototypes take 28 bytes.
  EXPECT_EQ(message_of(convert_chunk(nested_chunk(201).bytes())),
            "malformed Lua chunk: prototypes nested deeper than 200 at " + std::to_string(12 + 28 * 200));
  // The same offset as for 201 levels shows that the walk stops at the limit, however deep the
  // input goes.
  EXPECT_EQ(message_of(convert_chunk(nested_chunk(10000).bytes())),
            "malformed Lua chunk: prototypes nested deeper than 200 at " + std::to_string(12 + 28 * 200));
}

TEST(ChunkConverter, TrailingBytes) {
  const std::vector<uint8_t> junk(10, 0x5A);
  {
    auto wide = sample_chunk(8).bytes();
    wide.insert(wide.end(), junk.begin(), junk.end());
    testing::LogCapture log;
    auto out = convert_chunk(wide);
    ASSERT_TRUE(out.ok());
    EXPECT_EQ(*out, wide) << "an 8-byte chunk is copied whole, junk included";
    EXPECT_TRUE(log.lines().empty());
  }
  {
    auto narrow = sample_chunk(4).bytes();
    narrow.insert(narrow.end(), junk.begin(), junk.end());
    testing::LogCapture log;
    auto out = convert_chunk(narrow);
    ASSERT_TRUE(out.ok());
    // When the widths differ, the output is rebuilt from the fields walked, so trailing bytes are
    // dropped and their number is logged.
    EXPECT_EQ(*out, sample_chunk(8).bytes());
    EXPECT_TRUE(log.contains("DEBUG quorin::bytecode ignoring 10 trailing bytes after Lua chunk"));
  }
}

TEST(ChunkConverter, NarrowingIsTheInverseWalk) {
  auto narrowed = resize_chunk_size_t(sample_chunk(8).bytes(), 4);
  ASSERT_TRUE(narrowed.ok());
  EXPECT_EQ(*narrowed, sample_chunk(4).bytes());
  ChunkBuilder b(8);
  b.raw(8, 0);  // length 2^32 + 1 does not fit 4 bytes
  auto too_long = b.bytes();
  // The length is little-endian at 12 to 19, so byte 16 adds 2^32 and byte 12 adds 1. The chunk
  // has no text after it, yet the message is about the width, so that test comes before the one
  // for truncation.
  too_long[16] = 1;
  too_long[12] = 1;
  EXPECT_EQ(message_of(resize_chunk_size_t(too_long, 4)),
            "malformed Lua chunk: string of 4294967297 bytes does not fit a 4-byte size_t at 12");
}

}  // namespace
}  // namespace quorin
