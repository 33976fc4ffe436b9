/*
 * Runs the operations that build a World and checks both their effects and the exact text of their
 * errors. An operation that fills an object takes no target id: it acts on the object bound to the
 * type in question, so the order of create, bind and begin calls in a test decides which object
 * changes. The definition level steers this further, since a spot goes to the bound zoom at zoom
 * level and to the bound node otherwise. Several tests also check what a refused call leaves
 * behind. Slot 0 of an object list holds a dummy, so real ids start at 1.
 */
#include "world/world_ops.h"

#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <climits>

namespace quorin {
namespace {

// The message of a failed operation, or "" on success.
std::string message_of(const Status& status) { return status.ok() ? "" : status.error().message(); }
// Status and Result are separate types, so each has its own overload; both give the same text,
// which lets a test compare any operation in one way.
template <typename T>
std::string message_of(const Result<T>& result) {
  return result.ok() ? "" : result.error().message();
}

// gtest builds a new fixture object for each TEST_F, so ids start at 1 again in every test and
// nothing stays bound from the one before.
class WorldOps : public ::testing::Test {
 protected:
  // Uses EXPECT because ASSERT needs a function that returns void. A failed create is reported
  // here and yields 0, the id of the dummy.
  uint64_t create(uint32_t type, std::string_view name) {
    auto id = create_object(world, type, name);
    EXPECT_TRUE(id.ok()) << message_of(id);
    return id.ok() ? *id : 0;
  }
  // A failed ASSERT leaves only this helper; the test that called it goes on.
  void bind(uint32_t type, int64_t id) { ASSERT_TRUE(bind_object(world, type, id).ok()); }

  // A room holding a node, both bound, at room level.
  void room_with_node(std::string_view room, std::string_view node) {
    create(TYPE_ROOM, room);
    // Beginning a room is accepted only at the top level, so a test that calls this helper twice
    // has to end LEVEL_ROOM in between.
    ASSERT_TRUE(begin_definition(world, LEVEL_ROOM).ok());
    create(TYPE_NODE, node);
    // Begin is what lists the node in the room. The end that follows returns to room level but
    // leaves the node bound, which later place_spot calls depend on.
    ASSERT_TRUE(begin_definition(world, LEVEL_NODE).ok());
    ASSERT_TRUE(end_definition(world, LEVEL_NODE).ok());
  }

  World world = world_new();
};

// --- create_object ---

TEST_F(WorldOps, CreateAppendsAndBinds) {
  const uint64_t room = create(TYPE_ROOM, "hall");
  // The dummy takes index 0, so the first room gets 1. The id is also the index into the list.
  EXPECT_EQ(room, 1u);
  EXPECT_EQ(world.bound(TYPE_ROOM), 1u);
  EXPECT_EQ(world.current_room, 1u);
  // Creating a room moves both the binding and current_room to the new one. Creating the node
  // below changes neither.
  create(TYPE_ROOM, "cellar");
  EXPECT_EQ(world.current_room, 2u);

  const uint64_t node = create(TYPE_NODE, "n1");
  EXPECT_EQ(node, 1u);
  EXPECT_EQ(world.bound(TYPE_NODE), 1u);
  EXPECT_EQ(world.bound(TYPE_ROOM), 2u);
  EXPECT_EQ(world.current_room, 2u);
  EXPECT_TRUE(world.rooms[2].nodes.empty());  // listed only by begin_definition

  const uint64_t track = create(TYPE_TRACK, "theme");
  // Only the name was passed in; volume and fades are the start values that the dummy track also
  // holds.
  EXPECT_EQ(world.tracks[track].name, "theme");
  EXPECT_EQ(world.tracks[track].volume, 10);
  EXPECT_EQ(world.tracks[track].fade_in, 1);
  EXPECT_EQ(world.tracks[track].fade_out, 1);
}

TEST_F(WorldOps, CreateRefusesLongNamesAndBadTypes) {
  const std::string name47(47, 'n');
  const std::string name48(48, 'n');
  EXPECT_TRUE(create_object(world, TYPE_ROOM, name47).ok());
  EXPECT_EQ(message_of(create_object(world, TYPE_ROOM, name48)), name48 + ": filename too long");
  // The dummy and the 47-character room. The refused create appended nothing and left the binding
  // on room 1.
  EXPECT_EQ(world.rooms.size(), 2u);
  EXPECT_EQ(world.bound(TYPE_ROOM), 1u);

  // Names are measured in the script's Latin-1 characters: 47 x U+00E9 is 94 UTF-8 bytes.
  std::string accented;
  for (int i = 0; i < 47; ++i) accented += "\xC3\xA9";
  EXPECT_TRUE(create_object(world, TYPE_ITEM, accented).ok());
  // One more character makes 48, the first length refused.
  EXPECT_FALSE(create_object(world, TYPE_ITEM, accented + "x").ok());

  // 1999 and 2009 are the codes directly outside the range of valid types.
  EXPECT_EQ(message_of(create_object(world, 1999, "a")), "Create: invalid type 1999");
  EXPECT_EQ(message_of(create_object(world, 2009, "a")), "Create: invalid type 2009");
  EXPECT_EQ(message_of(create_object(world, -1, "a")), "Create: invalid type -1");
  // The name is checked before the type.
  EXPECT_EQ(message_of(create_object(world, 2009, name48)), name48 + ": filename too long");
}

TEST_F(WorldOps, CreatePastTheWarningIdStillCreates) {
  // The limit on ids only triggers a warning, so the test has to read the log as well as the
  // returned ids.
  testing::LogCapture log("warn");
  for (int i = 1; i <= 58; ++i) create(TYPE_ROOM, "r");
  // Id 58 equals the limit for rooms, and a warning needs an id above it.
  EXPECT_TRUE(log.lines().empty());
  EXPECT_EQ(create(TYPE_ROOM, "r59"), 59u);
  EXPECT_EQ(world.rooms[59].name, "r59");
  // Overlays have a limit of 1, so "o1" passes silently and "o2" gives the second warning.
  create(TYPE_OVERLAY, "o1");
  EXPECT_EQ(create(TYPE_OVERLAY, "o2"), 2u);
  EXPECT_EQ(log.lines(),
            (std::vector<std::string>{"WARN quorin::world Create: too many objects of type 2000 (59 > 58)",
                                      "WARN quorin::world Create: too many objects of type 2004 (2 > 1)"}));
}

// --- bind_object ---

TEST_F(WorldOps, BindChecksTypeAndId) {
  create(TYPE_NODE, "a");
  create(TYPE_NODE, "b");
  // The second create left node 2 bound; this goes back to the older one.
  bind(TYPE_NODE, 1);
  EXPECT_EQ(world.bound(TYPE_NODE), 1u);
  // Id 0 is accepted and means that nothing is bound.
  bind(TYPE_NODE, 0);
  EXPECT_EQ(world.bound(TYPE_NODE), 0u);
  // The list holds the dummy, "a" and "b" at 0 to 2, so 3 is the first id past its end.
  EXPECT_EQ(message_of(bind_object(world, TYPE_NODE, 3)), "invalid id 3 for type 2001");
  EXPECT_EQ(message_of(bind_object(world, TYPE_NODE, -1)), "invalid id -1 for type 2001");
  // No zoom was created, so even id 1 is out of range.
  EXPECT_EQ(message_of(bind_object(world, TYPE_ZOOM, 1)), "invalid id 1 for type 2002");
  // Id 0 is valid for a real type, so these two refusals can come only from the type.
  EXPECT_EQ(message_of(bind_object(world, 7, 0)), "invalid bind 7");
  EXPECT_EQ(message_of(bind_object(world, 2009, 0)), "invalid bind 2009");
  // The refused binds did not touch the earlier binding.
  EXPECT_EQ(world.bound(TYPE_NODE), 0u);
}

// --- retrieve_id ---

TEST_F(WorldOps, RetrieveFindsTheFirstMatch) {
  create(TYPE_ITEM, "key");
  create(TYPE_ITEM, "lamp");
  create(TYPE_ITEM, "key");
  // Item 3 has the same name; the lowest id wins.
  EXPECT_EQ(*retrieve_id(world, TYPE_ITEM, "key"), 1u);
  EXPECT_EQ(*retrieve_id(world, TYPE_ITEM, "lamp"), 2u);
  // The comparison is case-sensitive.
  EXPECT_EQ(message_of(retrieve_id(world, TYPE_ITEM, "Key")), "RetrieveID: ID not found for 'Key' (type 2005)");
  // The dummy is never a match, even for the empty name.
  EXPECT_FALSE(retrieve_id(world, TYPE_TRACK, "").ok());
  EXPECT_EQ(message_of(retrieve_id(world, 1, "key")), "RetrieveID: invalid type 1");
}

TEST_F(WorldOps, RetrieveNodeSearchesTheBoundRoomOnly) {
  room_with_node("hall", "door");
  ASSERT_TRUE(end_definition(world, LEVEL_ROOM).ok());
  room_with_node("cellar", "stairs");
  // Node ids run on across rooms, so the first node of the second room is 2. The second room is
  // searched because its creation bound it.
  EXPECT_EQ(*retrieve_id(world, TYPE_NODE, "stairs"), 2u);
  EXPECT_FALSE(retrieve_id(world, TYPE_NODE, "door").ok());
  bind(TYPE_ROOM, 1);
  EXPECT_EQ(*retrieve_id(world, TYPE_NODE, "door"), 1u);
  // Node 1 still exists, but with no room bound there is no list in which to find it.
  bind(TYPE_ROOM, 0);
  EXPECT_EQ(message_of(retrieve_id(world, TYPE_NODE, "door")), "RetrieveID: ID not found for 'door' (type 2001)");
}

TEST_F(WorldOps, RetrieveSpotFollowsTheView) {
  room_with_node("hall", "door");
  // Reopens the node from room level so that the next spot is placed on it.
  ASSERT_TRUE(begin_definition(world, LEVEL_NODE).ok());
  create(TYPE_SPOT, "handle");
  ASSERT_TRUE(place_spot(world, 0, 0, 1, 1, 1).ok());
  ASSERT_TRUE(end_definition(world, LEVEL_NODE).ok());
  create(TYPE_ZOOM, "closeup");
  ASSERT_TRUE(begin_definition(world, LEVEL_ZOOM).ok());
  // Same name as the spot on the node, so the id that comes back tells which of the two lists was
  // searched.
  create(TYPE_SPOT, "handle");
  ASSERT_TRUE(place_spot(world, 0, 0, 1, 1, 0).ok());

  const struct {
    uint32_t view;
    std::optional<uint64_t> id;
  } cases[] = {{VIEW_NODE, 1}, {VIEW_ZOOM, 2}, {VIEW_MENU, std::nullopt}, {0, std::nullopt}};
  // Both the node and the zoom stay bound throughout, so only view_state decides the result. A
  // view that is neither node nor zoom finds nothing.
  for (const auto& c : cases) {
    world.view_state = ViewState{c.view};
    const auto found = retrieve_id(world, TYPE_SPOT, "handle");
    EXPECT_EQ(found.ok() ? std::optional<uint64_t>(*found) : std::nullopt, c.id) << c.view;
  }
  world.view_state = VIEW_NODE;
  // The right view is not enough: without a bound node its spots are not reached.
  bind(TYPE_NODE, 0);
  EXPECT_FALSE(retrieve_id(world, TYPE_SPOT, "handle").ok());
}

// --- begin_definition / end_definition ---

TEST_F(WorldOps, DefinitionLevelTransitions) {
  // Beginning a node needs a bound node and room, so both exist up front and the refusals below
  // come from the level alone. No zoom is created, yet beginning a zoom succeeds.
  create(TYPE_ROOM, "hall");
  create(TYPE_NODE, "door");
  // Levels share their numbers with the object types, and 3000 is the top. Nodes and zooms open
  // only from a room and close back to it. Ending the top level is accepted and changes nothing.
  // In the refused rows "to" equals "from", since a failed call must not move the level.
  const struct {
    uint32_t from;
    bool begin;
    int64_t kind;
    uint32_t to;
    const char* message;
  } cases[] = {
      {3000, true, 2000, 2000, ""},
      {2000, true, 2001, 2001, ""},
      {2000, true, 2002, 2002, ""},
      {2001, false, 2001, 2000, ""},
      {2002, false, 2002, 2000, ""},
      {2000, false, 2000, 3000, ""},
      {3000, false, 3000, 3000, ""},
      {3000, true, 2001, 3000, "qrBegin: invalid begin 2001 at level 3000"},
      {2000, true, 2000, 2000, "qrBegin: invalid begin 2000 at level 2000"},
      {2001, true, 2002, 2001, "qrBegin: invalid begin 2002 at level 2001"},
      {2002, true, 2001, 2002, "qrBegin: invalid begin 2001 at level 2002"},
      {3000, true, 3000, 3000, "qrBegin: invalid begin 3000 at level 3000"},
      {2000, true, -1, 2000, "qrBegin: invalid begin -1 at level 2000"},
      {2002, false, 2001, 2002, "qrEnd: invalid call 2001 at level 2002"},
      {2001, false, 2000, 2001, "qrEnd: invalid call 2000 at level 2001"},
      {3000, false, 2000, 3000, "qrEnd: invalid call 2000 at level 3000"},
      {2000, false, 3000, 2000, "qrEnd: invalid call 3000 at level 2000"},
  };
  for (const auto& c : cases) {
    // Set directly so that a row does not depend on the one before it.
    world.definition_level = c.from;
    const Status status = c.begin ? begin_definition(world, c.kind) : end_definition(world, c.kind);
    EXPECT_EQ(message_of(status), c.message) << c.from << (c.begin ? " begin " : " end ") << c.kind;
    EXPECT_EQ(world.definition_level, c.to) << c.from << (c.begin ? " begin " : " end ") << c.kind;
  }
}

TEST_F(WorldOps, BeginNodeListsItInTheBoundRoom) {
  room_with_node("hall", "first");
  const uint64_t second = create(TYPE_NODE, "second");
  ASSERT_TRUE(begin_definition(world, LEVEL_NODE).ok());
  ASSERT_TRUE(end_definition(world, LEVEL_NODE).ok());
  ASSERT_TRUE(begin_definition(world, LEVEL_NODE).ok());  // begun twice: listed twice
  // The helper began node 1 once, and node 2 was begun twice.
  EXPECT_EQ(world.rooms[1].nodes, (std::vector<uint64_t>{1, second, second}));
  // The first node begun becomes the entry node, and later ones do not replace it.
  EXPECT_EQ(world.rooms[1].entry_node, 1u);
}

TEST_F(WorldOps, BeginNodeNeedsANodeThenARoom) {
  // Set by hand to reach room level with no room bound.
  world.definition_level = LEVEL_ROOM;
  // Neither type is bound here and the message names the node, so the node is checked first.
  EXPECT_EQ(message_of(begin_definition(world, LEVEL_NODE)), "type 2001 not bound");
  create(TYPE_NODE, "orphan");
  EXPECT_EQ(message_of(begin_definition(world, LEVEL_NODE)), "type 2000 not bound");
  // Both failures came before the level would have changed.
  EXPECT_EQ(world.definition_level, LEVEL_ROOM);
}

// --- place_spot ---

TEST_F(WorldOps, PlaceSpotOnNodeAndZoom) {
  room_with_node("hall", "door");
  create(TYPE_SPOT, "a");
  // The helper ended at room level, not node level; the spot still goes to the bound node.
  ASSERT_TRUE(place_spot(world, 1, 10, 3, 4, 5).ok());
  const Spot& a = world.spots[1];
  EXPECT_TRUE(a.enabled);
  EXPECT_EQ((std::array{a.x, a.y, a.w, a.h, a.face}), (std::array{1, 10, 3, 4, 5}));
  EXPECT_EQ(world.nodes[1].spots, std::vector<uint64_t>{1});

  create(TYPE_ZOOM, "closeup");
  ASSERT_TRUE(begin_definition(world, LEVEL_ZOOM).ok());
  create(TYPE_SPOT, "b");
  ASSERT_TRUE(place_spot(world, 0, 10, 0, 0, 0).ok());
  // At zoom level 64 is added to y, so 10 becomes 74. On the node above, y stayed 10.
  EXPECT_EQ(world.spots[2].y, 74);
  EXPECT_EQ(world.zooms[1].spots, std::vector<uint64_t>{2});
  // The node is still bound but gets no entry while the level is zoom.
  EXPECT_EQ(world.nodes[1].spots, std::vector<uint64_t>{1});

  ASSERT_TRUE(place_spot(world, 0, INT32_MAX, 0, 0, 0).ok());
  // The shift wraps: INT32_MAX + 1 is INT32_MIN, and the other 63 steps follow from there.
  EXPECT_EQ(world.spots[2].y, INT32_MIN + 63);
  // Placing the same spot again overwrites its rectangle and lists it a second time.
  EXPECT_EQ(world.zooms[1].spots, (std::vector<uint64_t>{2, 2}));
}

TEST_F(WorldOps, PlaceSpotFailures) {
  // With nothing bound at all the spot is reported first, before the node.
  EXPECT_EQ(message_of(place_spot(world, 1, 2, 3, 4, 5)), "type 2003 not bound");

  // An unplaced spot is disabled, has no rectangle and is listed nowhere.
  create(TYPE_ROOM, "hall");
  create(TYPE_SPOT, "loose");
  EXPECT_FALSE(world.spots[1].enabled);
  EXPECT_EQ((std::array{world.spots[1].x, world.spots[1].y, world.spots[1].w, world.spots[1].h}),
            (std::array{0, 0, 0, 0}));

  // Without a node the written values stay but the spot is listed nowhere.
  EXPECT_EQ(message_of(place_spot(world, 1, 2, 3, 4, 5)), "type 2001 not bound");
  EXPECT_TRUE(world.spots[1].enabled);
  EXPECT_EQ(world.spots[1].x, 1);
  // Set by hand, as no zoom exists to be bound.
  world.definition_level = LEVEL_ZOOM;
  EXPECT_EQ(message_of(place_spot(world, 1, 2, 3, 4, 5)), "type 2002 not bound");
  // 2 + 64: the shifted y is written before the missing zoom makes the call fail.
  EXPECT_EQ(world.spots[1].y, 66);
}

// --- switch_node ---

TEST_F(WorldOps, SwitchNodeUsesTheCurrentRoom) {
  // With no current room even node 0 is refused.
  EXPECT_EQ(message_of(switch_node(world, 0)), "Switch: node 0 not in room");
  room_with_node("hall", "door");
  ASSERT_TRUE(end_definition(world, LEVEL_ROOM).ok());
  room_with_node("cellar", "stairs");
  // Node 1 exists but belongs to the first room, while current_room is the second.
  EXPECT_EQ(message_of(switch_node(world, 1)), "Switch: node 1 not in room");
  ASSERT_TRUE(switch_node(world, 2).ok());
  EXPECT_EQ(world.rooms[2].cur_node, 2u);
  // The bound room does not matter, only current_room.
  bind(TYPE_ROOM, 1);
  world.current_room = 1;
  ASSERT_TRUE(switch_node(world, 1).ok());
  EXPECT_EQ(world.rooms[1].cur_node, 1u);
  EXPECT_EQ(message_of(switch_node(world, -5)), "Switch: node -5 not in room");
}

// --- set_texture ---

TEST_F(WorldOps, SetTexturePerIndex) {
  create(TYPE_NODE, "n");
  create(TYPE_ZOOM, "z");
  create(TYPE_OVERLAY, "o");
  // Indices 1 to 6 are faces of the bound node, stored at 0 to 5. Each call also derives the name
  // of the mask.
  for (int32_t face = 1; face <= 6; ++face) {
    ASSERT_TRUE(set_texture(world, face, "f" + std::to_string(face) + ".jpg").ok());
  }
  EXPECT_EQ(world.nodes[1].faces[0], "f1.jpg");
  EXPECT_EQ(world.nodes[1].masks[0], "f1_msk.tga");
  EXPECT_EQ(world.nodes[1].faces[5], "f6.jpg");
  EXPECT_EQ(world.nodes[1].masks[5], "f6_msk.tga");

  // An index equal to the zoom or overlay type code selects that bound object instead of a face.
  ASSERT_TRUE(set_texture(world, TYPE_ZOOM, "desk.jpg").ok());
  EXPECT_EQ(world.zooms[1].texture, "desk.jpg");
  EXPECT_EQ(world.zooms[1].mask, "desk_msk.tga");
  ASSERT_TRUE(set_texture(world, TYPE_OVERLAY, "map.tga").ok());
  EXPECT_EQ(world.overlays[1].texture, "map.tga");

  // A full copy to compare with, because the calls below report success and only the data can show
  // that nothing changed.
  const World before = world;
  // 0 and 7 lie directly outside the faces, and 2003 is a type code that takes no texture.
  for (int32_t index : {0, 7, 2003, -1, INT32_MAX}) {
    EXPECT_TRUE(set_texture(world, index, "x.jpg").ok()) << index;
  }
  EXPECT_EQ(world.nodes[1].faces, before.nodes[1].faces);
  EXPECT_EQ(world.zooms[1].texture, before.zooms[1].texture);
  EXPECT_EQ(world.overlays[1].texture, before.overlays[1].texture);
}

TEST_F(WorldOps, SetTextureNeedsTheBoundObject) {
  // The first and the last face both depend on the node; the type codes depend on their own
  // object.
  EXPECT_EQ(message_of(set_texture(world, 1, "a.jpg")), "type 2001 not bound");
  EXPECT_EQ(message_of(set_texture(world, 6, "a.jpg")), "type 2001 not bound");
  EXPECT_EQ(message_of(set_texture(world, 2002, "a.jpg")), "type 2002 not bound");
  EXPECT_EQ(message_of(set_texture(world, 2004, "a.jpg")), "type 2004 not bound");
}

// The name is cut at its first dot, not its last, so "a.b.jpg" keeps only "a". Without a dot the
// whole name stays, and an empty name gives the bare suffix.
TEST(MaskName, Table) {
  const struct {
    const char* file;
    const char* mask;
  } cases[] = {{"room1a.jpg", "room1a_msk.tga"},
               {"a.b.jpg", "a_msk.tga"},
               {"", "_msk.tga"},
               {"noext", "noext_msk.tga"},
               {".jpg", "_msk.tga"}};
  for (const auto& c : cases) EXPECT_EQ(mask_name(c.file), c.mask) << c.file;
}

// --- timer_create ---

TEST_F(WorldOps, TimersAreCreatedAndReArmed) {
  EXPECT_EQ(message_of(timer_create(world, false, 1, 5, "tick")), "type 2000 not bound");
  // The flag picks the global list, which needs no room; with false the timer goes to the bound
  // room.
  ASSERT_TRUE(timer_create(world, true, 1, 5, "tick").ok());
  EXPECT_EQ(world.global_timers, (std::vector<Timer>{{"tick", 1, 5, 0, true}}));

  create(TYPE_ROOM, "hall");
  for (int32_t id = 1; id <= 31; ++id) ASSERT_TRUE(timer_create(world, false, id, 10, "t").ok()) << id;
  // A room holds 31 timers, and a new id beyond that is refused.
  EXPECT_EQ(message_of(timer_create(world, false, 32, 10, "t")), "Too many timers!");
  EXPECT_EQ(world.rooms[1].timers.size(), 31u);

  // Re-arming an existing id works in a full list and keeps its place.
  world.rooms[1].timers[4].elapsed = 7;
  world.rooms[1].timers[4].enabled = false;
  // Id 5 sits at index 4. Besides the new text and duration, the call sets elapsed back to 0 and
  // enables the timer again.
  ASSERT_TRUE(timer_create(world, false, 5, 3, "again").ok());
  EXPECT_EQ(world.rooms[1].timers[4], (Timer{"again", 5, 3, 0, true}));
  EXPECT_EQ(world.global_timers.size(), 1u);
}

// --- script_add ---

TEST_F(WorldOps, ScriptLinesUpToTheLimit) {
  EXPECT_EQ(message_of(script_add(world, "s", "t", 0)), "type 2006 not bound");
  create(TYPE_SCRIPT, "intro");
  for (int i = 0; i < 21; ++i) ASSERT_TRUE(script_add(world, "v.ogg", "line", i % 2).ok()) << i;
  EXPECT_EQ(message_of(script_add(world, "v.ogg", "line", 0)), "ScriptAdd: too many lines");
  ASSERT_EQ(world.scripts[1].lines.size(), 21u);
  EXPECT_EQ(world.scripts[1].lines[1].condition, 1);
  EXPECT_EQ(world.scripts[1].lines[1].sound, "v.ogg");
}

// --- choices ---

TEST_F(WorldOps, ChoicesAddClearRemove) {
  // The three calls run in list order, and each needs a bound choice list.
  for (const auto& status : {choice_add(world, "a", "f"), choice_clear(world), choice_remove(world)}) {
    EXPECT_EQ(message_of(status), "type 2007 not bound");
  }
  create(TYPE_CHOICE, "talk");
  ChoiceList& list = world.choice_lists[1];
  // The 17th add succeeds but is dropped, so "c15" stays last. script_add, by contrast, fails when
  // full.
  for (int i = 0; i < 17; ++i) ASSERT_TRUE(choice_add(world, "c" + std::to_string(i), "f").ok()) << i;
  ASSERT_EQ(list.choices.size(), 16u);
  EXPECT_EQ(list.choices.back().text, "c15");

  // With -1 selected the first choice is removed, and the selection stays -1.
  list.selected = -1;
  ASSERT_TRUE(choice_remove(world).ok());
  EXPECT_EQ(list.choices.front().text, "c1");
  EXPECT_EQ(list.selected, -1);

  list.selected = 15;  // equal to the count: nothing
  ASSERT_TRUE(choice_remove(world).ok());
  EXPECT_EQ(list.choices.size(), 15u);

  // The list now starts at "c1", so index 2 is "c3"; once it is gone "c4" moves into its place.
  list.selected = 2;
  ASSERT_TRUE(choice_remove(world).ok());
  EXPECT_EQ(list.choices[2].text, "c4");
  EXPECT_EQ(list.selected, 2);

  ASSERT_TRUE(choice_clear(world).ok());
  EXPECT_TRUE(list.choices.empty());
  // Clearing keeps the old selection. It now lies past the end, so the remove below succeeds
  // without doing anything.
  EXPECT_EQ(list.selected, 2);
  ASSERT_TRUE(choice_remove(world).ok());
}

// --- reactions ---

TEST_F(WorldOps, SpotReactions) {
  // The item is looked up before the spot is checked.
  EXPECT_EQ(message_of(add_reaction(world, "key", 30, "a", "s")), "RetrieveID: ID not found for 'key' (type 2005)");
  create(TYPE_ITEM, "key");
  EXPECT_EQ(message_of(add_reaction(world, "key", 30, "a", "s")), "type 2003 not bound");
  create(TYPE_SPOT, "lock");
  // A spot takes 63 reactions; the next one is an error, not a silent drop.
  for (int i = 0; i < 63; ++i) ASSERT_TRUE(add_reaction(world, "key", 31, "open", "").ok()) << i;
  EXPECT_EQ(message_of(add_reaction(world, "key", 31, "open", "")), "too many reactions");
  ASSERT_EQ(world.spots[1].reactions.size(), 63u);
  // The third field is the id found for "key", not its name.
  EXPECT_EQ(world.spots[1].reactions[0], (Reaction{"open", "", 1, 31}));
}

TEST_F(WorldOps, InventoryReactionsGoBothWays) {
  // No item exists, yet the message is about the binding: here it is checked before the name, the
  // reverse of add_reaction.
  EXPECT_EQ(message_of(add_inventory_reaction(world, "rope", 30, "a", "s")), "type 2005 not bound");
  const uint64_t rope = create(TYPE_ITEM, "rope");
  // Created last, so the hook is the bound item for the calls below.
  const uint64_t hook = create(TYPE_ITEM, "hook");
  EXPECT_EQ(message_of(add_inventory_reaction(world, "nail", 30, "a", "s")),
            "RetrieveID: ID not found for 'nail' (type 2005)");
  ASSERT_TRUE(add_inventory_reaction(world, "rope", 34, "tied", "tie.ogg").ok());
  // Each side stores the id of the other, so the pair reacts whichever item is looked at.
  EXPECT_EQ(world.items[hook].reactions, (std::vector<Reaction>{{"tied", "tie.ogg", rope, 34}}));
  EXPECT_EQ(world.items[rope].reactions, (std::vector<Reaction>{{"tied", "tie.ogg", hook, 34}}));

  // An item paired with itself is both sides at once and gets the entry twice: 1 + 2 = 3.
  ASSERT_TRUE(add_inventory_reaction(world, "hook", 30, "self", "").ok());
  EXPECT_EQ(world.items[hook].reactions.size(), 3u);
  EXPECT_EQ(world.items[hook].reactions[2], (Reaction{"self", "", hook, 30}));
}

TEST_F(WorldOps, InventorySetWritesTheBoundItem) {
  EXPECT_EQ(message_of(inventory_set(world, "i", "t", "r", "a")), "type 2005 not bound");
  create(TYPE_ITEM, "key");
  ASSERT_TRUE(inventory_set(world, "key.tga", "Old key", "No.", "no.ogg").ok());
  const Item& key = world.items[1];
  // The four texts differ, so a swapped argument would show.
  EXPECT_EQ((std::array{key.icon, key.title, key.refusal, key.refusal_audio}),
            (std::array<std::string, 4>{"key.tga", "Old key", "No.", "no.ogg"}));
}

}  // namespace
}  // namespace quorin
