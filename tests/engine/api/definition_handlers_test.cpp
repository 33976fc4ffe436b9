// The world-definition functions driven from Lua: their error lines and the world they leave.
#include "engine/engine_fixture.h"

namespace quorin {
namespace {

using DefinitionTest = EngineTest;

// Leaves room 'r' open on purpose: both nodes are closed, but there is no qrEnd(2000), so the
// definition level is 2000 afterwards. A test that needs the top level must close the room itself.
const char* ROOM_WITH_TWO_NODES =
    "qrCreate(2000, 'r') qrBegin(2000) "
    "qrCreate(2001, 'n1') qrBegin(2001) qrEnd(2001) "
    "qrCreate(2001, 'n2') qrBegin(2001) qrEnd(2001) ";

// Each case compares the complete list of ERROR lines in order, so an empty list demands that the
// call logs no error. The text before the first colon is the Lua function called; the rest is the
// message, which may repeat a name, as in "qrEnd: qrEnd:".
TEST_F(DefinitionTest, ErrorLinesNameTheCallingFunction) {
  struct Case {
    std::string setup;
    std::string call;
    std::vector<std::string> errors;
  };
  // One character over the limit: 48 characters are refused, and the case with 47 must pass
  // without an error.
  const std::string a48(48, 'a');
  // In the first case the setup ends inside a node. The first qrEnd(2001) steps back to level
  // 2000, so the second one no longer matches and is reported there. The timer loops make 32 calls
  // and expect one error, so 31 timers fit and the last is refused. The room timers need a bound
  // room first, the global ones do not. qrSetLastVisited reports a missing room before it looks up
  // the node name.
  const std::vector<Case> cases = {
      {std::string(ROOM_WITH_TWO_NODES) + "qrBegin(2001)",
       "qrEnd(2001) qrEnd(2001)",
       {"qrEnd: qrEnd: invalid call 2001 at level 2000"}},
      {"", "qrEnd(3000)", {}},
      {"", "qrBegin(2002)", {"qrBegin: qrBegin: invalid begin 2002 at level 3000"}},
      {"", "qrOnHover(21)", {"qrOnHover: type 2003 not bound"}},
      {"", "qrCreate(2000, string.rep('a', 48))", {"qrCreate: " + a48 + ": filename too long"}},
      {"", "qrCreate(2000, string.rep('a', 47))", {}},
      {"", "qrCreate(1999, 'x')", {"qrCreate: Create: invalid type 1999"}},
      {"qrCreate(2000, 'r')",
       "qrSetLastVisited('nope')",
       {"qrSetLastVisited: RetrieveID: ID not found for 'nope' (type 2001)"}},
      {"", "qrSetLastVisited('n')", {"qrSetLastVisited: type 2000 not bound"}},
      {"", "qrBind(2000, 'nope')", {"qrBind: RetrieveID: ID not found for 'nope' (type 2000)"}},
      {"qrCreate(2000, 'r')", "for i = 1, 32 do qrTimerCreate(i, 1, 'f') end", {"qrTimerCreate: Too many timers!"}},
      {"", "for i = 1, 32 do qrTimerCreateGlobal(i, 1, 'f') end", {"qrTimerCreateGlobal: Too many timers!"}},
      {"", "qrTimerCreate(1, 1, 'f')", {"qrTimerCreate: type 2000 not bound"}},
      {"",
       "qrInventoryAdd() qrInventoryRemove()",
       {"qrInventoryAdd: type 2005 not bound", "qrInventoryRemove: type 2005 not bound"}},
      {"qrCreate(2008, 't')", "qrTrackSetEx(44, 1)", {}},
      {"",
       "qrTrackSet('m', 1) qrTrackSet3D('m', 'l', 'r', 1) qrTrackSetEx(41, 1)",
       {"qrTrackSet: type 2008 not bound", "qrTrackSet3D: type 2008 not bound", "qrTrackSetEx: type 2008 not bound"}},
      {"",
       "qrOnEnter('f') qrOnExit('f') qrFootstep('s') qrOverlay('p', 'o', 'c')",
       {"qrOnEnter: type 2000 not bound", "qrOnExit: type 2000 not bound", "qrFootstep: type 2001 not bound",
        "qrOverlay: type 2004 not bound"}},
      {"qrCreate(2003, 's')",
       "qrReaction('nope', 30, 'a', '')",
       {"qrReaction: RetrieveID: ID not found for 'nope' (type 2005)"}},
      {"",
       "qrScriptAdd('s', 't', 0) qrChoiceAdd('t', 'f') qrChoiceClear() qrChoiceRemove()",
       {"qrScriptAdd: type 2006 not bound", "qrChoiceAdd: type 2007 not bound", "qrChoiceClear: type 2007 not bound",
        "qrChoiceRemove: type 2007 not bound"}},
  };
  for (const Case& c : cases) {
    // A fresh world per case, so that bindings, timers and the definition level of one case cannot
    // reach the next.
    world() = world_new();
    run(c.setup);
    // Created after the setup has run, so that the lines compared come from the call alone.
    testing::LogCapture log;
    run(c.call);
    EXPECT_EQ(engine_lines(log, "ERROR"), c.errors) << c.call;
  }
}

// The room is closed and then bound again by name, which shows that qrSetLastVisited needs a bound
// room and not an open one. The ids in the .at(1) lookups start at 1 for the first object of a
// type.
TEST_F(DefinitionTest, SetLastVisitedPicksTheEntryNode) {
  run(std::string(ROOM_WITH_TWO_NODES) + "qrEnd(2000) qrBind(2000, 'r') qrSetLastVisited('n2')");
  const Room& room = world().rooms.at(1);
  ASSERT_EQ(room.nodes.size(), 2u);
  EXPECT_EQ(room.entry_node, room.nodes[1]);
  EXPECT_EQ(world().nodes.at(room.entry_node).name, "n2");
  // A failed lookup must leave the entry node chosen before.
  run("qrSetLastVisited('nope')");
  EXPECT_EQ(world().rooms.at(1).entry_node, room.nodes[1]);
}

// qrCreate binds the new item, so the first add takes 'b' (id 2) without a qrBind. The adds then
// append 2, 1 and 2 behind a 0 that none of them put there. Removing with 'b' bound takes the
// first 2 and keeps the later one: {0, 2, 1, 2} becomes {0, 1, 2}.
TEST_F(DefinitionTest, InventoryAddKeepsDuplicatesAndRemoveTakesTheFirst) {
  run("qrCreate(2005, 'a') qrCreate(2005, 'b') qrInventoryAdd() qrBind(2005, 'a') qrInventoryAdd() "
      "qrBind(2005, 'b') qrInventoryAdd()");
  EXPECT_EQ(world().inventory, (std::vector<uint64_t>{0, 2, 1, 2}));
  run("qrInventoryRemove()");
  EXPECT_EQ(world().inventory, (std::vector<uint64_t>{0, 1, 2}));

  // The item in hand that was never added: the list stays, the hand is emptied.
  run("qrCreate(2005, 'c')");
  // Id 3 is 'c', which qrCreate has just bound, so the item in hand and the item to remove are the
  // same.
  world().held_item = 3;
  run("qrInventoryRemove()");
  EXPECT_EQ(world().inventory, (std::vector<uint64_t>{0, 1, 2}));
  EXPECT_EQ(world().held_item, 0u);

  // Another item in hand stays there.
  world().held_item = 1;
  run("qrBind(2005, 'b') qrInventoryRemove()");
  EXPECT_EQ(world().inventory, (std::vector<uint64_t>{0, 1}));
  EXPECT_EQ(world().held_item, 1u);
}

TEST_F(DefinitionTest, TrackFieldsFollowTheLatestSetter) {
  run("qrCreate(2008, 't') qrTrackSetEx(41, 7)");
  // A copy, not a reference: it has to be fetched again after each run() to see the new values.
  Track track = world().tracks.at(1);
  EXPECT_EQ(track.volume, 7);
  EXPECT_EQ(track.fade_in, 1);
  EXPECT_EQ(track.fade_out, 1);
  // 42 and 43 replace the fades of 1 and leave the volume alone. 44 changes none of the three
  // fields checked.
  run("qrTrackSetEx(42, 3) qrTrackSetEx(43, 4) qrTrackSetEx(44, 9)");
  track = world().tracks.at(1);
  EXPECT_EQ(track.volume, 7);
  EXPECT_EQ(track.fade_in, 3);
  EXPECT_EQ(track.fade_out, 4);

  run("qrTrackSet3D('m', 'l', 'r', 0)");
  track = world().tracks.at(1);
  EXPECT_TRUE(track.is_3d);
  EXPECT_FALSE(track.looped);
  // qrTrackSet replaces the main file and clears is_3d, but the left and right names from the 3D
  // call stay behind. Code that reads them has to check is_3d first. The loop argument 2 counts as
  // true.
  run("qrTrackSet('m2', 2)");
  track = world().tracks.at(1);
  EXPECT_EQ(track.file, "m2");
  EXPECT_EQ(track.left_file, "l");
  EXPECT_EQ(track.right_file, "r");
  EXPECT_FALSE(track.is_3d);
  EXPECT_TRUE(track.looped);
}

// qrOnEnter and qrOnExit work on the room as soon as it is created, before qrBegin opens it. The
// spot joins the node because it is created while that node is open. Face numbers in scripts start
// at 1: qrTexture(1, ...) fills faces[0], while the spot keeps its face 2 as given. The two qrEnd
// calls close node and room in reverse order, which brings the level back to the top.
TEST_F(DefinitionTest, BoundObjectsTakeTheirFields) {
  run("qrCreate(2000, 'r') qrOnEnter('enter_r') qrOnExit('exit_r') "
      "qrBegin(2000) qrCreate(2001, 'n') qrBegin(2001) qrTexture(1, 'face1.jpg') qrFootstep('steps.ogg') "
      "qrCreate(2003, 's') qrPlace(10.5, 20, 30, 40, 2) qrOnHover(21) "
      "qrEnd(2001) qrEnd(2000) qrCreate(2004, 'o') qrOverlay('o.jpg', 'open.ogg', 'close.ogg')");
  EXPECT_EQ(world().rooms.at(1).on_enter, "enter_r");
  EXPECT_EQ(world().rooms.at(1).on_exit, "exit_r");
  EXPECT_EQ(world().nodes.at(1).faces[0], "face1.jpg");
  EXPECT_EQ(world().nodes.at(1).footstep, "steps.ogg");
  const Spot& spot = world().spots.at(1);
  EXPECT_EQ(spot.x, 10);  // 10.5 goes to the even neighbour
  EXPECT_EQ(spot.face, 2);
  EXPECT_EQ(spot.hover_kind, 21);
  EXPECT_TRUE(spot.enabled);
  EXPECT_EQ(world().nodes.at(1).spots, std::vector<uint64_t>{1});
  const Overlay& overlay = world().overlays.at(1);
  EXPECT_EQ(overlay.texture, "o.jpg");
  EXPECT_EQ(overlay.open_sound, "open.ogg");
  EXPECT_EQ(overlay.close_sound, "close.ogg");
  EXPECT_EQ(world().definition_level, LEVEL_TOP);
}

TEST_F(DefinitionTest, CreateReturnsZeroAndBindsTheNewObject) {
  EXPECT_EQ(number("qrCreate(2003, 's')"), 0);
  EXPECT_EQ(world().bound(TYPE_SPOT), 1u);
  // The call inside select also takes effect, and the next line checks its hover kind on the spot
  // that qrCreate bound.
  EXPECT_EQ(number("select('#', qrOnHover(1))"), 1);
  EXPECT_EQ(world().spots.at(1).hover_kind, 1);
}

}  // namespace
}  // namespace quorin
