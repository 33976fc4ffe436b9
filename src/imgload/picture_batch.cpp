#include "imgload/picture_batch.h"

#include "imgload/decode_image.h"

#include <algorithm>
#include <exception>
#include <numeric>
#include <system_error>
#include <utility>

namespace quorin {

PictureBatch::PictureBatch(std::vector<PictureJob> jobs, unsigned workers, std::vector<PixelBuffer> spares)
    : jobs_(std::move(jobs)),
      order_(jobs_.size()),
      results_(jobs_.size()),
      done_(jobs_.size(), false),
      spares_(std::move(spares)) {
  std::iota(order_.begin(), order_.end(), size_t{0});
  // Longest first keeps the last finisher short. A JPEG takes several times as long as a TGA of the
  // same picture although its file is smaller, so the kind counts before the size; pictures of one
  // kind and size keep their order.
  auto cost_of = [this](size_t i) {
    const size_t size = jobs_[i].bytes ? jobs_[i].bytes->size() : 0;
    return std::pair{jobs_[i].kind == AssetKind::Jpg, size};
  };
  std::stable_sort(order_.begin(), order_.end(), [&](size_t a, size_t b) { return cost_of(a) > cost_of(b); });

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
    PixelBuffer spare;
    {
      const std::lock_guard lock(mutex_);
      if (!spares_.empty()) {
        spare = std::move(spares_.back());
        spares_.pop_back();
      }
    }
    try {
      picture = decode_image(jobs_[i].kind, *jobs_[i].bytes, std::move(spare));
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

void PictureBatch::give_back(PixelBuffer buffer) {
  if (buffer.capacity() == 0) return;
  const std::lock_guard lock(mutex_);
  spares_.push_back(std::move(buffer));
}

std::vector<PixelBuffer> PictureBatch::take_spares() {
  std::vector<PixelBuffer> spares;
  const std::lock_guard lock(mutex_);
  spares.swap(spares_);
  return spares;
}

}  // namespace quorin
