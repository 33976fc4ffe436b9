// Counts heap calls while the mixer runs, by standing in for the C allocator of glibc. A sanitizer
// brings its own allocator, so there the count is not taken.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>

#include "audio/channel_ops.h"
#include "audio/mixer.h"
#include "vorbis_writer/vorbis_writer.h"

#if defined(__SANITIZE_ADDRESS__)
#define QUORIN_COUNT_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUORIN_COUNT_ALLOCATIONS 0
#endif
#endif
#ifndef QUORIN_COUNT_ALLOCATIONS
#define QUORIN_COUNT_ALLOCATIONS 1
#endif

namespace {
std::atomic<bool> counting{false};
std::atomic<long> heap_calls{0};
void count() {
  if (counting.load(std::memory_order_relaxed)) heap_calls.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace

#if QUORIN_COUNT_ALLOCATIONS
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void __libc_free(void*);

void* malloc(std::size_t n) {
  count();
  return __libc_malloc(n);
}
void* calloc(std::size_t n, std::size_t size) {
  count();
  return __libc_calloc(n, size);
}
void* realloc(void* p, std::size_t n) {
  count();
  return __libc_realloc(p, n);
}
void free(void* p) {
  if (p != nullptr) count();
  __libc_free(p);
}
}
#endif

namespace quorin::audio {
namespace {

namespace vw = vorbis_writer;

// Once every sound has played through once, mixing allocates nothing: not for packets, not for a
// loop restart, however short the loop.
TEST(AudioThread, MixingAndLoopRestartsDoNotAllocate) {
  if (!QUORIN_COUNT_ALLOCATIONS) GTEST_SKIP() << "the sanitizer's allocator is in use";
  SharedMixer shared;
  load_sound(shared, 14, "drip.ogg", vw::vorbis_tone({.rate = 44100, .seconds = 44.0 / 44100.0}));
  load_sound(shared, 1, "music.ogg", vw::vorbis_tone({.rate = 22050, .channels = 2, .seconds = 0.7}));
  load_sound(shared, 2, "left.ogg", vw::vorbis_tone({.rate = 48000, .seconds = 0.5}));
  for (std::uint64_t ch : {14, 1, 2}) play_sound(shared, ch, true);
  fade_out_sound(shared, 2, 1);
  std::vector<float> block(2048 * 2);
  for (int i = 0; i < 40; ++i) mix_output(shared.mixer, block, 2);  // about 1.9 s: every sound played once
  counting = true;
  for (int i = 0; i < 200; ++i) mix_output(shared.mixer, block, 2);  // about 9 s, 9000 loop restarts
  counting = false;
  EXPECT_EQ(heap_calls.load(), 0);
  EXPECT_TRUE(is_sound_playing(shared, 14));
}

}  // namespace
}  // namespace quorin::audio
