// The window shell without a display: start-up fails cleanly, and the pump and its gamepad seam
// work on SDL's event queue alone.
#include "platform/display_mode.h"
#include "platform/platform.h"

#include "support/log_capture.h"

#include <gtest/gtest.h>

namespace quorin {
namespace {

// The hint is set at override priority, so an SDL_VIDEODRIVER variable in the environment cannot
// bring another driver back in.
TEST(PlatformWithoutDisplay, StartUpFailsWithTheReason) {
  // Only X11 is allowed, so that SDL cannot fall back to its offscreen driver.
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_OVERRIDE);
  // The capture has to exist before start-up runs, because the line checked below is logged during
  // that call.
  testing::LogCapture log;
  auto started = start_platform("Morvaneth: Duskward", 800, 600, false, std::nullopt);
  ASSERT_FALSE(started.ok());
  // The returned error carries only this fixed text. SDL's own reason goes to the log, where it is
  // matched as a fragment because its wording differs between systems.
  EXPECT_EQ(started.error().full(), "window was not created");
  EXPECT_TRUE(log.contains_fragment("ERROR quorin::platform cannot create window: "))
      << ::testing::PrintToString(log.lines());
}

// A default Platform has no window, which is also the state after a failed start-up, so each call
// here has to return without effect.
TEST(PlatformWithoutDisplay, OperationsWithoutAWindowAreHarmless) {
  Platform p;
  EXPECT_TRUE(pump_platform_events(p).empty());
  set_cursor_position(p, 10.0f, 10.0f);
  set_cursor_grab(p, true);
  // The refused grab must not be recorded as held: requests are passed on only when the state
  // changes, so a stored true would swallow a later real request.
  EXPECT_FALSE(p.grabbed);
  set_fullscreen_borderless(p, true);
  apply_display_mode(p, 2, 0, 0);
  EXPECT_EQ(window_inner_size(p), (ScreenSize{0, 0}));
  EXPECT_TRUE(list_resolutions(p).empty());
  PortOptions po;
  ResolutionCache cache;
  // With no sizes to offer, the row holds only the desktop entry 0 x 0, and a step forward lands
  // on it again.
  cycle_port_option(p, cache, po, static_cast<int>(OptionItem::RESOLUTION), +1);
  EXPECT_EQ(po.RESOLUTION, ScreenSize(0, 0));
}

TEST(PlatformWithoutDisplay, PortOptionsStepThroughTheSizesReadOnce) {
  Platform p;
  PortOptions po;
  ResolutionCache cache;
  // The default volume steps down to 9 here and up to 0 in the window test, so the row wraps round
  // at its upper end.
  cycle_port_option(p, cache, po, static_cast<int>(OptionItem::VOLUME), -1);
  EXPECT_EQ(po.VOLUME, 9);
  EXPECT_FALSE(cache) << "only the resolution row needs the monitor's sizes";

  // Sizes already read are used as they are: without a window, SDL would offer none.
  cache = std::vector<ScreenSize>{{800, 600}, {1024, 768}};
  // The row runs 0 x 0, 800 x 600, 1024 x 768. One step back from the first entry wraps to the
  // last.
  cycle_port_option(p, cache, po, static_cast<int>(OptionItem::RESOLUTION), -1);
  EXPECT_EQ(po.RESOLUTION, ScreenSize(1024, 768));
  ASSERT_TRUE(cache);
  EXPECT_EQ(cache->size(), 2u);
}

// Stands in for the gamepad behind the hook. It notes what the pump passes in, adds one
// recognisable record per poll, and can move the pointer once.
class FakeGamepad : public GamepadHook {
 public:
  std::optional<PointerPos> poll(std::span<const SDL_Event> events, std::vector<InputRecord>& batch, PointerPos pointer,
                                 InnerSizeF inner_size) override {
    // Cleared on each poll, so the list describes the latest pump only and an empty one proves
    // that nothing was handed over again.
    seen_types.clear();
    for (const SDL_Event& e : events) seen_types.push_back(e.type);
    seen_pointer = pointer;
    seen_inner = inner_size;
    batch.push_back(InputRecord::make(INPUT_PAD_TURN, 2));
    // The position is given out once. Later polls return nothing, which must leave the pointer
    // where it is.
    return std::exchange(move_to, std::nullopt);
  }

  std::vector<Uint32> seen_types;
  PointerPos seen_pointer;
  InnerSizeF seen_inner;
  std::optional<PointerPos> move_to;
};

SDL_Event event_of(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  return e;
}

TEST(PlatformWithoutDisplay, GamepadRecordsFollowTheWindowsRecords) {
  // The events subsystem alone is enough for SDL_PushEvent and the pump; no video driver is
  // needed.
  auto events = SdlSubsystem::start(SDL_INIT_EVENTS);
  ASSERT_TRUE(events.ok()) << events.error().message();
  Platform p;
  p.video = std::move(events).value();
  auto owned = std::make_unique<FakeGamepad>();
  // Taken before ownership moves into the platform; it stays valid for as long as the platform
  // keeps the hook.
  FakeGamepad& pad = *owned;
  attach_gamepad(p, std::move(owned));

  SDL_Event key = event_of(SDL_KEYDOWN);
  key.key.keysym.scancode = SDL_SCANCODE_A;
  SDL_Event move = event_of(SDL_MOUSEMOTION);
  move.motion.x = 5;
  move.motion.y = 6;
  // Window and gamepad events are interleaved, so the checks show both that they are separated and
  // that each group keeps its order.
  for (SDL_Event e : {key, event_of(SDL_CONTROLLERBUTTONDOWN), move, event_of(SDL_JOYDEVICEADDED)}) {
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  pad.move_to = PointerPos{30.0f, 40.0f};

  const auto batch = pump_platform_events(p);
  // The A key arrives as code 19 rather than as SDL's scancode. The single mouse event yields two
  // records: the position 5, 6 and a motion of zero, as no relative movement was set. The hook's
  // record comes last.
  EXPECT_EQ(batch,
            (std::vector<InputRecord>{InputRecord::make(INPUT_KEY_DOWN, 19), InputRecord::make(INPUT_CURSOR, 0, 5, 6),
                                      InputRecord::make(INPUT_MOTION), InputRecord::make(INPUT_PAD_TURN, 2)}));
  EXPECT_EQ(pad.seen_types, (std::vector<Uint32>{SDL_CONTROLLERBUTTONDOWN, SDL_JOYDEVICEADDED}));
  EXPECT_EQ(pad.seen_pointer, (PointerPos{5.0f, 6.0f}));  // the window's newest position
  EXPECT_EQ(pad.seen_inner, (InnerSizeF{1.0f, 1.0f}));    // no window
  // The position returned by the hook replaces the mouse's 5, 6.
  EXPECT_EQ(p.pointer_pos, (PointerPos{30.0f, 40.0f}));

  // Each event is handed over once.
  (void)pump_platform_events(p);
  EXPECT_TRUE(pad.seen_types.empty());
  EXPECT_EQ(p.pointer_pos, (PointerPos{30.0f, 40.0f}));
}

TEST(PlatformWithoutDisplay, WithoutPlayerInputOnlyQueuedRecordsAndTheWindowsOwnEventsPass) {
  auto events = SdlSubsystem::start(SDL_INIT_EVENTS);
  ASSERT_TRUE(events.ok()) << events.error().message();
  Platform p;
  p.video = std::move(events).value();
  p.player_input = false;
  auto owned = std::make_unique<FakeGamepad>();
  FakeGamepad& pad = *owned;
  attach_gamepad(p, std::move(owned));

  p.queue.push_back(InputRecord::make(INPUT_CURSOR, 0, 7, 8));  // as the test hooks queue them
  SDL_Event move = event_of(SDL_MOUSEMOTION);
  move.motion.x = 5;
  move.motion.y = 6;
  // Of these six events only SDL_QUIT may turn into a record; the controller button must not reach
  // the hook either.
  for (SDL_Event e : {event_of(SDL_KEYDOWN), move, event_of(SDL_MOUSEBUTTONDOWN), event_of(SDL_MOUSEWHEEL),
                      event_of(SDL_CONTROLLERBUTTONDOWN), event_of(SDL_QUIT)}) {
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  const auto batch = pump_platform_events(p);
  // The queued record comes first, then the window's quit. The hook is still polled without player
  // input, so its own record follows.
  EXPECT_EQ(batch, (std::vector<InputRecord>{InputRecord::make(INPUT_CURSOR, 0, 7, 8), InputRecord::make(INPUT_QUIT),
                                             InputRecord::make(INPUT_PAD_TURN, 2)}));
  EXPECT_TRUE(pad.seen_types.empty());
  // The queued cursor record moves the pointer as a real one would, while the dropped motion to 5,
  // 6 leaves no trace.
  EXPECT_EQ(p.pointer_pos, (PointerPos{7.0f, 8.0f}));
}

}  // namespace
}  // namespace quorin
