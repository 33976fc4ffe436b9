/*
 * Drives update_look with hand-set camera states and checks the yaw, pitch, acceleration and
 * velocities it leaves behind. The boolean argument picks the mode: false turns the camera while
 * the pointer is near a view edge, true turns it by stored velocities and ignores the pointer.
 * CameraState carries accel, moving and the velocities from call to call, so the order of calls
 * matters in the acceleration test. The return value tells whether the camera moved.
 */
#include "render/look_control.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quorin::render {
namespace {

// Lies outside the edge zones, so a call with it turns nothing and shows only wrapping, decay or
// stopping.
constexpr LookPointer CENTRE{512, 384, 1024};

TEST(EdgeLook, FullSpeedTurnAtTheLeftEdge) {
  CameraState camera;
  camera.accel = 1.0f;
  // Without this flag the call would count as the start of a new movement and reset accel to 0.
  camera.moving = true;
  const float before = camera.yaw;
  EXPECT_TRUE(update_look(camera, {0, 384, 1024}, false, 50, 1.0f));
  EXPECT_NEAR(before - camera.yaw, 0.0384f, 1e-5f);
  EXPECT_FLOAT_EQ(camera.accel, 1.0f);  // stops growing at full speed
  EXPECT_TRUE(camera.moving);
}

TEST(EdgeLook, EachEdgeTurnsItsWay) {
  struct Case {
    LookPointer pointer;
    float dyaw_sign, dpitch_sign;
  };
  // The side zones are 0.15 of the view width: 153.6 at 1024, so x = 153.7 is just outside. At
  // width 2400 they are 360 wide, leaving 900 idle although it would lie in the right zone of a
  // 1024 view.
  const Case cases[] = {
      {{0, 384, 1024}, -1, 0},   {{1024, 384, 1024}, 1, 0}, {{512, 0, 1024}, 0, 1},
      {{512, 768, 1024}, 0, -1}, {{0, 0, 1024}, -1, 1},     {{153.7f, 150.5f, 1024}, 0, 0},
      {{2100, 384, 2400}, 1, 0}, {{900, 384, 2400}, 0, 0},  // the zones follow the view width
  };
  for (const Case& c : cases) {
    CameraState camera;
    const CameraState before = camera;
    const bool moved = update_look(camera, c.pointer, false, 50, 1.0f);
    SCOPED_TRACE(testing::Message() << c.pointer.x << "," << c.pointer.y);
    auto sign = [](float v) { return v > 0 ? 1.0f : v < 0 ? -1.0f : 0.0f; };
    EXPECT_EQ(sign(camera.yaw - before.yaw), c.dyaw_sign);
    EXPECT_EQ(sign(camera.pitch - before.pitch), c.dpitch_sign);
    EXPECT_EQ(moved, c.dyaw_sign != 0 || c.dpitch_sign != 0);
  }
}

TEST(EdgeLook, AccelerationBuildsWhileMovingAndResetsAfterAStop) {
  CameraState camera;
  const LookPointer edge{0, 384, 1024};
  update_look(camera, edge, false, 50, 1.0f);
  EXPECT_FLOAT_EQ(camera.accel, 0.0f);  // the first call turns at the minimum rate
  const float slow_turn = CameraState{}.yaw - camera.yaw;
  EXPECT_NEAR(slow_turn, 0.005f * 153.6f * 0.025f * 0.05f, 1e-6f);

  int calls = 1;
  // The first call leaves accel at 0 and about forty more, each adding 0.025, bring it to 1. The
  // limit of 100 ends the loop if accel stops growing.
  while (camera.accel < 1.0f && calls < 100) {
    update_look(camera, edge, false, 50, 1.0f);
    ++calls;
  }
  EXPECT_NEAR(calls, 41, 1);

  update_look(camera, CENTRE, false, 50, 1.0f);  // no movement: acceleration still carried once
  EXPECT_GE(camera.accel, 1.0f);
  EXPECT_FALSE(camera.moving);
  // The reset comes with the first movement after the stop, because moving is false by then.
  update_look(camera, edge, false, 50, 1.0f);
  EXPECT_FLOAT_EQ(camera.accel, 0.0f);
}

TEST(EdgeLook, PitchMayOvershootByOneStep) {
  CameraState camera;
  camera.pitch = 1.74f;
  // The limit is tested before the step, so a pitch of 1.74 still gets a whole turn. The large
  // arguments make even the slow first turn cover the remaining 0.01.
  update_look(camera, {512, 0, 1024}, false, 1000, 10.0f);
  EXPECT_GT(camera.pitch, 1.75f);
  const float overshoot = camera.pitch;
  update_look(camera, {512, 0, 1024}, false, 1000, 10.0f);
  EXPECT_FLOAT_EQ(camera.pitch, overshoot);
}

TEST(LookUpdate, YawWrapsByResetNotModulo) {
  struct Case {
    float yaw, expected;
  };
  // Passing 6.28 gives exactly 0 and going below 0 gives exactly 6.28, while both end values stay
  // put. A modulo would turn 7.5 into 1.22 instead.
  const Case cases[] = {{6.2801f, 0.0f}, {-0.001f, 6.28f}, {6.28f, 6.28f}, {0.0f, 0.0f}, {7.5f, 0.0f}};
  for (const Case& c : cases) {
    for (bool grabbed : {false, true}) {
      CameraState camera;
      camera.yaw = c.yaw;
      update_look(camera, CENTRE, grabbed, 50, 1.0f);
      EXPECT_FLOAT_EQ(camera.yaw, c.expected) << c.yaw << " grabbed " << grabbed;
    }
  }
}

TEST(MouseLook, VelocitiesTurnAndDecay) {
  CameraState camera;
  camera.vel_yaw = 100.0f;
  camera.vel_pitch = 50.0f;  // positive looks down
  const float yaw = camera.yaw;
  EXPECT_TRUE(update_look(camera, {0, 0, 1024}, true, 50, 2.0f));  // the edges play no part
  EXPECT_NEAR(camera.yaw - yaw, 0.0006f * 100.0f, 1e-6f);
  EXPECT_NEAR(camera.pitch, -0.0006f * 50.0f, 1e-6f);
  // Decay is 0.9 per step, so two steps multiply by 0.81. The turn above uses the velocity from
  // before the decay.
  EXPECT_NEAR(camera.vel_yaw, 81.0f, 1e-3f);
  EXPECT_NEAR(camera.vel_pitch, 40.5f, 1e-3f);
}

TEST(MouseLook, PitchHeldAtItsLimitsWhileVelocitiesStillDecay) {
  struct Case {
    float pitch, vel_pitch, expected;
  };
  // The third case starts beyond the limit and is pulled back to 1.75, unlike edge look, which
  // leaves an overshoot standing.
  const Case cases[] = {{1.75f, -500.0f, 1.75f}, {-2.0f, 500.0f, -2.0f}, {1.9f, 10.0f, 1.75f}};
  for (const Case& c : cases) {
    CameraState camera;
    camera.pitch = c.pitch;
    camera.vel_pitch = c.vel_pitch;
    update_look(camera, CENTRE, true, 50, 1.0f);
    EXPECT_FLOAT_EQ(camera.pitch, c.expected) << c.pitch;
    EXPECT_FLOAT_EQ(camera.vel_pitch, c.vel_pitch * 0.9f) << c.pitch;
  }
}

TEST(MouseLook, TinyVelocitiesDoNotCountAsMovement) {
  CameraState camera;
  camera.vel_yaw = 0.005f;
  camera.vel_pitch = -0.005f;
  const float yaw = camera.yaw;
  EXPECT_FALSE(update_look(camera, CENTRE, true, 50, 1.0f));
  EXPECT_FLOAT_EQ(camera.yaw, yaw);
  EXPECT_FALSE(camera.moving);
  // Decay runs even when the velocity is too small to turn the camera.
  EXPECT_FLOAT_EQ(camera.vel_yaw, 0.0045f);
}

}  // namespace
}  // namespace quorin::render
