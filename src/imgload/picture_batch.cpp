#include "imgload/picture_batch.h"

#include "imgload/decode_image.h"

#include <algorithm>
#include <exception>
#include <numeric>
#include <system_error>

namespace quorin {

PictureBatch::PictureBatch(std::vector<PictureJob> jobs, unsigned workers)
    : jobs_(std::move(jobs)), order_(jobs_.size()), results_(jobs_.size()), done_(jobs_.size(), false) {
  std::iota(order_.begin(), order_.end(), size_t{0});
  auto size_of = [this](size_t i) { return jobs_[i].bytes ? jobs_[i].bytes->size() : 0; };
  // Longest first keeps the last finisher short; pictures of one size keep their order.
  std::sort(order_.begin(), order_.end(),
            [&](size_t a, size_t b) { return size_of(a) != size_of(b) ? size_of(a) > size_of(b) : a < b; });

  const size_t count = std::min<size_t>(workers, jobs_.size());
  threads_.reserve(count);
  try {
    for (size_t t = 0; t < count; ++t) {
      threads_.emplace_back([this] {
        while (decode_next()) {
        }
      });
    }
  } catch (const std::system_error&) {
    // Fewer threads only means less help: take() decodes whatever is left.
  }
}

PictureBatch::~PictureBatch() { next_.store(jobs_.size()); }

bool PictureBatch::decode_next() {
  const size_t k = next_.fetch_add(1);
  if (k >= order_.size()) return false;
  const size_t i = order_[k];
  std::optional<DecodedPicture> picture;
  if (jobs_[i].bytes) {
    try {
      picture = decode_image(jobs_[i].kind, *jobs_[i].bytes);
    } catch (const std::exception&) {
      // Out of memory for one picture: it counts as undecodable, like a broken file.
      picture.reset();
    }
    jobs_[i].bytes.reset();
  }
  {
    const std::lock_guard lock(mutex_);
    results_[i] = std::move(picture);
    done_[i] = true;
  }
  finished_.notify_all();
  return true;
}

std::optional<DecodedPicture> PictureBatch::take(size_t i) {
  if (i >= jobs_.size()) return std::nullopt;
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      if (next_.load() >= order_.size()) finished_.wait(lock, [&] { return done_[i]; });
      if (done_[i]) {
        std::optional<DecodedPicture> picture = std::move(results_[i]);
        results_[i].reset();
        return picture;
      }
    }
    decode_next();
  }
}

}  // namespace quorin
