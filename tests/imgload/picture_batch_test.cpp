#include "imgload/picture_batch.h"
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

TEST(PictureBatch, EndsWithoutTakingAnything) {
  std::vector<PictureJob> jobs(20, PictureJob{AssetKind::Tga, tga_of_width(64)});
  { PictureBatch batch(std::move(jobs), 4); }
  PictureBatch empty({}, 4);
  EXPECT_EQ(empty.size(), 0u);
}

}  // namespace
}  // namespace quorin
