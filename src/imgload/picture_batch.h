// Reads and decodes the pictures of one view switch side by side on a pool's workers, while the
// caller takes each finished picture in its own order (uploads must stay on the thread owning the
// GPU).
#pragma once

#include "archive/asset_kind.h"
#include "base/error.h"
#include "base/worker_pool.h"
#include "imgload/picture_size.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <limits>
#include <mutex>
#include <optional>
#include <vector>

namespace quorin {

using PictureReader = std::function<std::optional<std::vector<uint8_t>>()>;

struct PictureJob {
  AssetKind kind = AssetKind::Other;
  std::optional<std::vector<uint8_t>> bytes;  // none: the read failed, so there is nothing to decode
  // When set, `bytes` come from this instead, called once on whichever thread gets to it first,
  // beside other reads and decodes; none means the file could not be read.
  PictureReader read;
};

struct BatchLimits {
  uint32_t max_side = NO_SIDE_LIMIT;  // the GPU's largest texture side
  // Decoded bytes the workers may hold at once, counted from the headers before decoding. A picture
  // larger than what is left waits until the caller has taken enough, so beyond it pictures decode
  // one at a time; the picture the caller waits for always goes ahead.
  uint64_t byte_budget = std::numeric_limits<uint64_t>::max();
  // Buffers given back above this size are freed at once rather than kept for reuse.
  uint64_t max_spare_bytes = std::numeric_limits<uint64_t>::max();
};

class PictureBatch {
 public:
  // Takes up to all of the pool's workers (no more than there are jobs); without a pool, or with an
  // empty one, the caller reads and decodes everything as it takes the pictures. Workers read and
  // decode the JPEGs first, the slowest to decode, larger files first within a kind; a picture's
  // header is read before it is decoded, so one refused by its size is never decoded. Pictures are
  // decoded into `spares` that are large enough while any are left.
  PictureBatch(std::vector<PictureJob> jobs, WorkerPool* workers, std::vector<PixelBuffer> spares = {},
               BatchLimits limits = {});
  // Stops the workers and waits until none of them is still in the batch.
  ~PictureBatch();
  PictureBatch(const PictureBatch&) = delete;
  PictureBatch& operator=(const PictureBatch&) = delete;

  size_t size() const { return slots_.size(); }

  // Waits for picture i and hands it over; each index once. While a worker reads or decodes it the
  // caller waits, so that it can upload the picture the moment it is ready; a picture no worker has
  // begun the caller reads and decodes itself. Refused with the reason when the read or the
  // decoding failed.
  Result<CheckedPicture> take(size_t i);

  // The index of a picture ready to be taken, the lowest first, waiting for one if need be; in a
  // batch without workers the caller reads and decodes meanwhile (the budget aside). size() once
  // every picture is taken.
  size_t next_ready();

  // Whether picture i's file was read, once it has been taken: a file that is missing is routine,
  // one that is there but cannot be shown is not.
  bool was_read(size_t i) const;

  // A taken picture's buffer, once uploaded: pictures still to decode reuse it.
  void give_back(PixelBuffer buffer);

  // The buffers given back and not reused, for the next batch; call once every picture is taken.
  std::vector<PixelBuffer> take_spares();

  // The most decoded bytes held at once by pictures being decoded or waiting to be taken.
  uint64_t peak_bytes_held() const;

 private:
  enum class Stage : uint8_t { Unread, Reading, Waiting, Decoding, Done, Taken };
  struct Slot {
    PictureJob job;
    uint64_t bytes = 0;  // the decoded size its header claims
    Stage stage = Stage::Waiting;
    bool was_read = false;
    std::optional<Result<CheckedPicture>> result;
  };

  // A worker's share: reads and decodes until nothing is left to begin.
  void work();
  // Takes the file's bytes (none: it could not be read) and its header: Waiting, or Done refused.
  void admit(Slot& slot, std::optional<std::vector<uint8_t>> bytes);
  // Reads slot i, which the caller has just marked as reading; unlocks meanwhile.
  void read(size_t i, std::unique_lock<std::mutex>& lock);
  // Decodes slot i, which the caller has just marked as decoding; unlocks meanwhile.
  void decode(size_t i, std::unique_lock<std::mutex>& lock);
  void claim(size_t i);
  // The picture a worker reads or decodes next, JPEGs first; none when every one is begun.
  std::optional<size_t> next_job() const;
  PixelBuffer spare_for(uint64_t bytes);

  std::vector<Slot> slots_;
  std::vector<PixelBuffer> spares_;
  BatchLimits limits_;
  uint64_t held_ = 0;
  uint64_t peak_ = 0;
  bool stopping_ = false;
  unsigned helpers_ = 0;  // workers given a share
  unsigned working_ = 0;  // of those, the ones not yet done with it
  mutable std::mutex mutex_;
  std::condition_variable changed_;
};

}  // namespace quorin
