#include "imgload/picture_batch.h"
#include "imgload/decode_image.h"
#include "picture_writer/picture_writer.h"

#include <gtest/gtest.h>

namespace quorin {
namespace {

namespace pw = picture_writer;

std::vector<uint8_t> tga_of_width(uint32_t w) {
  return pw::encode_tga({std::vector<uint8_t>(size_t{w} * 2 * 4, 200), w, 2}, {});
}

// Jobs of differing sizes (started largest first) must still come back under their own index, and
// every way of failing gives none without disturbing the others.
TEST(PictureBatch, EachPictureUnderItsOwnIndexWhateverTheThreads) {
  for (unsigned workers : {0u, 1u, 3u, 16u}) {
    std::vector<PictureJob> jobs;
    for (uint32_t w : {3u, 40u, 1u, 17u}) jobs.push_back({AssetKind::Tga, tga_of_width(w)});
    jobs.push_back({AssetKind::Tga, std::nullopt});                // the read failed
    jobs.push_back({AssetKind::Jpg, std::vector<uint8_t>{1, 2}});  // undecodable
    jobs.push_back({AssetKind::Ogg, tga_of_width(5)});             // no picture kind
    PictureBatch batch(std::move(jobs), workers);
    ASSERT_EQ(batch.size(), 7u);
    // Taken out of order: the caller need not follow the decoding order either.
    for (size_t i : {6u, 2u, 0u, 5u, 1u, 4u, 3u}) {
      const auto picture = batch.take(i);
      const uint32_t width[] = {3, 40, 1, 17};
      if (i < 4) {
        ASSERT_TRUE(picture) << workers << " workers, job " << i;
        EXPECT_EQ(picture->width, width[i]) << workers << " workers, job " << i;
      } else {
        EXPECT_FALSE(picture) << workers << " workers, job " << i;
      }
    }
    EXPECT_FALSE(batch.take(0)) << "a picture is handed over once";
    EXPECT_FALSE(batch.take(7)) << "out of range";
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
  std::vector<PictureJob> jobs(3, PictureJob{AssetKind::Tga, tga_of_width(64)});
  PictureBatch batch(std::move(jobs), 0, std::move(spares));  // no workers: each decodes when taken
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

TEST(PictureBatch, EndsWithoutTakingAnything) {
  std::vector<PictureJob> jobs(20, PictureJob{AssetKind::Tga, tga_of_width(64)});
  { PictureBatch batch(std::move(jobs), 4); }
  PictureBatch empty({}, 4);
  EXPECT_EQ(empty.size(), 0u);
}

}  // namespace
}  // namespace quorin
