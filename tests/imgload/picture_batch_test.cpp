#include "imgload/picture_batch.h"
#include "imgload/decode_image.h"
#include "picture_writer/picture_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <new>
#include <optional>
#include <string>

namespace quorin {
namespace {

namespace pw = picture_writer;

std::vector<uint8_t> tga_of_width(uint32_t w) {
  return pw::encode_tga({std::vector<uint8_t>(size_t{w} * 2 * 4, 200), w, 2}, {});
}

// Jobs of differing sizes (started largest first) must still come back under their own index, and
// every way of failing gives none without disturbing the others, whether the files come with the
// jobs or are read by the batch, and whether the caller takes them by index or as they are ready.
TEST(PictureBatch, EachPictureUnderItsOwnIndexWhateverTheThreads) {
  for (unsigned workers : {0u, 1u, 3u, 16u}) {
    WorkerPool pool(workers);  // one pool serves batch after batch, as in the engine
    for (const bool readers : {false, true}) {
      for (const bool as_ready : {false, true}) {
        SCOPED_TRACE(testing::Message() << workers << " workers" << (readers ? ", files read by the batch" : "")
                                        << (as_ready ? ", taken as ready" : ""));
        std::vector<PictureJob> jobs;
        for (uint32_t w : {3u, 40u, 1u, 17u}) jobs.push_back({AssetKind::Tga, tga_of_width(w), {}});
        jobs.push_back({AssetKind::Tga, std::nullopt, {}});                // the read failed
        jobs.push_back({AssetKind::Jpg, std::vector<uint8_t>{1, 2}, {}});  // undecodable
        jobs.push_back({AssetKind::Ogg, tga_of_width(5), {}});             // no picture kind
        std::atomic<int> reads = 0;
        if (readers) {
          for (PictureJob& job : jobs) {
            job.read = [bytes = std::move(job.bytes), &reads] {
              ++reads;
              return bytes;
            };
            job.bytes.reset();
          }
          jobs[4].read = [&reads]() -> std::optional<std::vector<uint8_t>> {
            ++reads;
            throw std::bad_alloc();  // counts as unreadable
          };
        }
        PictureBatch batch(std::move(jobs), &pool);
        ASSERT_EQ(batch.size(), 7u);
        // By index, out of order: the caller need not follow the decoding order either.
        std::vector<size_t> order = {6, 2, 0, 5, 1, 4, 3};
        std::vector<bool> taken(7, false);
        for (size_t n = 0; n < 7; ++n) {
          const size_t i = as_ready ? batch.next_ready() : order[n];
          ASSERT_LT(i, 7u);
          ASSERT_FALSE(taken[i]) << "job " << i << " handed over twice";
          taken[i] = true;
          const auto picture = batch.take(i);
          const uint32_t width[] = {3, 40, 1, 17};
          if (i < 4) {
            ASSERT_TRUE(picture) << "job " << i;
            EXPECT_EQ(picture->width, width[i]) << "job " << i;
          } else {
            EXPECT_FALSE(picture) << "job " << i;
          }
          EXPECT_EQ(batch.was_read(i), i != 4) << "job " << i;
        }
        EXPECT_EQ(batch.next_ready(), 7u) << "nothing is left";
        EXPECT_FALSE(batch.take(0)) << "a picture is handed over once";
        EXPECT_FALSE(batch.take(7)) << "out of range";
        EXPECT_EQ(reads, readers ? 7 : 0) << "each file is read once";
      }
    }
  }
}

// Decoding writes into a lent buffer that is large enough and never into one that is too small;
// the picture is the same either way.
TEST(PictureBatch, DecodersWriteIntoASpareLargeEnough) {
  const pw::RgbaPicture source{std::vector<uint8_t>(size_t{16} * 8 * 4, 90), 16, 8};
  const struct {
    AssetKind kind;
    std::vector<uint8_t> bytes;
  } files[] = {{AssetKind::Tga, pw::encode_tga(source, {pw::TgaType::RleColour, 32})},
               {AssetKind::Jpg, *pw::encode_jpeg(source, {90, false})}};
  for (const auto& file : files) {
    SCOPED_TRACE(file.kind == AssetKind::Tga ? "tga" : "jpg");
    const auto fresh = decode_image(file.kind, file.bytes);
    ASSERT_TRUE(fresh);
    for (const size_t capacity : {size_t{16} * 8 * 4, size_t{100000}, size_t{16}}) {
      PixelBuffer spare;
      spare.reserve(capacity);
      spare.assign(7, 1);
      const uint8_t* lent = spare.data();
      const auto picture = decode_image(file.kind, file.bytes, std::move(spare));
      ASSERT_TRUE(picture) << capacity;
      EXPECT_EQ(picture->rgba.data() == lent, capacity >= fresh->rgba.size()) << capacity;
      EXPECT_EQ(picture->rgba, fresh->rgba) << capacity;
    }
  }
}

// Buffers lent at the start and given back after an upload go to the pictures still to decode;
// what is left over comes back for the next batch.
TEST(PictureBatch, ReusesTheBuffersGivenBack) {
  PixelBuffer spare;
  spare.resize(4096);
  const uint8_t* lent = spare.data();
  std::vector<PixelBuffer> spares;
  spares.push_back(std::move(spare));
  std::vector<PictureJob> jobs(3, PictureJob{AssetKind::Tga, tga_of_width(64), {}});
  PictureBatch batch(std::move(jobs), nullptr, std::move(spares));  // no workers: each decodes when taken
  auto first = batch.take(0);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->rgba.data(), lent);
  batch.give_back(std::move(first->rgba));
  auto second = batch.take(1);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->rgba.data(), lent);
  auto third = batch.take(2);
  ASSERT_TRUE(third);
  EXPECT_NE(third->rgba.data(), lent);
  batch.give_back(std::move(third->rgba));
  batch.give_back(PixelBuffer{});  // nothing to lend
  EXPECT_EQ(batch.take_spares().size(), 1u);
  EXPECT_TRUE(batch.take_spares().empty());
}

// However the threads run, decoded pictures waiting to be taken stay within the budget, except for
// the one the caller needs next; a picture too large for the GPU or its own file is refused from
// its header without being decoded.
TEST(PictureBatch, HoldsNoMoreThanTheBudgetAndRefusesFromHeaders) {
  constexpr uint64_t PICTURE = 64 * 2 * 4;
  for (const uint64_t budget : {uint64_t{0}, 3 * PICTURE}) {
    for (unsigned workers : {0u, 1u, 3u, 8u}) {
      SCOPED_TRACE(testing::Message() << "budget " << budget << ", " << workers << " workers");
      WorkerPool pool(workers);
      std::vector<PictureJob> jobs(10, PictureJob{AssetKind::Tga, tga_of_width(64), {}});
      jobs[4] = {AssetKind::Tga, tga_of_width(300), {}};  // wider than the GPU takes
      auto bomb = tga_of_width(64);
      bomb[12] = bomb[13] = bomb[14] = bomb[15] = 0xF0;  // 61680 x 61680 from a few hundred bytes
      jobs[7] = {AssetKind::Tga, bomb, {}};
      PictureBatch batch(std::move(jobs), &pool, {}, {256, budget});
      for (size_t i = 0; i < batch.size(); ++i) {
        const auto picture = batch.take(i);
        if (i == 4 || i == 7) {
          ASSERT_FALSE(picture.ok()) << i;
          EXPECT_NE(picture.error().full().find(i == 4 ? "300x2" : "61680x61680"), std::string::npos)
              << picture.error().full();
        } else {
          ASSERT_TRUE(picture) << i << ": " << picture.error().full();
          EXPECT_EQ(picture->width, 64u);
        }
      }
      EXPECT_LE(batch.peak_bytes_held(), std::max(budget, PICTURE) + PICTURE);
    }
  }
}

TEST(PictureBatch, KeepsNoSpareAboveItsLimit) {
  PictureBatch batch({}, nullptr, {}, {NO_SIDE_LIMIT, UINT64_MAX, 1000});
  for (const size_t size : {size_t{1000}, size_t{1001}}) {
    PixelBuffer buffer;
    buffer.resize(size);
    batch.give_back(std::move(buffer));
  }
  const auto spares = batch.take_spares();
  ASSERT_EQ(spares.size(), 1u);
  EXPECT_EQ(spares[0].capacity(), 1000u);
}

// A batch left with pictures still decoding waits for its workers, and the pool goes on serving.
TEST(PictureBatch, EndsWithoutTakingAnything) {
  WorkerPool pool(4);
  std::vector<PictureJob> jobs(20, PictureJob{AssetKind::Tga, tga_of_width(64), {}});
  { PictureBatch batch(std::move(jobs), &pool); }
  PictureBatch empty({}, &pool);
  EXPECT_EQ(empty.size(), 0u);
  PictureBatch next({PictureJob{AssetKind::Tga, tga_of_width(64), {}}}, &pool);
  EXPECT_TRUE(next.take(next.next_ready()));
}

}  // namespace
}  // namespace quorin
