// Opens arbitrary bytes as an archive and reads every entry it lists.
#include "archive/resource_archive.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const int fd = memfd_create("fuzz_archive", 0);
  if (fd < 0) std::abort();
  // All runs share one memory file, so it is emptied first; otherwise a 10-byte input after a
  // 50-byte one would keep 40 stale bytes at its end.
  if (ftruncate(fd, 0) != 0 || (size > 0 && pwrite(fd, data, size, 0) != static_cast<ssize_t>(size))) std::abort();
  auto archive = quorin::open_resource_archive("/proc/self/fd/" + std::to_string(fd));
  if (!archive) return 0;
  for (const auto& [name, entry] : archive->index()) {
    auto bytes = quorin::read_archive_entry(*archive, name);
    // An entry may fail to read, but one that reads must have the size its index gives.
    if (bytes && bytes->size() != entry.size) std::abort();
  }
  return 0;
}
