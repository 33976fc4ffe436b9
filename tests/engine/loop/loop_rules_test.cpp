// The frame tick's and the test hooks' rules that need no window.
#include "engine/api/test_hooks.h"
#include "engine/loop/frame_tick.h"

#include <gtest/gtest.h>

namespace quorin {
namespace {

TEST(FrameStep, IsLimitedAndScaled) {
  struct Case {
    double dt;
    float factor;
    float step;
  };
  // The limits of 0.05 and 10 apply to the time before the factor does: 0.25 s is 15 sixtieths,
  // limited to 10, and times 0.5 gives 5, not 7.5.
  const Case cases[] = {
      {1.0 / 60.0, 1.0f, 1.0f}, {1.0, 1.0f, 10.0f},     // a stall: 0.25 s gives 15, limited to 10
      {0.001, 1.0f, 0.06f},     {0.0001, 1.0f, 0.05f},  // very fast frames are raised to 0.05
      {1.0 / 60.0, 2.0f, 2.0f}, {-1.0, 1.0f, 0.05f},    // a clock that went back
      {0.25, 0.5f, 5.0f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(frame_step_for(c.dt, c.factor), c.step, 1e-5f) << c.dt << " x " << c.factor;
  }
}

// Builds a world whose current room is number 1. The room pushed here gets that index because
// entry 0 already exists and stands for no room.
World world_with_timers(std::vector<Timer> global, std::vector<Timer> room) {
  World world = world_new();
  world.global_timers = std::move(global);
  world.rooms.push_back(Room{});
  world.rooms[1].timers = std::move(room);
  world.current_room = 1;
  return world;
}

TEST(TimerTick, FiresOnceWhenTheCountReachesTheInterval) {
  World world = world_with_timers(
      {}, {{"three", 1, 3, 0, true}, {"zero", 2, 0, 0, true}, {"one", 3, 1, 0, true}, {"off", 4, 1, 0, false}});
  // An interval of 0 fires on the first count just as 1 does, and names come back in list order.
  // "three" needs the third call, and "off" stays silent because it is disabled.
  EXPECT_EQ(count_timer_tick(world, true), (std::vector<std::string>{"zero", "one"}));
  EXPECT_EQ(count_timer_tick(world, true), std::vector<std::string>{});
  EXPECT_EQ(count_timer_tick(world, true), std::vector<std::string>{"three"});
  // Firing disables the timer and resets its count, which is why the five further ticks stay
  // empty.
  EXPECT_FALSE(world.rooms[1].timers[0].enabled);
  EXPECT_EQ(world.rooms[1].timers[0].elapsed, 0);
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(count_timer_tick(world, true).empty());
}

TEST(TimerTick, GlobalTimersCountFirstAndOnlyWhenAsked) {
  World world = world_with_timers({{"global", 1, 1, 0, true}}, {{"room", 1, 1, 0, true}});
  // Outside the node view only the room's timers count.
  EXPECT_EQ(count_timer_tick(world, false), std::vector<std::string>{"room"});
  EXPECT_EQ(world.global_timers[0].elapsed, 0);
  // The first call disabled this timer by firing it, so it has to be enabled again to take part in
  // the next.
  world.rooms[1].timers[0].enabled = true;
  EXPECT_EQ(count_timer_tick(world, true), (std::vector<std::string>{"global", "room"}));

  // No current room: only the global list.
  world.current_room = 0;
  // Both timers are enabled again, so the room timer's silence can only come from having no
  // current room.
  world.global_timers[0].enabled = true;
  world.rooms[1].timers[0].enabled = true;
  EXPECT_EQ(count_timer_tick(world, true), std::vector<std::string>{"global"});
}

TEST(GrabCentre, IsTheSceneCentreOfEachViewMode) {
  gfx::FrameBuilder frame;
  // 720 / 768 = 0.9375 makes the 1024 units 960 pixels wide, which leaves 160 on each side. The
  // centre is then 160 + 480 = 640, the same as half the window's width.
  frame.set_target_size(1280, 720);  // scale 0.9375, offset (160, 0)
  frame.view_mode = DisplayView::WIDE;
  EXPECT_FLOAT_EQ(grab_centre(frame).x, 640.0f);
  EXPECT_FLOAT_EQ(grab_centre(frame).y, 360.0f);
  frame.view_mode = DisplayView::CLASSIC;
  EXPECT_FLOAT_EQ(grab_centre(frame).x, 160.0f + 480.0f);
  frame.set_target_size(1024, 900);  // scale 1, offset (0, 66)
  frame.view_mode = DisplayView::FULL;
  EXPECT_FLOAT_EQ(grab_centre(frame).y, 450.0f);
  frame.view_mode = DisplayView::WIDE;
  EXPECT_FLOAT_EQ(grab_centre(frame).y, 66.0f + 384.0f);
}

TEST(VirtualKeys, MapOnlyTheTabledCodes) {
  // An untabled code gives no value. 27 + 256 would turn into 27 if it were cut to a byte, so the
  // full 32-bit number has to be looked up.
  const std::pair<uint32_t, std::optional<uint8_t>> cases[] = {
      {27, 114},  {32, 62},           {37, 80}, {38, 82},  {39, 81},       {40, 79},
      {65, 19},   {68, 22},           {83, 37}, {87, 41},  {112, 159},     {116, 163},
      {118, 165}, {66, std::nullopt}, {0, {}},  {113, {}}, {27 + 256, {}}, {0xFFFFFFFF, {}},
  };
  for (const auto& [vk, code] : cases) EXPECT_EQ(key_code_for_virtual_key(vk), code) << vk;
}

}  // namespace
}  // namespace quorin
