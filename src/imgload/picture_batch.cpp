#include "imgload/picture_batch.h"

#include "imgload/decode_image.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>
#include <numeric>
#include <system_error>
#include <utility>

namespace quorin {

PictureBatch::PictureBatch(std::vector<PictureJob> jobs, unsigned workers, std::vector<PixelBuffer> spares,
                           BatchLimits limits)
    : slots_(jobs.size()), order_(jobs.size()), spares_(std::move(spares)), limits_(limits) {
  for (size_t i = 0; i < jobs.size(); ++i) {
    Slot& slot = slots_[i];
    slot.job = std::move(jobs[i]);
    if (!slot.job.bytes) {
      slot.result.emplace(Error("the file could not be read"));
      slot.stage = Stage::Done;
      continue;
    }
    const auto size = probe_image(slot.job.kind, *slot.job.bytes, limits_.max_side);
    if (!size) {
      slot.result.emplace(size.error());
      slot.stage = Stage::Done;
      slot.job.bytes.reset();
      continue;
    }
    slot.bytes = size->rgba_bytes();
  }
  std::iota(order_.begin(), order_.end(), size_t{0});
  // Longest first keeps the last finisher short. A JPEG takes several times as long as a TGA of the
  // same picture although its file is smaller, so the kind counts before the size; pictures of one
  // kind and size keep their order.
  auto cost_of = [this](size_t i) {
    const size_t size = slots_[i].job.bytes ? slots_[i].job.bytes->size() : 0;
    return std::pair{slots_[i].job.kind == AssetKind::Jpg, size};
  };
  std::stable_sort(order_.begin(), order_.end(), [&](size_t a, size_t b) { return cost_of(a) > cost_of(b); });

  const size_t count = std::min<size_t>(workers, slots_.size());
  threads_.reserve(count);
  try {
    for (size_t t = 0; t < count; ++t) threads_.emplace_back([this] { work(); });
  } catch (const std::system_error&) {
    // Fewer threads only means less help: take() decodes whatever is left.
  }
}

PictureBatch::~PictureBatch() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
}

void PictureBatch::claim(size_t i) {
  slots_[i].stage = Stage::Decoding;
  held_ += slots_[i].bytes;
  peak_ = std::max(peak_, held_);
}

void PictureBatch::work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    if (stopping_) return;
    const auto next =
        std::find_if(order_.begin(), order_.end(), [&](size_t i) { return slots_[i].stage == Stage::Waiting; });
    if (next == order_.end()) return;
    const size_t i = *next;
    if (held_ != 0 && slots_[i].bytes > limits_.byte_budget - std::min(held_, limits_.byte_budget)) {
      changed_.wait(lock);
      continue;
    }
    claim(i);
    decode(i, lock);
  }
}

PixelBuffer PictureBatch::spare_for(uint64_t bytes) {
  // The smallest that fits: a spare too small would only be freed and replaced.
  auto best = spares_.end();
  for (auto it = spares_.begin(); it != spares_.end(); ++it) {
    if (it->capacity() >= bytes && (best == spares_.end() || it->capacity() < best->capacity())) best = it;
  }
  if (best == spares_.end()) return {};
  PixelBuffer spare = std::move(*best);
  spares_.erase(best);
  return spare;
}

void PictureBatch::decode(size_t i, std::unique_lock<std::mutex>& lock) {
  Slot& slot = slots_[i];
  PixelBuffer spare = spare_for(slot.bytes);
  std::vector<uint8_t> bytes = std::move(*slot.job.bytes);
  slot.job.bytes.reset();
  lock.unlock();
  std::optional<Result<CheckedPicture>> result;
  try {
    result.emplace(decode_image(slot.job.kind, bytes, std::move(spare), limits_.max_side));
  } catch (const std::exception& e) {
    // Out of memory for one picture: it counts as undecodable, like a broken file.
    result.emplace(Error(fmt::format("decoding failed: {}", e.what())));
  }
  bytes = {};
  lock.lock();
  if (!*result) held_ -= slot.bytes;
  slot.result = std::move(result);
  slot.stage = Stage::Done;
  changed_.notify_all();
}

Result<CheckedPicture> PictureBatch::take(size_t i) {
  if (i >= slots_.size()) return Error(fmt::format("no picture {} in a batch of {}", i, slots_.size()));
  std::unique_lock lock(mutex_);
  Slot& slot = slots_[i];
  for (;;) {
    switch (slot.stage) {
      case Stage::Waiting:
        claim(i);
        decode(i, lock);
        break;
      case Stage::Decoding:
        changed_.wait(lock, [&] { return slot.stage != Stage::Decoding; });
        break;
      case Stage::Done: {
        Result<CheckedPicture> picture = std::move(*slot.result);
        slot.result.reset();
        slot.stage = Stage::Taken;
        if (picture) held_ -= slot.bytes;
        changed_.notify_all();
        return picture;
      }
      case Stage::Taken:
        return Error(fmt::format("picture {} was taken already", i));
    }
  }
}

void PictureBatch::give_back(PixelBuffer buffer) {
  if (buffer.capacity() == 0 || buffer.capacity() > limits_.max_spare_bytes) return;
  const std::lock_guard lock(mutex_);
  spares_.push_back(std::move(buffer));
}

std::vector<PixelBuffer> PictureBatch::take_spares() {
  std::vector<PixelBuffer> spares;
  const std::lock_guard lock(mutex_);
  spares.swap(spares_);
  return spares;
}

uint64_t PictureBatch::peak_bytes_held() const {
  const std::lock_guard lock(mutex_);
  return peak_;
}

}  // namespace quorin
