#include "imgload/picture_batch.h"

#include "imgload/decode_image.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>
#include <new>
#include <thread>
#include <tuple>
#include <utility>

namespace quorin {

PictureBatch::PictureBatch(std::vector<PictureJob> jobs, WorkerPool* workers, std::vector<PixelBuffer> spares,
                           BatchLimits limits)
    : slots_(jobs.size()), spares_(std::move(spares)), limits_(limits) {
  for (size_t i = 0; i < jobs.size(); ++i) {
    Slot& slot = slots_[i];
    slot.job.kind = jobs[i].kind;
    if (jobs[i].read) {
      slot.job.read = std::move(jobs[i].read);
      slot.stage = Stage::Unread;
    } else {
      admit(slot, std::move(jobs[i].bytes));
    }
  }
  if (!workers) return;
  helpers_ = static_cast<unsigned>(std::min<size_t>(workers->size(), slots_.size()));
  working_ = helpers_;  // before any worker can start
  for (unsigned posted = 0; posted < helpers_; ++posted) {
    try {
      workers->post([this] {
        work();
        const std::lock_guard lock(mutex_);
        --working_;
        changed_.notify_all();
      });
    } catch (const std::bad_alloc&) {
      // Less help only: the caller reads and decodes whatever is left.
      const std::lock_guard lock(mutex_);
      working_ -= helpers_ - posted;
      helpers_ = posted;
      break;
    }
  }
}

PictureBatch::~PictureBatch() {
  std::unique_lock lock(mutex_);
  stopping_ = true;
  changed_.notify_all();
  changed_.wait(lock, [this] { return working_ == 0; });
}

void PictureBatch::admit(Slot& slot, std::optional<std::vector<uint8_t>> bytes) {
  slot.was_read = bytes.has_value();
  if (!bytes) {
    slot.result.emplace(Error("the file could not be read"));
    slot.stage = Stage::Done;
    return;
  }
  const auto size = probe_image(slot.job.kind, *bytes, limits_.max_side);
  if (!size) {
    slot.result.emplace(size.error());
    slot.stage = Stage::Done;
    return;
  }
  slot.bytes = size->rgba_bytes();
  slot.job.bytes = std::move(bytes);
  slot.stage = Stage::Waiting;
}

void PictureBatch::read(size_t i, std::unique_lock<std::mutex>& lock) {
  Slot& slot = slots_[i];
  const PictureReader reader = std::move(slot.job.read);
  lock.unlock();
  std::optional<std::vector<uint8_t>> bytes;
  try {
    bytes = reader();
  } catch (const std::exception&) {
    // Out of memory for the file: it counts as unreadable.
  }
  lock.lock();
  admit(slot, std::move(bytes));
  changed_.notify_all();
}

void PictureBatch::claim(size_t i) {
  slots_[i].stage = Stage::Decoding;
  held_ += slots_[i].bytes;
  peak_ = std::max(peak_, held_);
}

std::optional<size_t> PictureBatch::next_job() const {
  // Longest first keeps the last finisher short. A JPEG takes several times as long as a TGA of the
  // same picture although its file is smaller, so the kind counts first; a file still to read comes
  // after those read (its size is not known yet), and pictures alike keep their order.
  std::optional<size_t> best;
  std::tuple<bool, bool, size_t> best_cost{};
  for (size_t i = 0; i < slots_.size(); ++i) {
    const Slot& slot = slots_[i];
    if (slot.stage != Stage::Unread && slot.stage != Stage::Waiting) continue;
    const bool read = slot.stage == Stage::Waiting;
    const std::tuple cost{slot.job.kind == AssetKind::Jpg, read, read ? slot.job.bytes->size() : 0};
    if (!best || cost > best_cost) {
      best = i;
      best_cost = cost;
    }
  }
  return best;
}

void PictureBatch::work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    if (stopping_) return;
    const std::optional<size_t> next = next_job();
    if (!next) {
      const bool reading =
          std::any_of(slots_.begin(), slots_.end(), [](const Slot& s) { return s.stage == Stage::Reading; });
      if (!reading) return;
      changed_.wait(lock);
      continue;
    }
    const size_t i = *next;
    if (slots_[i].stage == Stage::Unread) {
      slots_[i].stage = Stage::Reading;
      read(i, lock);
      continue;
    }
    if (held_ != 0 && slots_[i].bytes > limits_.byte_budget - std::min(held_, limits_.byte_budget)) {
      changed_.wait(lock);
      continue;
    }
    claim(i);
    decode(i, lock);
    // The caller, woken to upload this picture, is often queued on this very processor (a woken
    // thread is placed beside its waker) and would wait out the next decode: let it go first.
    lock.unlock();
    std::this_thread::yield();
    lock.lock();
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
      case Stage::Unread:
        slot.stage = Stage::Reading;
        read(i, lock);
        break;
      case Stage::Waiting:
        claim(i);
        decode(i, lock);
        break;
      case Stage::Reading:
      case Stage::Decoding:
        changed_.wait(lock, [&] { return slot.stage != Stage::Reading && slot.stage != Stage::Decoding; });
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

size_t PictureBatch::next_ready() {
  std::unique_lock lock(mutex_);
  for (;;) {
    bool left = false;
    for (size_t i = 0; i < slots_.size(); ++i) {
      if (slots_[i].stage == Stage::Done) return i;
      left = left || slots_[i].stage != Stage::Taken;
    }
    if (!left) return slots_.size();
    // Without workers the caller does their work, beyond the budget if need be. With them it only
    // waits: a decode of its own would hold up the uploads of everything finished meanwhile.
    const std::optional<size_t> next = helpers_ == 0 ? next_job() : std::nullopt;
    if (!next) {
      changed_.wait(lock);
      continue;
    }
    if (slots_[*next].stage == Stage::Unread) {
      slots_[*next].stage = Stage::Reading;
      read(*next, lock);
    } else {
      claim(*next);
      decode(*next, lock);
    }
  }
}

bool PictureBatch::was_read(size_t i) const {
  const std::lock_guard lock(mutex_);
  return i < slots_.size() && slots_[i].was_read;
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
