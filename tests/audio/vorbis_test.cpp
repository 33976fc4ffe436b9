#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "audio/duration_probe.h"
#include "audio/mixer.h"
#include "audio/vorbis_source.h"
#include "vorbis_writer/vorbis_writer.h"

namespace quorin::audio {
namespace {

namespace vw = vorbis_writer;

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
      EXPECT_EQ(samples.size(), static_cast<std::size_t>(rate / 2 * channels));
      double sum = 0;
      for (float s : samples) sum += double{s} * s;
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
  EXPECT_EQ(samples.size(), 4410u);
  for (float s : samples) ASSERT_EQ(s, 0.0f);
}

TEST(VorbisSource, RejectsWhatIsNotAVorbisStream) {
  const auto good = vw::vorbis_tone({.seconds = 0.2});
  std::vector<std::uint8_t> garbage(4096);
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
  auto source = open_vorbis_source(share({good.begin(), good.begin() + good.size() * 3 / 4}));
  ASSERT_TRUE(source);
  std::vector<float> samples;
  while (source->decode_packet(samples)) {
  }
  EXPECT_GT(samples.size(), 0u);
  EXPECT_LT(samples.size(), 20 * 44100u);
}

TEST(VorbisSource, ChainedStreamEndsWhereTheLayoutChanges) {
  const auto first = vw::vorbis_tone({.rate = 22050, .channels = 1, .seconds = 0.3});
  const auto same =
      vw::encode_vorbis(vw::tone_samples({.rate = 22050, .channels = 1, .seconds = 0.2}), 1, 22050, 0.4f, 7);
  const auto other =
      vw::encode_vorbis(vw::tone_samples({.rate = 44100, .channels = 2, .seconds = 0.2}), 2, 44100, 0.4f, 8);
  const auto decoded_frames = [](std::vector<std::uint8_t> bytes) {
    auto source = open_vorbis_source(share(std::move(bytes)));
    std::vector<float> samples;
    while (source && source->decode_packet(samples)) {
    }
    return samples.size();
  };
  auto chained_same = first;
  chained_same.insert(chained_same.end(), same.begin(), same.end());
  EXPECT_EQ(decoded_frames(chained_same), 6615u + 4410u);
  auto chained_other = first;
  chained_other.insert(chained_other.end(), other.begin(), other.end());
  EXPECT_EQ(decoded_frames(chained_other), 6615u);
}

TEST(VorbisSource, ToneResampledToTheOutputRateKeepsItsPitchAndLength) {
  Channel ch;
  ch.decoder = build_decoder(share(vw::vorbis_tone({.rate = 22050, .seconds = 1.0, .frequency = 1000.0})));
  ASSERT_TRUE(ch.decoder);
  ch.loaded = ch.playing = true;
  std::size_t frames = 0;
  int crossings = 0;
  float previous = 0.0f;
  while (auto frame = next_channel_frame(ch, 44100)) {
    if (frames > 0 && (previous < 0.0f) != (frame->left < 0.0f)) ++crossings;
    previous = frame->left;
    ++frames;
    ASSERT_LT(frames, 100000u);
  }
  EXPECT_EQ(frames, 44100u);
  EXPECT_NEAR(crossings, 2000, 4);
}

// A minimal byte layout for the probe: an identification header and Ogg page headers with granules.
struct ProbeFile {
  std::vector<std::uint8_t> bytes;

  ProbeFile& id_header(std::uint32_t rate) {
    const std::uint8_t head[] = {0x01, 'v', 'o', 'r', 'b', 'i', 's', 0, 0, 0, 0, 1};
    bytes.insert(bytes.end(), std::begin(head), std::end(head));
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(rate >> (8 * i)));
    return *this;
  }
  ProbeFile& page(std::int64_t granule) {
    const std::uint8_t head[] = {'O', 'g', 'g', 'S', 0, 0};
    bytes.insert(bytes.end(), std::begin(head), std::end(head));
    for (int i = 0; i < 8; ++i)
      bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint64_t>(granule) >> (8 * i)));
    return *this;
  }
  ProbeFile& cut(std::size_t n) {
    bytes.resize(bytes.size() - n);
    return *this;
  }
  ProbeFile& pad(std::size_t n) {
    bytes.insert(bytes.end(), n, 0xAA);
    return *this;
  }
};

TEST(DurationProbe, ReadsTheRateAndTheLastPositiveGranule) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    float expected;
  };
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
