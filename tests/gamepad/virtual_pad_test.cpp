// Drives the SDL path with SDL's virtual joysticks, so no pad and no window are needed.
#include "gamepad/gamepad.h"
#include "platform/event_translation.h"
#include "platform/platform.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <vector>

namespace quorin {
namespace {

using namespace std::chrono_literals;

constexpr InnerSizeF WINDOW{1280.0f, 720.0f};
constexpr PointerPos CENTRE{640.0f, 360.0f};

// A virtual pad with every standard button and axis, detached again at the end of the test.
class VirtualPad {
 public:
  // Attaching gives a device index, and opening that index gives the handle needed to set buttons
  // and axes. If either step fails the handle stays null, which ok() reports, so a test must check
  // ok() before it drives the pad.
  explicit VirtualPad(const char* name) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = name;
    device_index_ = SDL_JoystickAttachVirtualEx(&desc);
    if (device_index_ >= 0) joystick_ = SDL_JoystickOpen(device_index_);
  }
  // The fixture's SDL subsystem is a member and outlives pads declared in a test body, so SDL is
  // still running here. After an explicit detach() this does nothing.
  ~VirtualPad() { detach(); }
  // A copy would close and detach the same joystick twice.
  VirtualPad(const VirtualPad&) = delete;
  VirtualPad& operator=(const VirtualPad&) = delete;

  bool ok() const { return joystick_ != nullptr; }
  // Virtual pads map buttons and axes in SDL's standard order.
  void button(SDL_GameControllerButton b, bool down) { SDL_JoystickSetVirtualButton(joystick_, b, down ? 1 : 0); }
  // Takes SDL's raw range, where a stick pushed up is negative. Values set here and in button()
  // reach the event queue only when SDL next updates its joysticks, which drain() brings about by
  // polling.
  void axis(SDL_GameControllerAxis a, Sint16 value) { SDL_JoystickSetVirtualAxis(joystick_, a, value); }
  void detach() {
    if (!joystick_) return;
    // The id has to be read before the close, which ends the handle's life.
    const SDL_JoystickID id = SDL_JoystickInstanceID(joystick_);
    SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
    // Device indices shift when other pads come and go, so the one from the constructor may be out
    // of date. The instance id stays with the pad and finds its present index.
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
      if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    }
  }

 private:
  int device_index_ = -1;
  SDL_Joystick* joystick_ = nullptr;
};

// Empties the whole SDL queue: gamepad events are kept in order, all others are dropped. Polling
// also makes SDL notice changed virtual pads.
std::vector<SDL_Event> drain() {
  std::vector<SDL_Event> events;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (is_gamepad_event(event)) events.push_back(event);
  }
  return events;
}

class VirtualPadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto joystick = SdlSubsystem::start(SDL_INIT_JOYSTICK);
    ASSERT_TRUE(joystick) << joystick.error().message();
    joystick_ = std::move(joystick).value();
  }

  // One poll at `step` after the previous one.
  std::vector<InputRecord> poll(GamepadState& state, std::chrono::duration<double> step = 50ms,
                                PointerPos pointer = CENTRE, std::optional<PointerPos>* moved = nullptr) {
    std::vector<InputRecord> batch;
    // Time is counted from the state's own clock, so the poll sees exactly `step` go by and no
    // test has to sleep.
    const auto now = state.poll_clock + std::chrono::duration_cast<GamepadClock::duration>(step);
    const auto result = gamepad_poll(state, drain(), batch, pointer, WINDOW, now);
    if (moved) *moved = result;
    return batch;
  }

  SdlSubsystem joystick_;  // lets the test attach virtual pads before the gamepad layer starts
};

TEST_F(VirtualPadTest, PadsPresentAtStartAreLoggedOnceAndLaterOnesOnConnect) {
  // Capturing has to begin before gamepad_init(), which logs the pads already present.
  testing::LogCapture log;
  VirtualPad first("First Pad");
  ASSERT_TRUE(first.ok()) << SDL_GetError();
  auto state = gamepad_init();
  ASSERT_TRUE(state->context);
  EXPECT_TRUE(log.contains("INFO quorin::gamepad gamepad: First Pad"));
  EXPECT_TRUE(state->enabled);

  VirtualPad second("Second Pad");
  ASSERT_TRUE(second.ok());
  poll(*state);
  EXPECT_TRUE(log.contains("INFO quorin::gamepad gamepad connected: Second Pad"));
  // SDL also sends an added event for pads that were there at start. It must neither log First Pad
  // a second time nor add it twice, hence the count of 2 below.
  EXPECT_FALSE(log.contains("INFO quorin::gamepad gamepad connected: First Pad"));
  EXPECT_EQ(state->context->pads.size(), 2u);

  second.detach();
  poll(*state);
  EXPECT_TRUE(log.contains("INFO quorin::gamepad gamepad disconnected"));
  EXPECT_EQ(state->context->pads.size(), 1u);
}

TEST_F(VirtualPadTest, ButtonsGiveOneRecordPerPressAndRelease) {
  VirtualPad pad("Pad");
  ASSERT_TRUE(pad.ok());
  auto state = gamepad_init();
  // Takes the start-up events out of the queue, so the next polls see only the buttons set below.
  poll(*state);

  pad.button(SDL_CONTROLLER_BUTTON_A, true);
  pad.button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
  EXPECT_EQ(poll(*state), (std::vector{InputRecord::make(INPUT_PRESS, 0), InputRecord::make(INPUT_PAD_TURN, 0)}));
  // Held: nothing more.
  EXPECT_TRUE(poll(*state).empty());

  pad.button(SDL_CONTROLLER_BUTTON_A, false);
  pad.button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
  // Two releases give one record, because a turn has no release half.
  EXPECT_EQ(poll(*state), (std::vector{InputRecord::make(INPUT_RELEASE, 0)}));
}

TEST_F(VirtualPadTest, SticksMoveThePointerAndLookWithScreenUpAsUp) {
  VirtualPad pad("Pad");
  ASSERT_TRUE(pad.ok());
  auto state = gamepad_init();
  poll(*state);

  pad.axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
  pad.axis(SDL_CONTROLLER_AXIS_LEFTY, -32768);  // pushed up
  pad.axis(SDL_CONTROLLER_AXIS_RIGHTY, -32768);
  std::optional<PointerPos> moved;
  // The 500 ms count as 0.1 s, so each axis moves 90 pixels: x from 100 to 190, y from 100 up to
  // 10. The axes are scaled separately, so a diagonal is faster than a straight push.
  const auto records = poll(*state, 500ms, {100.0f, 100.0f}, &moved);
  ASSERT_TRUE(moved);
  EXPECT_NEAR(moved->x, 190.0f, 1e-3f);
  EXPECT_NEAR(moved->y, 10.0f, 1e-3f);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].kind, INPUT_LOOK);
  EXPECT_FLOAT_EQ(records[0].a, 0.0f);
  // SDL's negative y has become a positive look value: full tilt at 1.6 per second for 0.1 s is
  // 0.16.
  EXPECT_NEAR(records[0].b, 1.6f * 0.1f, 1e-6f);
  EXPECT_EQ(records[1], InputRecord::make(INPUT_CURSOR, 0, moved->x, moved->y));
}

TEST_F(VirtualPadTest, SwitchedOffProducesNothingButStillLogsConnections) {
  VirtualPad pad("Pad");
  ASSERT_TRUE(pad.ok());
  Platform platform;
  attach_gamepad(platform, gamepad_init());
  // The cast holds because the attached object is the one gamepad_init() returned.
  auto& state = static_cast<GamepadState&>(*platform.gamepad);
  set_gamepad_enabled(platform, false);
  EXPECT_FALSE(state.enabled);

  testing::LogCapture log;
  VirtualPad late("Late Pad");
  ASSERT_TRUE(late.ok());
  pad.button(SDL_CONTROLLER_BUTTON_A, true);
  pad.axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
  pad.axis(SDL_CONTROLLER_AXIS_RIGHTX, 32767);
  // Even when off, the poll has to take in the events: that is how Late Pad gets logged and why
  // the press is gone afterwards.
  EXPECT_TRUE(poll(state, 50ms).empty());
  EXPECT_TRUE(log.contains("INFO quorin::gamepad gamepad connected: Late Pad"));

  // The press was drained while off, so switching on does not replay it; the held sticks count.
  set_gamepad_enabled(platform, true);
  const auto records = poll(state, 50ms);
  // A replayed press would make this three. The look comes from the right stick and the cursor
  // from the left, both read as they stand now rather than from events.
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].kind, INPUT_LOOK);
  EXPECT_EQ(records[1].kind, INPUT_CURSOR);
}

TEST_F(VirtualPadTest, ThePlatformPumpAppendsPadRecordsAfterTheWindowRecords) {
  VirtualPad pad("Pad");
  ASSERT_TRUE(pad.ok());
  Platform platform;
  attach_gamepad(platform, gamepad_init());
  // Clears the start-up events so that the next pump returns just the two records under test.
  pump_platform_events(platform);

  platform.queue.push_back(InputRecord::make(INPUT_KEY_DOWN, 62));
  pad.button(SDL_CONTROLLER_BUTTON_START, true);
  EXPECT_EQ(pump_platform_events(platform),
            (std::vector{InputRecord::make(INPUT_KEY_DOWN, 62), InputRecord::make(INPUT_KEY_DOWN, 114)}));
}

TEST(GamepadWithoutLayer, PollsProduceNothingAndKeepTheClock) {
  // A plain TEST without the fixture: the press is built by hand and SDL is never started.
  GamepadState state;  // as after a failed start: no context
  const auto start = state.poll_clock;
  SDL_Event press{};
  press.type = SDL_CONTROLLERBUTTONDOWN;
  press.cbutton.button = SDL_CONTROLLER_BUTTON_A;
  press.cbutton.state = SDL_PRESSED;
  std::vector<InputRecord> batch;
  EXPECT_FALSE(gamepad_poll(state, std::span(&press, 1), batch, CENTRE, WINDOW, start + 1s));
  EXPECT_TRUE(batch.empty());
  // The clock moves on even though nothing is produced; left behind, it would make the next poll
  // measure too long a step.
  EXPECT_EQ(state.poll_clock, start + 1s);
}

}  // namespace
}  // namespace quorin
