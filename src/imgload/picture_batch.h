// Decodes the pictures of one view switch side by side on a few worker threads, while the caller
// takes each finished picture in its own order (uploads must stay on the thread owning the GPU).
#pragma once

#include "archive/asset_kind.h"
#include "imgload/decoded_picture.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace quorin {

struct PictureJob {
  AssetKind kind = AssetKind::Other;
  std::optional<std::vector<uint8_t>> bytes;  // none: the read failed, so there is nothing to decode
};

class PictureBatch {
 public:
  // Starts up to `workers` threads (fewer when there are fewer jobs); 0 decodes everything on the
  // caller's thread as it takes the pictures. JPEGs, the slowest to decode, are started first, larger
  // files first within a kind. Pictures are decoded into `spares` while any are left.
  PictureBatch(std::vector<PictureJob> jobs, unsigned workers, std::vector<PixelBuffer> spares = {});
  ~PictureBatch();
  PictureBatch(const PictureBatch&) = delete;
  PictureBatch& operator=(const PictureBatch&) = delete;

  size_t size() const { return jobs_.size(); }

  // Waits for picture i (decoding pending jobs meanwhile) and hands it over; each index once. None
  // when the read or the decoding failed.
  std::optional<DecodedPicture> take(size_t i);

  // A taken picture's buffer, once uploaded: pictures still to decode reuse it.
  void give_back(PixelBuffer buffer);

  // The buffers given back and not reused, for the next batch; call once every picture is taken.
  std::vector<PixelBuffer> take_spares();

 private:
  // Claims and decodes the next job; false when none is left.
  bool decode_next();

  std::vector<PictureJob> jobs_;
  std::vector<size_t> order_;  // job indices, largest first
  std::vector<std::optional<DecodedPicture>> results_;
  std::vector<bool> done_;
  std::vector<PixelBuffer> spares_;
  std::atomic<size_t> next_{0};
  std::mutex mutex_;
  std::condition_variable finished_;
  std::vector<std::jthread> threads_;  // last member: joined before the rest is destroyed
};

}  // namespace quorin
