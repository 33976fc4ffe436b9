// Checking and writing formatted saves on a thread of its own, so that no frame waits on the disk
// or on reading a save back.
#pragma once

#include "base/error.h"
#include "save/save_check.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace quorin {

struct SaveJob {
  std::filesystem::path path;
  std::string text;   // the formatted save
  WorldCounts world;  // what a load of this game checks the save's ids against
  uint32_t slot = 0;
  bool announce = false;  // the player is told how it went
};

struct FinishedSave {
  uint32_t slot = 0;
  bool announce = false;
  bool saved = false;
};

class SaveWorker {
 public:
  using WriteFn = std::function<Status(const std::filesystem::path&, std::string_view)>;

  // `write` is write_save_text unless a test holds writes back.
  explicit SaveWorker(WriteFn write = {});
  // Finishes every write already asked for before it returns: quitting never cuts a save short.
  ~SaveWorker();
  SaveWorker(const SaveWorker&) = delete;
  SaveWorker& operator=(const SaveWorker&) = delete;

  // Writes run one at a time in the order asked, so two saves of one slot never race and the later
  // one wins. A text that a load would refuse (accept_save_text) is not written, so the slot keeps
  // its previous save. Each logs "Game saved to {}" or "Could not save game: {}" as it ends.
  void submit(SaveJob job);

  // The writes that ended since the last call, in the order they were asked; never waits.
  std::vector<FinishedSave> take_finished();

  // Waits until every write asked for has ended.
  void wait_idle();

  // A write is queued or under way.
  bool busy() const;

 private:
  void run();

  WriteFn write_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;  // a job came, or stop
  std::condition_variable idle_;  // the queue ran dry
  std::deque<SaveJob> queue_;
  bool writing_ = false;
  bool stop_ = false;
  std::vector<FinishedSave> finished_;
  std::thread thread_;  // last: started once everything above exists
};

}  // namespace quorin
