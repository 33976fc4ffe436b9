/*
 * Drives the video player end to end on clips generated in memory. start_video reads the headers
 * and starts a thread that decodes frames into a bounded queue; poll_video_frame then hands out
 * the frame due at the time it is given, counted from the first poll. Tests of timing pass made-up
 * times, so they do not depend on the real clock, while tests of content drain the queue directly.
 * The rest covers damaged, cut or foreign input, and stopping a decoding thread that is blocked on
 * a full queue.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include <fmt/format.h>

#include "support/bounded_wait.h"
#include "support/log_capture.h"
#include "theora_writer/theora_writer.h"
#include "video/video_player.h"
#include "vorbis_writer/vorbis_writer.h"

namespace quorin {
namespace {

namespace tw = theora_writer;
using namespace std::chrono_literals;

constexpr tw::Rgb RED{200, 30, 30};
constexpr tw::Rgb GREEN{30, 200, 30};
constexpr tw::Rgb BLUE{30, 30, 200};

// The colours repeat in order, so frame n shows colour n % 3: frame 2 is blue and frame 3 red
// again. Tests use this to tell which source frame they got. The frames argument replaces whatever
// count the spec holds.
std::vector<std::uint8_t> clip(std::uint32_t frames, tw::ClipSpec spec = {}) {
  spec.frames = frames;
  const tw::Rgb colours[] = {RED, GREEN, BLUE};
  auto bytes = tw::solid_colours(spec, colours);
  EXPECT_FALSE(bytes.empty());
  return bytes;
}

// Lossy coding: a colour is right when every channel is within a small distance.
bool near(const VideoFrame& frame, std::uint32_t x, std::uint32_t y, tw::Rgb rgb) {
  const std::size_t i = (std::size_t{y} * frame.width + x) * 4;
  const auto close = [](std::uint8_t a, std::uint8_t b) { return std::abs(int{a} - int{b}) <= 12; };
  return close(frame.pixels[i], rgb.r) && close(frame.pixels[i + 1], rgb.g) && close(frame.pixels[i + 2], rgb.b) &&
         frame.pixels[i + 3] == 255;
}

// Times are offsets from the clock's epoch, so a test can jump ahead or stand still without
// sleeping.
VideoClock::time_point at(double seconds) {
  return VideoClock::time_point{} +
         std::chrono::duration_cast<VideoClock::duration>(std::chrono::duration<double>(seconds));
}

// Polls at `now` until a frame arrives; the thread decodes concurrently, so a due frame may still be
// on its way.
VideoFrame poll_until_frame(VideoPlayer& player, VideoClock::time_point now) {
  for (;;) {
    // The frame is looked at before the ended flag, because one poll can deliver the last frame
    // and set ended together.
    if (auto frame = poll_video_frame(player, now)) return std::move(*frame);
    if (player.ended) {
      ADD_FAILURE() << "ended without a frame";
      return {};
    }
    std::this_thread::yield();
  }
}

TEST(StartVideo, ReadsTheHeaderAndLogsIt) {
  testing::LogCapture log;
  auto player = start_video(clip(3, {.width = 40, .height = 24, .fps_numerator = 30000, .fps_denominator = 1001}));
  ASSERT_TRUE(player) << player.error().full();
  EXPECT_EQ(player->width, 40u);
  EXPECT_EQ(player->height, 24u);
  EXPECT_DOUBLE_EQ(player->fps, 30000.0 / 1001.0);
  EXPECT_TRUE(log.contains("INFO quorin::video video 40x24 @ 29.97 fps"));
}

TEST(StartVideo, ZeroFrameRatePlaysAtTwentyFive) {
  // A zero in either half of the rate, or in both, has to lead to the fallback.
  for (auto [num, den] : {std::pair{0u, 0u}, std::pair{0u, 1u}, std::pair{24u, 0u}}) {
    auto player = start_video(tw::with_frame_rate(clip(2), num, den));
    ASSERT_TRUE(player) << num << "/" << den << ": " << player.error().full();
    EXPECT_DOUBLE_EQ(player->fps, 25.0) << num << "/" << den;
    EXPECT_EQ(poll_until_frame(*player, at(0)).number, 0u);
  }
}

TEST(StartVideo, BadInputFailsWithAReason) {
  const auto good = clip(3);
  const auto vorbis = vorbis_writer::vorbis_tone({.rate = 22050, .seconds = 0.2});
  auto corrupt_ident = good;
  corrupt_ident[28 + 1 + 7] ^= 0xFF;  // the version byte of the identification header, page CRC left stale
  // Four bytes cover two 16-bit sizes counted in 16-pixel macroblocks: 65535 * 16 = 1048560, the
  // width and height in the expected message.
  const std::uint8_t huge_frame[4] = {0xFF, 0xFF, 0xFF, 0xFF};
  const std::uint8_t bad_version[1] = {9};
  std::vector<std::uint8_t> not_ogg(500, 'x');
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::string error;
  };
  // The error text shows how far each input got. Input without a usable identification header ends
  // as "no Theora stream", and so does the damaged page, since its packet is never used. The two
  // patched headers do get through to the header check, which names its reason.
  const Case cases[] = {
      {"empty", {}, "no Theora stream"},
      {"Vorbis only", vorbis, "no Theora stream"},
      {"cut inside the headers", {good.begin(), good.begin() + 100}, "no Theora stream"},
      {"not Ogg", not_ogg, "no Theora stream"},
      {"identification header on a damaged page", corrupt_ident, "no Theora stream"},
      {"future bitstream version", tw::patch_identification_header(good, 7, bad_version),
       "theora header: unsupported bitstream version"},
      {"absurd frame size", tw::patch_identification_header(good, tw::FRAME_MB_WIDTH_AT, huge_frame),
       "theora header: frame 1048560x1048560 is larger than this player supports"},
  };
  for (const auto& c : cases) {
    auto player = start_video(c.bytes);
    ASSERT_FALSE(player) << c.name;
    EXPECT_EQ(player.error().full(), c.error) << c.name;
  }
}

// Offsets of the Ogg pages of a well-formed clip.
std::vector<std::size_t> page_offsets(const std::vector<std::uint8_t>& bytes) {
  std::vector<std::size_t> pages;
  // An Ogg page has 27 fixed bytes, the last of which counts the segments, then one length byte
  // per segment, then the body. One segment of length 40 makes a page of 27 + 1 + 40 = 68 bytes.
  // The loop condition keeps byte 26 of the page inside the data.
  for (std::size_t at = 0; at + 27 <= bytes.size();) {
    pages.push_back(at);
    const std::size_t segments = bytes[at + 26];
    std::size_t body = 0;
    for (std::size_t i = 0; i < segments; ++i) body += bytes[at + 27 + i];
    at += 27 + segments + body;
  }
  return pages;
}

// Every frame the thread sends, taken as fast as it comes.
std::vector<VideoFrame> all_frames(VideoPlayer& player) {
  // Reading the queue directly skips the timing of poll_video_frame, so no frame is dropped for
  // being late. The loop ends when the thread closes its side.
  std::vector<VideoFrame> frames;
  while (auto frame = player.frames.receive()) frames.push_back(std::move(*frame));
  return frames;
}

TEST(DamagedClip, JunkBeforeTheFirstPageIsSkipped) {
  const auto good = clip(3);
  // The last string needs its explicit length of 14, as the zero bytes inside it would otherwise
  // end it after "OggS".
  const std::string junk[] = {
      "junk",
      "Ogg",                                                    // a capture pattern cut short
      std::string("OggS\0\2\0\0\0\0\0\0\0\0", 14) + "no page",  // a page header that fails its checksum
  };
  for (const auto& prefix : junk) {
    SCOPED_TRACE(prefix);
    testing::LogCapture log;
    std::vector<std::uint8_t> bytes(prefix.begin(), prefix.end());
    bytes.insert(bytes.end(), good.begin(), good.end());
    auto player = start_video(bytes);
    ASSERT_TRUE(player) << player.error().full();
    const auto frames = all_frames(*player);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_TRUE(near(frames[0], 0, 0, RED));
    EXPECT_TRUE(near(frames[2], 0, 0, BLUE));
    EXPECT_TRUE(log.contains(
        fmt::format("WARN quorin::video ogg: skipped {0} bytes holding no valid page before byte {0}", prefix.size())));
  }
}

TEST(DamagedClip, ADamagedPageLosesOnlyItsFrame) {
  // A clip without frames holds just the header pages, so their count is also the index of the
  // first frame's page in the longer clip.
  const auto headers = page_offsets(clip(0)).size();
  auto bytes = clip(9);
  const auto pages = page_offsets(bytes);
  ASSERT_EQ(pages.size(), headers + 9) << "one page per frame";
  const std::size_t lost = pages[headers + 4];
  bytes[lost + 27 + bytes[lost + 26]] ^= 0x5A;  // the first body byte: the checksum no longer matches
  testing::LogCapture log;
  auto player = start_video(bytes);
  ASSERT_TRUE(player) << player.error().full();
  const auto frames = all_frames(*player);
  ASSERT_EQ(frames.size(), 8u);
  // Numbers count the frames delivered, not their places in the file: after the loss of source
  // frame 4 they still run from 0 to 7 without a gap.
  for (std::size_t i = 0; i < frames.size(); ++i) EXPECT_EQ(frames[i].number, i);
  EXPECT_TRUE(near(frames[3], 0, 0, RED)) << "frames before the damage are untouched";
  // Reading picks up again at the start of the page after the damaged one.
  EXPECT_TRUE(log.contains_fragment(fmt::format("bytes holding no valid page before byte {}", pages[headers + 5])));
  EXPECT_FALSE(log.contains_fragment("cutscene stopped early"));
}

TEST(StartVideo, ChoosesTheTheoraStreamAfterAVorbisOne) {
  tw::ClipSpec spec{.width = 32, .height = 32, .frames = 3};
  const tw::Rgb colours[] = {GREEN};
  const auto video = tw::solid_colours(spec, colours);
  const auto audio = vorbis_writer::vorbis_tone({.rate = 22050, .seconds = 0.5});
  // The audio stream comes first in the mux, so simply taking the first stream would find no
  // video.
  auto player = start_video(tw::mux(audio, video));
  ASSERT_TRUE(player) << player.error().full();
  EXPECT_EQ(player->width, 32u);
  const VideoFrame frame = poll_until_frame(*player, at(0));
  EXPECT_TRUE(near(frame, 16, 16, GREEN));
}

TEST(PollVideoFrame, FramesArriveAtTheirTimeInTheirColours) {
  auto player = start_video(clip(6, {.width = 48, .height = 32, .fps_numerator = 10}));
  ASSERT_TRUE(player);
  const VideoFrame first = poll_until_frame(*player, at(100.0));  // the first poll sets the start
  EXPECT_EQ(first.number, 0u);
  ASSERT_EQ(first.pixels.size(), 48u * 32u * 4u);
  EXPECT_EQ(first.width, 48u);
  EXPECT_TRUE(near(first, 0, 0, RED));
  EXPECT_TRUE(near(first, 47, 31, RED));
  // At 10 frames per second, frame n is due n / 10 seconds after the first poll at 100.0.
  EXPECT_FALSE(poll_video_frame(*player, at(100.05))) << "frame 1 is not due before 0.1 s";
  const VideoFrame second = poll_until_frame(*player, at(100.1));
  EXPECT_EQ(second.number, 1u);
  EXPECT_TRUE(near(second, 10, 10, GREEN));
  EXPECT_EQ(poll_until_frame(*player, at(100.2)).number, 2u);
  EXPECT_TRUE(near(poll_until_frame(*player, at(100.3)), 5, 5, RED));
}

TEST(PollVideoFrame, AStallSkipsToTheNewestDueFrameThenTheFilmEnds) {
  auto player = start_video(clip(40, {.width = 32, .height = 16}));
  ASSERT_TRUE(player);
  EXPECT_EQ(poll_until_frame(*player, at(0)).number, 0u);
  // One second at 25 fps: frames 1 to 25 fall due together. The queue holds four, so the catch-up
  // takes several polls, but every poll gives the newest frame available and never one ahead.
  std::uint64_t last = 0;
  // The time stays at 1.0 s while the thread catches up. Polls that find nothing are allowed, but
  // each frame must be newer than the one before, and none may pass 25, which is due at exactly 25
  // / 25 = 1 s.
  while (last < 25) {
    if (auto frame = poll_video_frame(*player, at(1.0))) {
      EXPECT_GT(frame->number, last);
      EXPECT_LE(frame->number, 25u);
      last = frame->number;
    }
    ASSERT_FALSE(player->ended);
  }
  ASSERT_TRUE(player->pending || !player->ended);
  // Frame 39 is due at 39 / 25 = 1.56 s, so at 10 s nothing is held back and the clip can run out.
  while (!player->ended) {
    if (auto frame = poll_video_frame(*player, at(10.0))) last = frame->number;
  }
  EXPECT_EQ(last, 39u);
  EXPECT_FALSE(poll_video_frame(*player, at(20.0)));
  EXPECT_TRUE(player->ended);
}

TEST(PollVideoFrame, WaitingForLateFramesEveryPollGivesTheFrameDueAndTheEndWithTheLast) {
  // Polled at once after the start: whatever the thread has decoded by then, the poll waits for it.
  auto player = start_video(clip(3, {.width = 32, .height = 16, .fps_numerator = 10}));
  ASSERT_TRUE(player);
  for (std::uint64_t n = 0; n < 3; ++n) {
    const auto frame = poll_video_frame(*player, at(n * 0.1), LateFrames::Wait);
    ASSERT_TRUE(frame) << n;
    EXPECT_EQ(frame->number, n);
    // The end is reported by the same poll that delivers the last frame, not by a later empty one.
    EXPECT_EQ(player->ended, n == 2) << n;
  }
  EXPECT_FALSE(poll_video_frame(*player, at(1.0), LateFrames::Wait));
  EXPECT_TRUE(player->ended);
}

TEST(PollVideoFrame, OnlyThePictureRegionIsShown) {
  tw::ClipSpec spec{.width = 40, .height = 20, .pic_x = 8, .pic_y = 6, .frames = 2, .outside = RED};
  const tw::Rgb colours[] = {BLUE};
  auto player = start_video(tw::solid_colours(spec, colours));
  ASSERT_TRUE(player);
  const VideoFrame frame = poll_until_frame(*player, at(0));
  ASSERT_EQ(frame.width, 40u);
  ASSERT_EQ(frame.height, 20u);
  // The corners touch the red surround in the coded picture, so an offset wrong by a few pixels
  // would bring red into at least one of them.
  for (std::uint32_t y : {0u, 19u}) {
    for (std::uint32_t x : {0u, 39u}) EXPECT_TRUE(near(frame, x, y, BLUE)) << x << "," << y;
  }
}

TEST(PollVideoFrame, ACutOffFileEndsAfterItsWholeFrames) {
  auto bytes = tw::moving_bars({.width = 128, .height = 64, .frames = 30});
  const auto headers = tw::moving_bars({.width = 128, .height = 64, .frames = 0});
  // Half of the frames' pages, the last one cut in the middle.
  bytes.resize(headers.size() + (bytes.size() - headers.size()) / 2);
  auto player = start_video(bytes);
  ASSERT_TRUE(player) << player.error().full();
  std::uint64_t frames = 0;
  while (!player->ended) {
    // The time moves on 10 s only after a poll that gave a frame. Several queued frames can then
    // fall due together and be skipped, so this counts successful polls rather than decoded
    // pictures, and only loose bounds are checked below.
    if (poll_video_frame(*player, at(frames * 10.0))) ++frames;
  }
  EXPECT_GT(frames, 0u);
  EXPECT_LT(frames, 30u);
}

TEST(VideoPlayer, ReleasingItEndsAThreadBlockedOnAFullQueue) {
  // With 200 frames and a queue of four, the thread has to block once polling stops. The player
  // sits behind a shared pointer so that the closure releasing it holds a share of its own.
  auto player = std::make_shared<Result<VideoPlayer>>(start_video(clip(200, {.width = 64, .height = 64})));
  ASSERT_TRUE(*player);
  // The first frame waits as pending; the thread fills the queue behind it and blocks.
  const auto first_frame_held = [&] {
    (void)poll_video_frame(**player, at(0));
    return (*player)->pending.has_value();
  };
  ASSERT_TRUE(testing::wait_until(first_frame_held));
  // The release must not start before the thread is really waiting inside send; otherwise the test
  // could pass without ever meeting the blocked case.
  ASSERT_TRUE(testing::wait_until([&] { return (*player)->frames.sender_waiting(); })) << "the thread never blocked";
  // Assigning an error over the result destroys the player inside it, which has to wake the
  // blocked thread and let it finish.
  EXPECT_TRUE(testing::finishes_within([player] { *player = Result<VideoPlayer>(Error("released")); }))
      << "releasing the player hangs on its thread";
}

TEST(VideoPlayer, ReplacingAPlayerStopsTheOldThread) {
  auto first = start_video(clip(200, {.width = 64, .height = 64}));
  auto second = start_video(clip(2));
  ASSERT_TRUE(first);
  ASSERT_TRUE(second);
  *first = std::move(*second);
  // The first clip was 64 high, so 48 shows that the second player's state has moved in; the poll
  // below shows that its frames came along too.
  EXPECT_EQ(first->height, 48u);
  EXPECT_EQ(poll_until_frame(*first, at(0)).number, 0u);
}

}  // namespace
}  // namespace quorin
