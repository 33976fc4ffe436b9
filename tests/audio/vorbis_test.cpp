/*
 * Tests Ogg Vorbis decoding, duration probing and mixing against files encoded on the spot.
 * Encoded tones go through open_vorbis_source, and the decoded samples are checked for count,
 * level or equality with libvorbisfile. Other tests join several streams into one file, or pass a
 * decoder through play_alone to hear what the mixer makes of it. The probe is also fed hand-built
 * bytes that hold just the header fields it needs. Sources are stateful: decoding continues from
 * the current position until rewind is called.
 */
#include <gtest/gtest.h>

#include <ogg/ogg.h>
#include <vorbis/vorbisfile.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>

#include "audio/channel_ops.h"
#include "audio/duration_probe.h"
#include "audio/mixer.h"
#include "audio/vorbis_source.h"
#include "support/log_capture.h"
#include "vorbis_writer/vorbis_writer.h"

namespace quorin::audio {
namespace {

namespace vw = vorbis_writer;
using quorin::testing::LogCapture;

// Moves the bytes into the shared, immutable form that sources take, so a source can outlive the
// expression that made it.
SoundBytes share(std::vector<std::uint8_t> bytes) {
  return std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
}

TEST(VorbisSource, WrittenTonesDecodeAtTheirRateLayoutAndLevel) {
  for (std::uint32_t rate : {22050u, 44100u, 48000u}) {
    for (int channels : {1, 2}) {
      SCOPED_TRACE(::testing::Message() << rate << " Hz, " << channels << " channels");
      const auto bytes =
          vw::vorbis_tone({.rate = rate, .channels = channels, .seconds = 0.5, .frequency = 441.0, .amplitude = 0.5});
      ASSERT_FALSE(bytes.empty());
      EXPECT_FLOAT_EQ(probe_duration(bytes), 0.5f);
      auto source = open_vorbis_source(share(bytes));
      ASSERT_TRUE(source);
      EXPECT_EQ(source->channels(), static_cast<std::uint32_t>(channels));
      EXPECT_EQ(source->rate(), rate);
      std::vector<float> samples;
      int packets = 0;
      while (source->decode_packet(samples)) ++packets;
      EXPECT_GT(packets, 5);
      // Half a second is rate / 2 frames with one sample per channel: 22050 Hz stereo gives 11025
      // * 2 = 22050 samples.
      EXPECT_EQ(samples.size(), static_cast<std::size_t>(rate / 2 * channels));
      double sum = 0;
      for (float s : samples) sum += double{s} * s;
      // A sine of amplitude A has a root mean square of A / sqrt(2), here about 0.354. The margin
      // allows for lossy coding.
      EXPECT_NEAR(std::sqrt(sum / samples.size()), 0.5 / std::sqrt(2.0), 0.01);
      EXPECT_FALSE(source->decode_packet(samples)) << "stays ended";
    }
  }
}

TEST(VorbisSource, SilenceDecodesToZeros) {
  auto source = open_vorbis_source(share(vw::vorbis_silence(22050, 1, 0.2)));
  ASSERT_TRUE(source);
  std::vector<float> samples;
  while (source->decode_packet(samples)) {
  }
  // 0.2 s at 22050 Hz is 4410 samples, so padding from the codec's last block must have been
  // trimmed.
  EXPECT_EQ(samples.size(), 4410u);
  for (float s : samples) ASSERT_EQ(s, 0.0f);
}

TEST(VorbisSource, RejectsWhatIsNotAVorbisStream) {
  const auto good = vw::vorbis_tone({.seconds = 0.2});
  std::vector<std::uint8_t> garbage(4096);
  // A fixed pattern rather than random bytes, so a failure repeats.
  for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<std::uint8_t>(i * 131 + 7);
  const std::vector<std::vector<std::uint8_t>> bad = {
      {},
      garbage,
      {good.begin(), good.begin() + 60},   // inside the first page
      {good.begin(), good.begin() + 200},  // headers cut short
      {'O', 'g', 'g', 'S', 0, 2},
  };
  for (const auto& bytes : bad) EXPECT_FALSE(open_vorbis_source(share(bytes))) << bytes.size() << " bytes";
  EXPECT_FALSE(open_vorbis_source(nullptr));
}

TEST(VorbisSource, TruncatedAudioEndsEarlyWithoutError) {
  const auto good = vw::vorbis_tone({.seconds = 20.0});
  // Cuts by byte count, so the end can fall in the middle of a page. The headers lie in the part
  // that is kept, which is why opening still succeeds.
  auto source = open_vorbis_source(share({good.begin(), good.begin() + good.size() * 3 / 4}));
  ASSERT_TRUE(source);
  std::vector<float> samples;
  while (source->decode_packet(samples)) {
  }
  EXPECT_GT(samples.size(), 0u);
  // The upper bound is the full 20 s of one channel at 44100 Hz.
  EXPECT_LT(samples.size(), 20 * 44100u);
}

// Links of a chained file, each a stream of its own serial appended to the previous one, as tools
// that join Ogg files write them.
struct LinkSpec {
  std::uint32_t rate;
  int channels;
  double seconds;
};

std::vector<std::uint8_t> chain(const std::vector<LinkSpec>& links) {
  std::vector<std::uint8_t> bytes;
  // Each link takes the next serial, 7, 8 and so on, so the streams within a chain can be told
  // apart.
  std::uint32_t serial = 7;
  for (const LinkSpec& link : links) {
    const auto samples = vw::tone_samples({.rate = link.rate, .channels = link.channels, .seconds = link.seconds});
    const auto file = vw::encode_vorbis(samples, link.channels, link.rate, 0.4f, serial++);
    bytes.insert(bytes.end(), file.begin(), file.end());
  }
  return bytes;
}

// The decoder plays on while a chain keeps the first link's layout; the probe counts what plays, and
// loading names the file when a link changes the layout.
TEST(VorbisSource, ChainedStreamsPlayWhileTheirLayoutHolds) {
  struct Case {
    const char* what;
    std::vector<LinkSpec> links;
    float seconds;  // what plays
    // Start of the first link whose layout differs, in seconds from the start of the file; empty
    // if the links all agree. Where set, it equals seconds, since playback stops there even if a
    // later link returns to the first layout.
    std::optional<float> change_at;
  };
  const Case cases[] = {
      {"one link", {{22050, 1, 0.3}}, 0.3f, std::nullopt},
      {"same layout", {{22050, 1, 0.3}, {22050, 1, 0.2}}, 0.5f, std::nullopt},
      {"three of one layout", {{48000, 2, 0.1}, {48000, 2, 0.2}, {48000, 2, 0.3}}, 0.6f, std::nullopt},
      {"rate changes", {{22050, 1, 0.3}, {44100, 1, 0.2}}, 0.3f, 0.3f},
      {"channels change", {{22050, 1, 0.3}, {22050, 2, 0.2}}, 0.3f, 0.3f},
      {"third link changes", {{22050, 2, 0.3}, {22050, 2, 0.2}, {48000, 2, 0.1}}, 0.5f, 0.5f},
      {"back to the first layout after a change", {{22050, 1, 0.3}, {44100, 2, 0.2}, {22050, 1, 0.2}}, 0.3f, 0.3f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto bytes = chain(c.links);
    const SoundProbe probe = probe_sound(bytes);
    EXPECT_NEAR(probe.duration, c.seconds, 1e-5f);
    EXPECT_EQ(probe.layout_change_at.has_value(), c.change_at.has_value());
    if (probe.layout_change_at && c.change_at) {
      EXPECT_NEAR(*probe.layout_change_at, *c.change_at, 1e-5f);
    }

    auto source = open_vorbis_source(share(bytes));
    ASSERT_TRUE(source);
    std::vector<float> samples;
    // The cap ends the test if the source keeps reporting packets without reaching an end.
    for (int packets = 0; source->decode_packet(samples); ++packets) ASSERT_LT(packets, 100000);
    // Rounding matters because the product is computed in float: 0.3 s at 22050 Hz should be 6615
    // frames, and a result a hair below would lose one if truncated.
    EXPECT_EQ(samples.size() / source->channels(), static_cast<std::size_t>(std::lround(c.seconds * source->rate())));

    // Capture starts before loading, at debug level, so a chain without a layout change has to
    // load with no captured line at all.
    LogCapture log{"debug"};
    SharedMixer shared;
    load_sound(shared, 1, "chain.ogg", bytes);
    EXPECT_TRUE(is_sound_loaded(shared, 1));
    std::vector<std::string> lines;
    if (c.change_at) {
      char line[160];
      std::snprintf(line, sizeof line,
                    "WARN quorin::audio Load: chain.ogg changes its sample rate or channel count at %.2f s and plays "
                    "only up to there",
                    *c.change_at);
      // The time is printed with two decimals, so a change at 0.3 s reads as 0.30 s.
      lines.emplace_back(line);
    }
    EXPECT_EQ(log.lines(), lines);
  }
}

// Channel k of the file is a tone of amplitude 0.1 (k + 1), so the level the mixer hears on a side
// names the channel it took.
// Plays the channel alone at full volume through the mixer, one frame a call so that its end is
// exact, handing `each` every frame it makes; returns how many it made.
template <typename Each>
std::size_t play_alone(Channel channel, std::uint32_t rate, Each each) {
  Mixer mixer;
  set_output_rate(mixer, rate);
  // The flags are set here because callers fill in just the decoder.
  channel.loaded = channel.playing = true;
  mixer.channels[1] = std::move(channel);
  std::size_t frames = 0;
  // Each pass mixes two floats, one stereo frame. A sound that does not end returns 200000, which
  // the callers' length checks then reject.
  for (float out[2]; frames < 200000; ++frames) {
    mix_output(mixer, out, 2);
    // The call that finds the end clears playing, and its frame is neither handed on nor counted.
    // A 0.3 s sound at 44100 Hz therefore returns exactly 13230.
    if (!mixer.channels[1].playing) break;
    each(StereoFrame{out[0], out[1]});
  }
  return frames;
}

TEST(VorbisSource, TheMixerHearsFrontLeftAndFrontRightOfEveryLayout) {
  struct Case {
    int channels;
    int right;  // the front right's place in the file
  };
  // Vorbis puts the centre between front left and front right for 3, 5, 6, 7 and 8 channels, so
  // the right is at index 2 there. Stereo and 4 channels have it at index 1, and mono feeds both
  // sides from index 0. Vorbis defines no order for 9 channels; the mixer is expected to take the
  // first two.
  const Case cases[] = {{1, 0}, {2, 1}, {3, 2}, {4, 1}, {5, 2}, {6, 2}, {7, 2}, {8, 2}, {9, 1}};
  constexpr std::uint32_t RATE = 44100;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.channels << " channels");
    const auto tone = vw::tone_samples({.rate = RATE, .channels = 1, .seconds = 0.3, .frequency = 441.0});
    std::vector<float> interleaved;
    for (float s : tone) {
      // The gain rises by 0.2 per channel, so each channel gets its own loudness. At 9 channels
      // the last gain is 1.8.
      for (int k = 0; k < c.channels; ++k) interleaved.push_back(s * 0.2f * static_cast<float>(k + 1));
    }
    Channel ch;
    ch.decoder = build_decoder(share(vw::encode_vorbis(interleaved, c.channels, RATE)));
    ASSERT_TRUE(ch.decoder);
    double left = 0.0;
    double right = 0.0;
    const std::size_t frames = play_alone(std::move(ch), RATE, [&](StereoFrame frame) {
      left += double{frame.left} * frame.left;
      right += double{frame.right} * frame.right;
    });
    ASSERT_EQ(frames, tone.size());
    // Neighbouring channels differ by about 0.07 in this measure, far more than the 0.01 margin,
    // so taking the wrong channel fails.
    const auto level = [](int k) { return 0.1 * (k + 1) / std::sqrt(2.0); };
    EXPECT_NEAR(std::sqrt(left / frames), level(0), 0.01);
    EXPECT_NEAR(std::sqrt(right / frames), level(c.right), 0.01);
  }
}

// Collects from the source's current position to its end. It does not rewind first, so callers
// that want the whole sound again must do that themselves.
std::vector<float> decode_all(PacketSource& source) {
  std::vector<float> samples;
  for (int packets = 0; source.decode_packet(samples); ++packets) {
    if (packets > 100000) ADD_FAILURE() << "no end";
  }
  return samples;
}

// What libvorbisfile's 16-bit output gives for the same bytes, as the reference.
std::vector<float> vorbisfile_samples(const std::vector<std::uint8_t>& bytes) {
  struct Reader {
    const std::vector<std::uint8_t>* bytes;
    std::size_t at = 0;
    // Follows the fread contract that vorbisfile expects: returns the number of whole items
    // copied, and 0 once the bytes run out. It is static so that it converts to a plain function
    // pointer, with the Reader passed as self.
    static size_t read(void* out, size_t size, size_t count, void* self) {
      auto& r = *static_cast<Reader*>(self);
      const std::size_t n = std::min(size * count, r.bytes->size() - r.at);
      std::memcpy(out, r.bytes->data() + r.at, n);
      r.at += n;
      return n / size;
    }
  } reader{&bytes};
  OggVorbis_File vf;
  std::vector<float> samples;
  // Without a seek callback, vorbisfile reads the bytes as a forward-only stream. Without a close
  // callback, ov_clear leaves the reader and its bytes to this function. A failed open returns an
  // empty vector, which the caller asserts against.
  if (ov_open_callbacks(&reader, &vf, nullptr, 0, {&Reader::read, nullptr, nullptr, nullptr}) < 0) return samples;
  char buffer[8192];
  int link = 0;
  // The arguments 0, 2, 1 ask for little-endian, two-byte, signed samples. The result is a byte
  // count, and 0 marks the end.
  for (long got; (got = ov_read(&vf, buffer, sizeof buffer, 0, 2, 1, &link)) != 0;) {
    // Negative results report a gap or damaged data; reading can go on after them.
    if (got < 0) continue;
    for (long i = 0; i < got / 2; ++i) {
      std::int16_t v;
      // Copies in host order, which agrees with the requested little-endian output on
      // little-endian machines.
      std::memcpy(&v, buffer + 2 * i, 2);
      samples.push_back(static_cast<float>(v) / 32768.0f);
    }
  }
  ov_clear(&vf);
  return samples;
}

// A page of a stream of some other codec, to multiplex before a Vorbis stream.
std::vector<std::uint8_t> foreign_first_page() {
  ogg_stream_state os;
  // The serial has to differ from that of the Vorbis stream it is placed before, as Ogg tells
  // multiplexed streams apart by serial.
  ogg_stream_init(&os, 4242);
  // The hex escape ends at the t because that is not a hex digit; a letter from a to f there would
  // become part of the escape.
  unsigned char data[] = "\x80theora-ish header";
  // The 1 marks the beginning of the stream. sizeof counts the terminating zero too, so that byte
  // is part of the packet.
  ogg_packet packet{data, sizeof data, 1, 0, 0, 0};
  ogg_stream_packetin(&os, &packet);
  ogg_page page;
  std::vector<std::uint8_t> out;
  // Flushing forces the page out although one small packet does not fill it.
  while (ogg_stream_flush(&os, &page) != 0) {
    // The page points into the stream state's own buffers, so it is copied before the next flush
    // or the clear.
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
  }
  ogg_stream_clear(&os);
  return out;
}

TEST(VorbisSource, DecodesAsLibvorbisfileAndRewindsToTheSameSamples) {
  // The second file is given serial 7 while the first keeps the writer's default.
  const auto chained = [] {
    auto bytes = vw::vorbis_tone({.rate = 22050, .channels = 2, .seconds = 0.3});
    const auto next =
        vw::encode_vorbis(vw::tone_samples({.rate = 22050, .channels = 2, .seconds = 0.2}), 2, 22050, 0.4f, 7);
    bytes.insert(bytes.end(), next.begin(), next.end());
    return bytes;
  };
  // Two files of an encoder that writes a fixed serial, at other settings, joined end to end.
  const auto same_serial_chain = [] {
    auto bytes = vw::vorbis_tone({.rate = 22050, .channels = 2, .seconds = 0.3});
    const auto next =
        vw::encode_vorbis(vw::tone_samples({.rate = 22050, .channels = 2, .seconds = 0.2}), 2, 22050, 0.9f);
    bytes.insert(bytes.end(), next.begin(), next.end());
    return bytes;
  };
  // The foreign page comes first, so a decoder that takes the first stream it meets would find no
  // Vorbis header.
  const auto multiplexed = [] {
    auto bytes = foreign_first_page();
    const auto vorbis = vw::vorbis_tone({.rate = 44100, .channels = 1, .seconds = 0.2});
    bytes.insert(bytes.end(), vorbis.begin(), vorbis.end());
    return bytes;
  };
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  };
  const Case cases[] = {
      {"mono 22050", vw::vorbis_tone({.rate = 22050, .channels = 1, .seconds = 0.4, .amplitude = 0.9})},
      {"stereo 48000", vw::vorbis_tone({.rate = 48000, .channels = 2, .seconds = 0.4})},
      {"three channels", vw::vorbis_tone({.rate = 44100, .channels = 3, .seconds = 0.2})},
      {"44 samples", vw::vorbis_tone({.rate = 44100, .channels = 1, .seconds = 44.0 / 44100.0})},
      {"full scale, clipped", vw::vorbis_tone({.rate = 44100, .channels = 2, .seconds = 0.2, .amplitude = 1.0})},
      {"chained", chained()},
      {"chained, one serial", same_serial_chain()},
      {"beside another codec", multiplexed()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto reference = vorbisfile_samples(c.bytes);
    ASSERT_FALSE(reference.empty());
    auto source = open_vorbis_source(share(c.bytes));
    ASSERT_TRUE(source);
    const auto first = decode_all(*source);
    // Exact equality works because the reference is scaled by 1 / 32768, so the source has to
    // produce the same 16-bit steps and clipping as libvorbisfile.
    EXPECT_EQ(first, reference);
    // From the end, and from partway through a packet sequence.
    ASSERT_TRUE(source->rewind());
    EXPECT_EQ(decode_all(*source), reference);
    ASSERT_TRUE(source->rewind());
    std::vector<float> partway;
    // Vorbis blocks overlap, so after three packets the decoder holds half a block to blend into
    // the next. If rewind kept it, the first samples of the replay would differ. The packets read
    // here are discarded.
    for (int i = 0; i < 3; ++i) source->decode_packet(partway);
    ASSERT_TRUE(source->rewind());
    EXPECT_EQ(decode_all(*source), reference);
  }
}

TEST(VorbisSource, ToneResampledToTheOutputRateKeepsItsPitchAndLength) {
  Channel ch;
  ch.decoder = build_decoder(share(vw::vorbis_tone({.rate = 22050, .seconds = 1.0, .frequency = 1000.0})));
  ASSERT_TRUE(ch.decoder);
  int crossings = 0;
  std::optional<float> previous;
  const std::size_t frames = play_alone(std::move(ch), 44100, [&](StereoFrame frame) {
    // Zero counts as non-negative, so a wave passing from below zero through an exact zero to
    // above it adds one crossing, not two. The first frame has no predecessor and adds none.
    if (previous && (*previous < 0.0f) != (frame.left < 0.0f)) ++crossings;
    previous = frame.left;
  });
  // One second at 22050 Hz has to become one second at 44100 Hz, twice as many frames.
  EXPECT_EQ(frames, 44100u);
  // A 1000 Hz tone crosses zero twice per cycle, so 2000 times in a second. The margin covers the
  // edges and coding noise near zero.
  EXPECT_NEAR(crossings, 2000, 4);
}

// A minimal byte layout for the probe: an identification header and Ogg page headers with granules.
struct ProbeFile {
  // The methods append to or trim this vector and return the object, so a file can be written as
  // one chain of calls. The table copies the vector out before the temporary object is destroyed.
  std::vector<std::uint8_t> bytes;

  ProbeFile& id_header(std::uint32_t rate) {
    // Packet type 1, the name, a four-byte version of zero and one channel. The rate follows in
    // little-endian order, for 16 bytes in all.
    const std::uint8_t head[] = {0x01, 'v', 'o', 'r', 'b', 'i', 's', 0, 0, 0, 0, 1};
    bytes.insert(bytes.end(), std::begin(head), std::end(head));
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(rate >> (8 * i)));
    return *this;
  }
  ProbeFile& page(std::int64_t granule) {
    // The capture pattern, version and flags. With the eight granule bytes this makes 14, and the
    // rest of a real page header is left out.
    const std::uint8_t head[] = {'O', 'g', 'g', 'S', 0, 0};
    bytes.insert(bytes.end(), std::begin(head), std::end(head));
    // Writes the granule low byte first. The unsigned cast makes a negative value shift as its bit
    // pattern, so -1 becomes eight 0xFF bytes.
    for (int i = 0; i < 8; ++i)
      bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint64_t>(granule) >> (8 * i)));
    return *this;
  }
  ProbeFile& cut(std::size_t n) {
    // Needs n to be no larger than the current size, or the subtraction wraps.
    bytes.resize(bytes.size() - n);
    return *this;
  }
  ProbeFile& pad(std::size_t n) {
    // The filler byte occurs in neither signature, so padding cannot be mistaken for a header or a
    // page.
    bytes.insert(bytes.end(), n, 0xAA);
    return *this;
  }
};

TEST(DurationProbe, ReadsTheRateAndTheLastPositiveGranule) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    // The last positive granule divided by the rate: 458640 / 44100 = 10.4. It is 0 when either is
    // missing, incomplete or zero.
    float expected;
  };
  // Many cases start with one byte of padding to move what follows off offset 0. Cutting one byte
  // leaves 15 of the 16 identification bytes or 13 of the 14 page bytes, just too few to read the
  // last field.
  const Case cases[] = {
      {"ten point four seconds", ProbeFile{}.pad(1).id_header(44100).page(0).page(458640).bytes, 10.4f},
      {"later pages win", ProbeFile{}.pad(1).id_header(1000).page(500).page(2000).pad(30).bytes, 2.0f},
      {"granules 0 and -1 only", ProbeFile{}.pad(1).id_header(44100).page(0).page(-1).bytes, 0.0f},
      {"non-positive pages skipped", ProbeFile{}.pad(1).id_header(1000).page(3000).page(-1).bytes, 3.0f},
      {"rate zero", ProbeFile{}.pad(1).id_header(0).page(1000).bytes, 0.0f},
      {"no identification header", ProbeFile{}.pad(20).page(1000).bytes, 0.0f},
      {"identification header cut short", ProbeFile{}.page(1000).pad(3).id_header(44100).cut(1).bytes, 0.0f},
      {"page at offset 0 is not examined", ProbeFile{}.page(1000).id_header(1000).bytes, 0.0f},
      {"page header cut short", ProbeFile{}.pad(1).id_header(1000).page(1000).cut(1).bytes, 0.0f},
      {"tiny", {0x01, 'v', 'o'}, 0.0f},
      {"empty", {}, 0.0f},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(probe_duration(c.bytes), c.expected) << c.what;
}

}  // namespace
}  // namespace quorin::audio
