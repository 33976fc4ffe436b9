/*
 * Checks the state in which a new World starts and the lookup of object names. Slot 0 of each list
 * is a dummy, and a bound id of 0 means that nothing is bound.
 */
#include "world/world.h"

#include <gtest/gtest.h>

namespace quorin {
namespace {

TEST(World, StartsWithADummyInEveryList) {
  const World world = world_new();
  for (uint32_t code = TYPE_ROOM; code <= TYPE_TRACK; ++code) {
    EXPECT_EQ(object_count(world, static_cast<ObjectType>(code)), 1u) << code;
    EXPECT_EQ(world.bound(static_cast<ObjectType>(code)), 0u) << code;
  }
  // The inventory also starts with one entry, the id 0.
  EXPECT_EQ(world.inventory, std::vector<uint64_t>{0});
  EXPECT_TRUE(world.global_timers.empty());
  EXPECT_EQ(world.current_room, 0u);
  EXPECT_EQ(world.held_item, 0u);
  EXPECT_EQ(world.view_state, 0u);
  EXPECT_EQ(world.prev_view_state, 0u);
  EXPECT_EQ(world.definition_level, LEVEL_TOP);
  // The dummy track carries the start values of every track.
  EXPECT_EQ(world.tracks[0].volume, 10);
  EXPECT_EQ(world.tracks[0].fade_in, 1);
  EXPECT_EQ(world.tracks[0].fade_out, 1);
  EXPECT_FALSE(world.spots[0].enabled);
}

TEST(World, ObjectNameIsEmptyPastTheEnd) {
  World world = world_new();
  // Appended behind the dummy, so it has id 1.
  world.items.emplace_back().name = "key";
  EXPECT_EQ(object_name(world, TYPE_ITEM, 1), "key");
  EXPECT_EQ(object_name(world, TYPE_ITEM, 2), "");
  // The largest possible id must also give an empty name.
  EXPECT_EQ(object_name(world, TYPE_ITEM, UINT64_MAX), "");
}

}  // namespace
}  // namespace quorin
