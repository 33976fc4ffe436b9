// Sanitizer trees only: the options the test command gives the sanitizers let the leak check run
// whatever the heap looks like. The runtime guesses the size of a thread's dynamic TLS block from the
// 16 bytes before it whenever the block starts 16 bytes into a page; glibc mallocs those blocks, so
// the guess can read an allocator header and the check then scans from a tiny address and dies
// ("Tracer caught signal 11"). The GL driver's blocks land there now and then; this one always does.
#include <sanitizer/lsan_interface.h>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace quorin {
namespace {

TEST(LeakCheck, SurvivesADynamicTlsBlockSixteenBytesIntoAPage) {
  void* library = dlopen(QUORIN_DYNAMIC_TLS_LIBRARY, RTLD_NOW);
  ASSERT_NE(library, nullptr) << dlerror();
  const auto touch = reinterpret_cast<char* (*)()>(dlsym(library, "quorin_touch_tls"));
  ASSERT_NE(touch, nullptr) << dlerror();

  // Fresh blocks of one size come one after another: stop when the next one starts 16 bytes into a
  // page, and let glibc take it for this thread's block.
  constexpr size_t BLOCK_SIZE = 40;  // the library's thread-local data
  constexpr int MOST_BLOCKS = 100000;
  std::vector<void*> steering;
  steering.reserve(MOST_BLOCKS);  // no allocation of its own between the blocks
  uintptr_t previous = 0;
  for (int i = 0; i < MOST_BLOCKS; ++i) {
    const auto block = reinterpret_cast<uintptr_t>(std::malloc(BLOCK_SIZE));
    steering.push_back(reinterpret_cast<void*>(block));
    if (previous != 0 && (2 * block - previous) % 4096 == 16) break;
    previous = block;
  }
  const auto tls = reinterpret_cast<uintptr_t>(touch());
  for (void* block : steering) std::free(block);
  if (tls % 4096 != 16) GTEST_SKIP() << "the allocator no longer hands out blocks in order";

  EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
}

}  // namespace
}  // namespace quorin
