// Which spot a pointer ray or a zoom point finds, without a window.
#include "engine/scene/spot_picking.h"
#include "options/port_options.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quorin {
namespace {

gfx::Vec3 unit(float x, float y, float z) {
  const float n = std::sqrt(x * x + y * y + z * z);
  return {x / n, y / n, z / n};
}

// A room whose current node holds the given spots, in order.
class NodeSpots : public ::testing::Test {
 protected:
  NodeSpots() {
    world.rooms.push_back({});
    world.nodes.push_back({});
    world.current_room = 1;
    world.rooms[1].cur_node = 1;
  }

  uint64_t add(int32_t face, int32_t x, int32_t y, int32_t w, int32_t h, bool enabled = true) {
    Spot spot;
    spot.x = x;
    spot.y = y;
    spot.w = w;
    spot.h = h;
    spot.face = face;
    spot.enabled = enabled;
    world.spots.push_back(spot);
    const uint64_t id = world.spots.size() - 1;
    world.nodes[1].spots.push_back(id);
    return id;
  }

  World world;
};

TEST_F(NodeSpots, TheRayFindsTheFaceItReachesOnly) {
  const uint64_t front = add(1, 500, 500, 24, 24);
  EXPECT_EQ(pick_node_spot(world, {0, 0, 1}), front);

  World back_only = world;
  back_only.spots[front].face = 2;
  EXPECT_EQ(pick_node_spot(back_only, {0, 0, 1}), 0u);
}

// Each face's picture coordinates: a ray off the face's centre lands at (u, v), tested by a 2-pixel
// spot around the expected point and one just beside it.
TEST_F(NodeSpots, FacePictureCoordinates) {
  struct Case {
    int32_t face;
    gfx::Vec3 ray;
    float u, v;
  };
  // Off-axis parts 0.1 and 0.2 of the face's own axis put the hit 51.2 and 102.4 pixels off centre.
  const Case cases[] = {
      {1, unit(0.1f, 0.2f, 1), 512 - 51.2f, 512 - 102.4f}, {2, unit(0.1f, 0.2f, -1), 512 + 51.2f, 512 - 102.4f},
      {3, unit(1, 0.2f, 0.1f), 512 + 51.2f, 512 - 102.4f}, {4, unit(-1, 0.2f, 0.1f), 512 - 51.2f, 512 - 102.4f},
      {5, unit(0.1f, 1, 0.2f), 512 - 51.2f, 512 + 102.4f}, {6, unit(0.1f, -1, 0.2f), 512 - 51.2f, 512 - 102.4f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.face);
    world.nodes[1].spots.clear();
    const uint64_t beside = add(c.face, static_cast<int32_t>(c.u) + 3, static_cast<int32_t>(c.v) - 1, 2, 2);
    const uint64_t hit = add(c.face, static_cast<int32_t>(c.u) - 1, static_cast<int32_t>(c.v) - 1, 2, 2);
    EXPECT_EQ(pick_node_spot(world, c.ray), hit);
    EXPECT_NE(hit, beside);
  }
}

TEST_F(NodeSpots, FirstEnabledSpotInPlacementOrderWins) {
  add(1, 0, 0, 1024, 1024, false);  // disabled, never picked
  add(7, 0, 0, 1024, 1024);         // no cube face
  const uint64_t first = add(1, 400, 400, 224, 224);
  add(1, 500, 500, 24, 24);
  EXPECT_EQ(pick_node_spot(world, {0, 0, 1}), first);
}

TEST_F(NodeSpots, NoRoomMeansNoSpot) {
  add(1, 0, 0, 1024, 1024);
  world.current_room = 0;
  EXPECT_EQ(pick_node_spot(world, {0, 0, 1}), 0u);
}

TEST(ZoomPicking, RectanglesScaleFromThePictureGrid) {
  World world;
  world.rooms.push_back({});
  world.zooms.push_back({});
  world.current_room = 1;
  Spot spot;
  spot.x = 100;
  spot.y = 114;  // placed at 50 inside the zoom
  spot.w = 10;
  spot.h = 10;
  spot.enabled = true;
  world.spots.push_back(spot);
  world.zooms[1].spots.push_back(1);

  EXPECT_EQ(pick_zoom_spot(world, 130, 150), 0u) << "the zoom is not entered";
  world.rooms[1].zoom_stack.push_back(1);
  EXPECT_EQ(pick_zoom_spot(world, 128.0f, 145.92f), 1u);
  EXPECT_EQ(pick_zoom_spot(world, 140.8f, 158.72f), 1u);
  EXPECT_EQ(pick_zoom_spot(world, 127.5f, 150), 0u);
  EXPECT_EQ(pick_zoom_spot(world, 130, 159.5f), 0u);
  world.spots[1].enabled = false;
  EXPECT_EQ(pick_zoom_spot(world, 130, 150), 0u);
}

TEST(ZoomMappingTest, ByZoomScale) {
  struct Case {
    const char* what;
    ZoomFrame frame;
    ZoomMapping expected;
  };
  const gfx::Vec2 offset{10, 20};
  const Case cases[] = {
      {"original keeps the interface mapping",
       {800, 500, {1280, 1024}, 1.25f, offset, SCALE_ORIGINAL},
       {1.25f, 1.25f, 10, 20}},
      {"fit: the smaller factor, centred", {1024, 640, {2048, 1536}, 1, offset, SCALE_FIT}, {2, 2, 0, 0}},
      {"fill: the larger factor", {1024, 640, {2048, 1536}, 1, offset, SCALE_FILL}, {2.4f, 2.4f, -204.8f, -153.6f}},
      {"stretch: each axis", {1024, 640, {2048, 1536}, 1, offset, SCALE_STRETCH}, {2, 2.4f, 0, -153.6f}},
      // 800 x 500 widens to 1025 x 678.22 before the window factors apply.
      {"narrow pictures widen", {800, 500, {1025, 678.22266f}, 1, offset, SCALE_STRETCH}, {1, 1, 0, -64}},
      {"no picture counts as the scene", {0, 0, {2048, 1280}, 1, offset, SCALE_FIT}, {2, 2, 0, -128}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ZoomMapping m = zoom_mapping(c.frame);
    EXPECT_NEAR(m.sx, c.expected.sx, 1e-3);
    EXPECT_NEAR(m.sy, c.expected.sy, 1e-3);
    EXPECT_NEAR(m.tx, c.expected.tx, 1e-2);
    EXPECT_NEAR(m.ty, c.expected.ty, 1e-2);
  }
}

}  // namespace
}  // namespace quorin
