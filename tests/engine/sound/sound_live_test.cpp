// The qr sound functions, subtitles and feedback lines on a live engine with a silent audio device:
// what each leaves in the mixer's channels, the world and the log.
#include "audio/channel_ops.h"
#include "base/file_io.h"
#include "engine/engine_fixture.h"
#include "engine/loop/frame_tick.h"
#include "engine/sound/sound_handlers.h"
#include "vorbis_writer/vorbis_writer.h"

#include <sys/stat.h>

#include <chrono>

namespace quorin {
namespace {

using namespace std::chrono_literals;

// Script calls run against tone files written into the test's own directory, and the tests then
// read the state behind them. Music sits on channels 1 to 3, the voice on 13, and pooled effects
// on 14 to 17. Channels are seen through snapshots, so a new one has to be taken after each step.
// A test that calls start again must also set the fake clock and write its sound files again.
class SoundTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The base set-up may have failed and left no engine, and the lines below would then
    // dereference null.
    if (!engine_) return;
    use_fake_clock();
    engine().archive.unmount();
    // The lengths matter to the tests: 10 seconds outlasts a fade of 4, while 0.3 seconds cuts one
    // short and lets a wait end by itself.
    write_tone("long.ogg", 10.0);
    write_tone("short.ogg", 0.3);
    for (const char* name : {"a.ogg", "b.ogg", "c.ogg", "d.ogg", "e.ogg", "left.ogg", "right.ogg"}) {
      write_tone(name, 5.0);
    }
  }

  // The assertion leaves just this function when it fails, so the calling test goes on without the
  // file. The view borrows from bytes, which lives until the write is done.
  void write_tone(const std::string& name, double seconds) {
    const auto bytes = vorbis_writer::vorbis_tone({.rate = 22050, .seconds = seconds, .amplitude = 0.2});
    const std::string_view view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    ASSERT_TRUE(write_file_atomically(dir_ / name, view).ok());
  }

  audio::ChannelSnapshot channel(uint32_t ch) { return audio::channel_snapshot(engine_mixer(engine()), ch); }
  std::string channel_name(uint32_t ch) { return channel(ch).name; }
  uint32_t frames() const { return engine_->frame_counter; }
};

// --- effects ----------------------------------------------------------------------------------------

TEST_F(SoundTest, EffectsTakeTheFirstIdleChannelOfTheirPool) {
  // Channel 15 is taken by a looping sound first, so the search has a gap to step over: b goes to
  // 14, c to 16, d to 17, and e finds nothing free. The empty name at the end plays nothing
  // either.
  run("qrFXPlayEx(15, 'a.ogg', 0, 1)");
  testing::LogCapture log;
  run("for _, f in ipairs({'b.ogg', 'c.ogg', 'd.ogg', 'e.ogg'}) do qrFXPlay(f) end qrFXPlay('')");
  EXPECT_EQ(channel_name(14), "b.ogg");
  EXPECT_EQ(channel_name(15), "a.ogg");
  EXPECT_EQ(channel_name(16), "c.ogg");
  EXPECT_EQ(channel_name(17), "d.ogg");
  for (uint32_t ch = 14; ch <= 17; ++ch) EXPECT_TRUE(channel(ch).playing) << ch;
  EXPECT_TRUE(log.lines().empty());  // the fifth is dropped without a word

  // A finished sound's channel is reused: stopped but loaded counts as free.
  audio::rewind_sound(engine_mixer(engine()), 16);
  run("qrFXPlay('e.ogg')");
  EXPECT_EQ(channel_name(16), "e.ogg");
  EXPECT_TRUE(channel(16).playing);
}

TEST_F(SoundTest, PlayEffectReplacesTheChannelsSoundAndIgnoresChannelsOutOfRange) {
  // The last two arguments are wait and loop. The second call takes over channel 5 while a.ogg is
  // on it, and its loop flag replaces the old one.
  run("qrFXPlayEx(5, 'a.ogg', 0, 0) qrFXPlayEx(5, 'b.ogg', 0, 1)");
  EXPECT_EQ(channel_name(5), "b.ogg");
  EXPECT_TRUE(channel(5).playing);
  EXPECT_TRUE(channel(5).looped);

  testing::LogCapture log;
  // 17 is the last channel, so 18 is just past the end, and 0 and -3 lie below the first. They are
  // ignored without a log line.
  run("qrFXPlayEx(0, 'a.ogg', 0, 0) qrFXPlayEx(-3, 'a.ogg', 0, 0) qrFXPlayEx(18, 'a.ogg', 0, 0)");
  EXPECT_TRUE(log.lines().empty());
  EXPECT_FALSE(channel(0).loaded);
}

TEST_F(SoundTest, MissingOrBadSoundFilesAreReportedAndLeaveTheChannelIdle) {
  ASSERT_TRUE(write_file_atomically(dir_ / "bad.ogg", "not a sound").ok());
  testing::LogCapture log;
  // qrFXPlay would have used 14, the first channel of the pool. A file that fails to load must not
  // keep it occupied.
  run("qrFXPlayEx(13, 'missing.ogg', 0, 0) qrFXPlay('bad.ogg')");
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"WARN quorin::audio Load: file missing.ogg not loaded",
                                                   "WARN quorin::audio Load: bad.ogg is not a valid Ogg/Vorbis file"}));
  EXPECT_FALSE(channel(13).loaded);
  EXPECT_FALSE(channel(14).loaded);
}

// The sound loops in these cases, so it would not end by itself: the wait can finish through the
// input or the quit flag alone. A skip unloads the sound, while a quit requested beforehand
// returns at once and leaves it playing.
TEST_F(SoundTest, AWaitedSoundTicksFramesUntilItEndsOrIsSkipped) {
  struct Case {
    std::string name;
    std::vector<InputRecord> input;
    bool click_skip;
    int loop;
    bool quit_first;
    bool loaded_after;
    bool playing_after;
  };
  const std::vector<Case> cases = {
      {"left release", {InputRecord::make(INPUT_RELEASE, BUTTON_LEFT)}, true, 1, false, false, false},
      {"space", {InputRecord::make(INPUT_KEY_DOWN, 62)}, true, 1, false, false, false},
      {"escape without click skip", {InputRecord::make(INPUT_KEY_DOWN, 114)}, false, 1, false, false, false},
      {"window closed", {InputRecord::make(INPUT_QUIT)}, true, 1, false, false, false},
      {"quit already requested", {}, true, 1, true, true, true},
  };
  for (const Case& c : cases) {
    // Each case gets a new engine, so the frame counter begins at 0 and no input or quit flag
    // carries over.
    start({});
    use_fake_clock();
    write_tone("voice.ogg", 2.0);
    engine().settings.port.CLICK_SKIP = c.click_skip;
    engine().engine_flags.quit_requested = c.quit_first;
    engine().platform.queue = c.input;
    run("qrFXPlayEx(13, 'voice.ogg', 1, " + std::to_string(c.loop) + ")");
    // The frame that reads the input also ends the wait, hence 1. With quit already requested not
    // even one frame is ticked.
    EXPECT_EQ(frames(), c.quit_first ? 0u : 1u) << c.name;
    EXPECT_EQ(channel(13).loaded, c.loaded_after) << c.name;
    EXPECT_EQ(channel(13).playing, c.playing_after) << c.name;
  }
}

TEST_F(SoundTest, AWaitedSoundThatEndsStaysLoaded) {
  engine().settings.port.CLICK_SKIP = false;
  engine().platform.queue = {InputRecord::make(INPUT_RELEASE, BUTTON_LEFT)};  // no skip without CLICK_SKIP
  // The assignment runs after the wait returns, so __after shows that the script carried on. The
  // sound is not looped here and ends after 0.3 seconds.
  run("qrFXPlayEx(13, 'short.ogg', 1, 0) __after = 1");
  EXPECT_GE(frames(), 1u);
  EXPECT_EQ(number("__after"), 1);
  // A sound that ran out stays loaded, unlike a skipped one. This is the state the effect pool
  // treats as free.
  EXPECT_TRUE(channel(13).loaded);
  EXPECT_FALSE(channel(13).playing);
}

TEST_F(SoundTest, FeedbackWithSoundShowsTheTextAndSpeaksOnTheVoiceChannel) {
  // The call does not wait: the voice is still playing when the script returns. The bar is a line
  // break for the caption and becomes a space in the history.
  run("qrFeedbackEx('Locked.|Firmly.', 'short.ogg')");
  EXPECT_EQ(engine().message_history.back(), "Locked. Firmly.");
  EXPECT_FALSE(engine().caption_state.lines.empty());
  EXPECT_EQ(channel_name(13), "short.ogg");
  EXPECT_TRUE(channel(13).playing);
}

// --- tracks -----------------------------------------------------------------------------------------

TEST_F(SoundTest, TracksPlayTheirFilesWithVolumeAndFadeOnAllThreeChannels) {
  struct Case {
    std::string name;
    std::string define;
    bool surround;
    std::array<std::string, 3> files;  // channels 1 to 3
    float target;
    uint32_t fade_in;
  };
  const std::vector<Case> cases = {
      {"3D track with surround",
       "qrTrackSet3D('a.ogg', 'left.ogg', 'right.ogg', 1) qrTrackSetEx(41, 7) qrTrackSetEx(42, 3)",
       true,
       {"a.ogg", "left.ogg", "right.ogg"},
       0.7f,
       3},
      {"3D track without surround",
       "qrTrackSet3D('a.ogg', 'left.ogg', 'right.ogg', 1) qrTrackSetEx(41, 7) qrTrackSetEx(42, 3)",
       false,
       {"a.ogg", "", ""},
       0.7f,
       3},
      {"plain track with surround", "qrTrackSet('a.ogg', 0) qrTrackSetEx(42, 0)", true, {"a.ogg", "", ""}, 1.0f, 0},
      {"negative fade-in", "qrTrackSet('a.ogg', 0) qrTrackSetEx(42, -5)", false, {"a.ogg", "", ""}, 1.0f, 0},
  };
  for (const Case& c : cases) {
    start({});
    write_tone("a.ogg", 5.0);
    write_tone("left.ogg", 5.0);
    write_tone("right.ogg", 5.0);
    engine().settings.SURROUND = c.surround;
    // Creating a track also binds it, so the settings in define go to 'music' and 'other' is bound
    // afterwards. Playing 'music' must bind it again, which the check for id 1 shows. Setting 41
    // is the volume in tenths, so 7 gives 0.7, and 42 is the fade-in in seconds.
    run("qrCreate(2008, 'music') " + c.define + " qrCreate(2008, 'other') qrTrackPlay('music')");
    EXPECT_EQ(world().bound(TYPE_TRACK), 1u) << c.name;
    for (uint32_t ch = 1; ch <= 3; ++ch) {
      const audio::ChannelSnapshot s = channel(ch);
      // Channels without a file stay silent but still receive the volume and fade, so the three
      // are set alike.
      const bool has_file = !c.files[ch - 1].empty();
      EXPECT_EQ(s.name, c.files[ch - 1]) << c.name << " " << ch;
      EXPECT_EQ(s.playing, has_file) << c.name << " " << ch;
      EXPECT_FLOAT_EQ(s.target_volume, c.target) << c.name << " " << ch;
      EXPECT_EQ(s.fade_in_secs, c.fade_in) << c.name << " " << ch;
      // Without a fade the volume is at its target at once. During a fade it may still be on its
      // way, so it is not compared.
      if (c.fade_in == 0) {
        EXPECT_FLOAT_EQ(s.volume, c.target) << c.name << " " << ch;
      }
    }
  }
}

TEST_F(SoundTest, AnUnknownTrackIsReportedAndTheMusicPlaysOn) {
  run("qrCreate(2008, 'music') qrTrackSet('a.ogg', 1) qrTrackPlay('music')");
  testing::LogCapture log;
  // The lookup has to fail before the current music is touched, or a misspelt name would silence
  // the game.
  run("qrTrackPlay('nope')");
  EXPECT_EQ(engine_lines(log, "ERROR"),
            (std::vector<std::string>{"qrTrackPlay: RetrieveID: ID not found for 'nope' (type 2008)"}));
  EXPECT_EQ(channel_name(1), "a.ogg");
  EXPECT_TRUE(channel(1).playing);

  // Stopping unloads the music but keeps the track bound, so later settings still reach it.
  run("qrTrackStop()");
  EXPECT_FALSE(channel(1).loaded);
  EXPECT_EQ(world().bound(TYPE_TRACK), 1u);
}

TEST_F(SoundTest, FadeOutTakesTheTracksOwnTimeUnlessTheMusicEndsSooner) {
  struct Case {
    std::string file;
    std::string fade;
    uint32_t seconds;
  };
  // -1 asks for the track's own fade-out, set to 4 through setting 43. long.ogg has 10 seconds, so
  // 4 stands; short.ogg has 0.3 and gets 1. An explicit 2 overrides the track's 4.
  const std::vector<Case> cases = {
      {"long.ogg", "qrTrackFadeOut(-1)", 4},
      {"short.ogg", "qrTrackFadeOut(-1)", 1},
      {"long.ogg", "qrTrackFadeOut(2)", 2},
      {"long.ogg", "qrTrackSetEx(43, -4) qrTrackFadeOut(-1)", 0},  // negative: no fade, not an endless one
  };
  for (const Case& c : cases) {
    // A new world lets each case create 't' again with no settings left from the case before.
    world() = world_new();
    run("qrCreate(2008, 't') qrTrackSet('" + c.file + "', 1) qrTrackSetEx(43, 4) qrTrackPlay('t') " + c.fade);
    for (uint32_t ch = 1; ch <= 3; ++ch) EXPECT_EQ(channel(ch).fade_out_secs, c.seconds) << c.file << " " << ch;
    run("qrTrackStop()");
  }

  world() = world_new();  // the dummy track fades in one second
  run("qrTrackFadeOut(-1)");
  EXPECT_EQ(channel(1).fade_out_secs, 1u);
}

// --- scene sounds -----------------------------------------------------------------------------------

TEST_F(SoundTest, SceneSoundsSetTheBoundZoomsOrTheRoomsSoundAndNothingElse) {
  testing::LogCapture log;
  // No zoom exists yet, so there is nothing to store the name in and the call reports it.
  run("qrAudio(2002, 'in.ogg')");
  EXPECT_EQ(engine_lines(log, "ERROR"), (std::vector<std::string>{"qrAudio: type 2002 not bound"}));

  // 2002 sets the zoom-in sound, 32 the zoom-out sound and 40 the room's. 33 further down writes
  // the same field as 32, so the later call wins.
  run("qrCreate(2000, 'r') qrCreate(2002, 'z') qrAudio(2002, 'in.ogg') qrAudio(32, 'out.ogg') qrAudio(40, 'room.ogg')");
  const Zoom& zoom = world().zooms.at(1);
  EXPECT_EQ(zoom.zoom_in_sound, "in.ogg");
  EXPECT_EQ(zoom.zoom_out_sound, "out.ogg");
  run("qrAudio(33, 'back.ogg')");
  EXPECT_EQ(world().zooms.at(1).zoom_out_sound, "back.ogg");
  EXPECT_EQ(world().rooms.at(world().current_room).sound, "room.ogg");

  // The log already holds the error from above, so the line count is compared: code 41 is ignored
  // silently.
  const size_t lines = log.lines().size();
  run("qrAudio(41, 'x.ogg')");
  EXPECT_EQ(log.lines().size(), lines);
  // The calls store names for later and start no sound themselves.
  for (uint32_t ch = 1; ch <= 17; ++ch) EXPECT_FALSE(channel(ch).loaded) << ch;
}

// --- feedback and subtitles -------------------------------------------------------------------------

TEST_F(SoundTest, ABlankFeedbackClearsTheCaptionAndAnOverlongOneIsOnlyRecorded) {
  run("qrFeedback('Hello')");
  EXPECT_FALSE(engine().caption_state.lines.empty());
  run("qrFeedback('') qrFeedback('  ')");
  EXPECT_EQ(engine().message_history, MessageHistory{"Hello"});
  // Blank text is left out of the history but still takes the caption away.
  run("qrFeedback('')");
  EXPECT_TRUE(engine().caption_state.lines.empty());

  run("qrFeedback('Hello')");
  const auto shown = engine().caption_state.lines;
  // 200 times two characters make 400, too long to show. The caption keeps "Hello", while the
  // history takes the full text.
  run("qrFeedback(string.rep('w ', 200))");
  EXPECT_EQ(engine().caption_state.lines, shown);
  EXPECT_EQ(engine().message_history.back().size(), 400u);
  EXPECT_EQ(engine().message_history.size(), 2u);  // "Hello" again right after itself is not added
}

TEST_F(SoundTest, SubtitleCuesAppearOnePerFrameOnceTheirTimeHasCome) {
  ASSERT_TRUE(
      write_file_atomically(dir_ / "talk.srt", std::string_view("1\n00:00:01,000 --> 00:00:02,000\nfirst\n\n"
                                                                "2\n00:00:04,500 --> 00:00:05,000\nsecond\n\n"
                                                                "3\n00:00:03,000 --> 00:00:03,500\nout of order\n\n"
                                                                "4\n00:00:09,000 --> 00:00:10,000\nfourth\n"))
          .ok());
  const Clock::time_point loaded = FakeClock::now;
  run("qrLoadSubtitle('talk.srt')");
  // Times are set from the moment of loading, not added up, so each call reads as seconds into the
  // file. The newest history entry tells which cue came last.
  const auto tick_at = [&](Clock::duration at) {
    FakeClock::now = loaded + at;
    frame_tick(engine());
    return engine().message_history.empty() ? std::string() : engine().message_history.back();
  };
  EXPECT_EQ(tick_at(999ms), "");
  EXPECT_EQ(tick_at(1s), "first");
  // The third cue was due at 3 seconds but waits behind the second, due at 4.5: cues go in file
  // order, not by time.
  EXPECT_EQ(tick_at(4s), "first");
  EXPECT_EQ(tick_at(4500ms), "second");
  EXPECT_EQ(tick_at(4500ms), "out of order");  // both due: the next frame
  // The fourth cue ended at 10 seconds and is still shown, so a late frame does not lose it.
  EXPECT_EQ(tick_at(12s), "fourth");
  EXPECT_EQ(engine().message_history.size(), 4u);

  // A reload starts over from the first cue and a new clock; an unload stops the cues.
  run("qrLoadSubtitle('talk.srt')");
  // The reload happened with the clock at 12 seconds, so 13 is one second into the new run, just
  // when "first" is due.
  EXPECT_EQ(tick_at(13s), "first");
  run("qrUnloadSubtitle()");
  tick_at(30s);
  EXPECT_EQ(engine().message_history.size(), 5u);
}

TEST_F(SoundTest, AMissingSubtitleFileGivesNoCuesButStartsTheClock) {
  testing::LogCapture log;
  run("qrLoadSubtitle('none.srt')");
  EXPECT_TRUE(engine().subtitle_cues.cues.empty());
  EXPECT_TRUE(engine().subtitle_cues.clock.has_value());
  // The clock runs with no cues behind it, and a frame must cope with that.
  frame_tick(engine());
  EXPECT_TRUE(engine().message_history.empty());
}

TEST_F(SoundTest, ASubtitleFileThatCannotBeTakenIsLoggedAndGivesNoCues) {
  ASSERT_EQ(mkfifo((dir_ / "fifo.srt").c_str(), 0600), 0);  // would hang the game loop if waited on
  // This link has no end, so reading until the end of the file would never finish.
  std::filesystem::create_symlink("/dev/zero", dir_ / "zero.srt");
  std::string huge = "1\n00:00:00,000 --> 00:00:01,000\nlost\n\n";
  // The file opens with a valid cue and is padded to one byte over the limit. A reader that merely
  // cut it off would still find "lost".
  huge.resize(max_file_bytes(FileKind::Subtitles) + 1, ' ');
  ASSERT_TRUE(write_file_atomically(dir_ / "huge.srt", huge).ok());
  for (const char* name : {"fifo.srt", "zero.srt", "huge.srt"}) {
    testing::LogCapture log("warn");
    run(std::string("qrLoadSubtitle('") + name + "')");
    EXPECT_TRUE(engine().subtitle_cues.cues.empty()) << name;
    EXPECT_TRUE(log.contains_fragment("read " + (dir_ / name).string() + ": ")) << name;
  }
  // "lost" is due at 0 seconds, so one frame would be enough to show it had it been kept.
  frame_tick(engine());
  EXPECT_TRUE(engine().message_history.empty());
}

}  // namespace
}  // namespace quorin
