// Switching views and clicking spots in a real engine with a small world built in Lua.
#include "engine/scene/view_switch.h"
#include "engine/engine_fixture.h"
#include "engine/loop/pointer_routing.h"
#include "engine/scene/click_actions.h"
#include "engine/scene/texture_loading.h"
#include "engine/state/screen_transitions.h"
#include "gfx/quad_types.h"
#include "picture_writer/picture_writer.h"

#include <fstream>

namespace quorin {
namespace {

// Room "hall" with node "door" and the zooms "shelf" and "book"; room "cellar" has no node.
class ViewSwitch : public EngineTest {
 protected:
  // Ids count up per type in order of creation, so "hall" is room 1 and "cellar" room 2, "door" is
  // node 1, "shelf" is zoom 1 and "book" zoom 2; the tests below compare against these numbers.
  // qrOnEnter takes a function's name, which is why the functions may be defined after the rooms.
  // Each one appends its room's name and a space to "entered", so that string shows how often and
  // in what order they ran.
  void SetUp() override {
    EngineTest::SetUp();
    if (!engine_) return;
    run(R"(
      qrCreate(2000, "hall") qrBegin(2000) qrOnEnter("enter_hall")
        qrCreate(2001, "door") qrBegin(2001) qrEnd(2001)
        qrCreate(2002, "shelf") qrBegin(2002) qrEnd(2002)
        qrCreate(2002, "book") qrBegin(2002) qrEnd(2002)
      qrEnd(2000)
      qrCreate(2000, "cellar") qrBegin(2000) qrOnEnter("enter_cellar") qrEnd(2000)
      qrCreate(2004, "map")
      qrCreate(2005, "key")
      entered = ""
      function enter_hall() entered = entered .. "hall " end
      function enter_cellar() entered = entered .. "cellar " end
    )");
  }

  // Zoom ids of the room the player is in, outermost first: "shelf" followed by "book" reads {1,
  // 2}.
  const std::vector<uint64_t>& stack() { return world().rooms[world().current_room].zoom_stack; }
  // The kind recorded by the last switch is that of the view arrived at, not the code asked for:
  // zooming out with 32 records TYPE_ZOOM or TYPE_NODE.
  uint32_t switch_kind() { return engine().engine_flags.switch_kind; }
};

// The script names only the room; node 1 is found as its entry node. A single "hall " in the trace
// means the function ran exactly once.
TEST_F(ViewSwitch, RoomSwitchEntersTheEntryNodeThenCallsTheRoomsFunction) {
  run("qrSwitch(2000, 'hall')");
  EXPECT_EQ(world().current_room, 1u);
  EXPECT_EQ(world().rooms[1].cur_node, 1u);
  EXPECT_EQ(world().view_state, VIEW_NODE);
  EXPECT_EQ(switch_kind(), TYPE_ROOM);
  EXPECT_TRUE(engine().fade_state.fade_active);
  EXPECT_EQ(bytes("entered"), "hall ");
}

// The lookup of an entry node fails with an empty name and is logged, but it must not stop the
// switch: the room still becomes current and its function still runs.
TEST_F(ViewSwitch, RoomWithoutNodesStillCallsItsFunction) {
  testing::LogCapture log;
  run("qrSwitch(2000, 'cellar')");
  EXPECT_TRUE(log.contains("ERROR quorin::engine Switch: RetrieveID: ID not found for '' (type 2001)"));
  EXPECT_EQ(bytes("entered"), "cellar ");
  EXPECT_EQ(world().current_room, 2u);
}

// Kind 32 leaves the innermost zoom and enters the one beneath it. If that entry pushed as a
// normal switch does, the stack would read {1, 1} instead of {1} and the player could never get
// out. The name passed along plays no part.
TEST_F(ViewSwitch, ZoomOutReentersTheOuterZoomWithoutPushingIt) {
  run("qrSwitch(2000, 'hall') qrSwitch(2002, 'shelf') qrSwitch(2002, 'book')");
  EXPECT_EQ(stack(), (std::vector<uint64_t>{1, 2}));

  run("qrSwitch(32, 'ignored')");
  EXPECT_EQ(stack(), (std::vector<uint64_t>{1}));
  EXPECT_EQ(world().bound(TYPE_ZOOM), 1u);
  EXPECT_EQ(world().view_state, VIEW_ZOOM);
  EXPECT_EQ(switch_kind(), TYPE_ZOOM);

  // Leaving the last zoom has no outer zoom to enter, so the view falls back to the node.
  run("qrSwitch(32, '')");
  EXPECT_TRUE(stack().empty());
  EXPECT_EQ(world().view_state, VIEW_NODE);
  EXPECT_EQ(switch_kind(), TYPE_NODE);

  // Nothing left to leave: only the debug line.
  engine().fade_state.fade_active = false;
  // The fade flag is cleared and the previous view set to a value this path would not produce, so
  // that a zoom out with an empty stack shows up if it changes either of them.
  world().prev_view_state = VIEW_MENU;
  testing::LogCapture log;
  run("qrSwitch(32, '')");
  EXPECT_EQ(engine_lines(log, "DEBUG"), std::vector<std::string>{"Zooming out..."});
  EXPECT_FALSE(engine().fade_state.fade_active);
  EXPECT_EQ(world().prev_view_state, VIEW_MENU);
}

// Where 32 takes one step, 33 empties the stack {1, 2} in one go. The previous view then still
// says VIEW_ZOOM although no zoom is open, a state that closing an overlay has to cope with.
TEST_F(ViewSwitch, ZoomBackLeavesEveryZoomAtOnce) {
  run("qrSwitch(2000, 'hall') qrSwitch(2002, 'shelf') qrSwitch(2002, 'book') qrSwitch(33, '')");
  EXPECT_TRUE(stack().empty());
  EXPECT_EQ(world().view_state, VIEW_NODE);
  EXPECT_EQ(world().prev_view_state, VIEW_ZOOM);
  EXPECT_EQ(switch_kind(), TYPE_NODE);
}

TEST_F(ViewSwitch, OverlayReturnsToTheViewBeforeTheZoom) {
  run("qrSwitch(2000, 'hall') qrSwitch(2002, 'shelf') qrSwitch(2004, 'map')");
  EXPECT_EQ(world().view_state, VIEW_OVERLAY);
  // Entering "shelf" from the node recorded VIEW_NODE, and opening the overlay leaves that value
  // alone instead of recording the zoom.
  EXPECT_EQ(world().prev_view_state, VIEW_NODE);

  handle_scene_pointer(engine(), 512, 384, false);
  EXPECT_EQ(world().view_state, VIEW_OVERLAY) << "hovering does nothing";
  handle_scene_pointer(engine(), 512, 384, true);
  EXPECT_EQ(world().view_state, VIEW_NODE);
  EXPECT_EQ(world().prev_view_state, VIEW_OVERLAY);
  // Closing the overlay changes only the view; the zoom stack keeps its entry.
  EXPECT_EQ(stack(), (std::vector<uint64_t>{1}));
}

TEST_F(ViewSwitch, UnsupportedAndUnknownKinds) {
  run("qrSwitch(2000, 'hall')");
  testing::LogCapture log;
  run("qrSwitch(2005, 'key')");
  EXPECT_TRUE(log.contains("WARN quorin::engine Switch: unsupported kind 2005"));
  // An item can be looked up but not shown: the bind moves to it before the kind is turned down,
  // and the view stays as it was.
  EXPECT_EQ(world().bound(TYPE_ITEM), 1u);
  EXPECT_EQ(world().view_state, VIEW_NODE);

  // Two separate failures: 1999 is refused as a type whatever the name, while 2002 is a good type
  // with an unknown name. Neither moves the view.
  run("qrSwitch(1999, 'key') qrSwitch(2002, 'nowhere')");
  EXPECT_TRUE(log.contains("ERROR quorin::engine Switch: RetrieveID: invalid type 1999"));
  EXPECT_TRUE(log.contains("ERROR quorin::engine Switch: RetrieveID: ID not found for 'nowhere' (type 2002)"));
  EXPECT_EQ(world().view_state, VIEW_NODE);
}

TEST_F(ViewSwitch, ResolvePointsTheBindsBackAtThePlayer) {
  // The player stands in "hall" (1), at "door" (1), inside "book" (2), while the script's binds
  // are moved to "cellar" (2) and "shelf" (1) and the node bind is cleared. Each bind thus differs
  // from the player's place before the call that restores it.
  run("qrSwitch(2000, 'hall') qrSwitch(2002, 'book') qrBind(2000, 'cellar') qrBind(2002, 'shelf')");
  world().binds[type_index(TYPE_NODE)] = 0;
  ASSERT_EQ(world().bound(TYPE_ROOM), 2u);
  resolve_current_ids(engine());
  EXPECT_EQ(world().bound(TYPE_ROOM), 1u);
  EXPECT_EQ(world().bound(TYPE_NODE), 1u);
  EXPECT_EQ(world().bound(TYPE_ZOOM), 2u);
}

TEST_F(ViewSwitch, MissingPicturesEmptyTheirSlotsExceptBlack) {
  auto& slots = engine().renderer.frame.slots;
  testing::LogCapture log("debug");
  // No file of this name is written here, yet the slot is filled with a picture 16 pixels wide and
  // no failure is logged.
  load_texture(engine(), gfx::SLOT_OVERLAY, "black.jpg");
  EXPECT_TRUE(slots[gfx::SLOT_OVERLAY].filled);
  EXPECT_EQ(slots[gfx::SLOT_OVERLAY].width, 16u);
  EXPECT_TRUE(engine_lines(log, "DEBUG").empty());

  load_texture(engine(), gfx::SLOT_OVERLAY, "voice.ogg");  // no picture: the slot stays
  EXPECT_TRUE(slots[gfx::SLOT_OVERLAY].filled);
  // The slot is still filled from the first load, so this shows it being emptied: a missing
  // picture must not leave the earlier one on display.
  load_texture(engine(), gfx::SLOT_OVERLAY, "gone.jpg");
  EXPECT_FALSE(slots[gfx::SLOT_OVERLAY].filled);
  EXPECT_TRUE(log.contains("DEBUG quorin::engine LoadTexture: texture gone.jpg not loaded"));
}

// The twelve pictures of a node are decoded side by side; each slot must still get its own picture
// (or be emptied) and the failures log in slot order.
TEST_F(ViewSwitch, NodeSwitchFillsEachSlotWithItsOwnPicture) {
  namespace pw = picture_writer;
  // Binary mode keeps the picture bytes unchanged on every platform. The stream is a temporary
  // that closes at the end of the statement, so the file is complete before anything loads it.
  auto write = [&](const std::string& name, const std::vector<uint8_t>& bytes) {
    std::ofstream(dir_ / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  };
  // Every byte is 90, as only the dimensions are compared later.
  auto picture = [](uint32_t w, uint32_t h) {
    return pw::RgbaPicture{std::vector<uint8_t>(size_t{w} * h * 4, 90), w, h};
  };
  Node& node = world().nodes[1];
  // The names go straight into the node, before the switch that loads them. Which files exist is
  // decided below, so some of these names lead nowhere.
  for (uint32_t i = 0; i < NODE_FACES; ++i) {
    node.faces[i] = "f" + std::to_string(i) + ".jpg";
    node.masks[i] = "f" + std::to_string(i) + "_msk.tga";
  }
  // Sizes differ per face, so a picture in the wrong slot shows; larger files are decoded first.
  for (uint32_t i : {0u, 2u, 3u, 5u}) write(node.faces[i], *pw::encode_jpeg(picture(8 * (i + 1), 8)));
  write(node.faces[4], {0xFF, 0xD8, 0xFF, 0x00});  // a broken JPEG
  // The masks differ in height as the faces differ in width: mask 1 is 4 high and mask 3 is 8,
  // while faces 0, 2, 3 and 5 are 8, 24, 32 and 48 wide.
  for (uint32_t i : {1u, 3u}) write(node.masks[i], pw::encode_tga(picture(4, 2 * (i + 1)), {}));
  node.masks[5] = "black.jpg";
  auto& slots = engine().renderer.frame.slots;
  // All twelve slots start out filled with a 1 x 1 picture, so an empty slot afterwards was really
  // cleared and a size of 1 would betray one that was never touched.
  for (uint32_t s = 0; s < 12; ++s) slots[s] = {true, 1, 1};

  testing::LogCapture log("debug");
  run("qrSwitch(2000, 'hall')");  // enters its node "door"
  for (uint32_t i = 0; i < NODE_FACES; ++i) {
    const gfx::SlotInfo face = slots[gfx::SLOT_FACES + i];
    // Face 1 has no file and face 4 has a broken one; both must end up empty, though they are
    // logged differently.
    const bool face_loaded = i != 1 && i != 4;
    EXPECT_EQ(face.filled, face_loaded) << "face " << i;
    if (face_loaded) {
      EXPECT_EQ(face.width, 8 * (i + 1)) << "face " << i;
    }
    const gfx::SlotInfo mask = slots[gfx::SLOT_MASKS + i];
    EXPECT_EQ(mask.filled, i == 1 || i == 3 || i == 5) << "mask " << i;
    if (i == 1 || i == 3) {
      EXPECT_EQ(mask.height, 2 * (i + 1)) << "mask " << i;
    }
  }
  EXPECT_EQ(slots[gfx::SLOT_MASKS + 5].width, 16u);
  // Missing files are routine; a file that is there but cannot be decoded says why.
  std::vector<std::string> missing;
  // The switch may log other debug lines, so only those of the loader are compared.
  for (const std::string& line : engine_lines(log, "DEBUG"))
    if (line.starts_with("LoadTexture")) missing.push_back(line);
  // The order follows the face index, with masks and faces mixed, however the decoding was spread
  // out. Face 4 is absent because its failure is a warning, and mask 5 because "black.jpg" needs
  // no file.
  EXPECT_EQ(missing, (std::vector<std::string>{
                         "LoadTexture: texture f0_msk.tga not loaded", "LoadTexture: texture f1.jpg not loaded",
                         "LoadTexture: texture f2_msk.tga not loaded", "LoadTexture: texture f4_msk.tga not loaded"}));
  const std::vector<std::string> warnings = engine_lines(log, "WARN");
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_TRUE(warnings[0].starts_with("LoadTexture: texture f4.jpg not loaded: ")) << warnings[0];
  // Being longer than the prefix proves that a reason follows, without tying the test to the
  // decoder's wording.
  EXPECT_GT(warnings[0].size(), std::string_view("LoadTexture: texture f4.jpg not loaded: ").size());
}

// A picture that exists but cannot be shown is named at warning level with its reason; a JPEG cut
// short shows what decodes, with the decoder's complaint.
TEST_F(ViewSwitch, UndecodablePicturesSayWhy) {
  namespace pw = picture_writer;
  auto write = [&](const std::string& name, const std::vector<uint8_t>& bytes) {
    std::ofstream(dir_ / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  };
  pw::RgbaPicture grey{std::vector<uint8_t>(size_t{64} * 64 * 4, 90), 64, 64};
  // Busy enough that most of the file is scan data, so the cut falls inside it.
  pw::RgbaPicture busy = grey;
  // The multiplier scatters neighbouring indices and the cast keeps bits 24 to 31 of the product:
  // index 0 gives 0, index 1 gives 158 and index 2 gives 60. Such noise compresses badly, which
  // makes the scan data large.
  for (size_t i = 0; i < busy.rgba.size(); ++i) busy.rgba[i] = static_cast<uint8_t>(i * 2654435761u >> 24);
  const auto jpeg = *pw::encode_jpeg(busy);
  // Multiplying before dividing keeps the integer arithmetic close to three quarters. The file's
  // start, with its headers, survives, so the decoder has something to show.
  write("cut.jpg", std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + static_cast<ptrdiff_t>(jpeg.size() * 3 / 4)));
  auto tga = pw::encode_tga(grey, {});
  tga[2] = 3;  // uncompressed grey, which the reader does not take
  write("grey.tga", tga);
  // A file of this name is tried first and its failure is reported, but the slot must still end up
  // filled.
  write("black.jpg", {0xFF, 0xD8, 0xFF, 0x00});

  auto& slots = engine().renderer.frame.slots;
  const struct {
    const char* name;
    bool filled;
    const char* warning;
  } cases[] = {
      {"cut.jpg", true, "LoadTexture: texture cut.jpg is damaged, shown as far as it decodes: "},
      {"grey.tga", false, "LoadTexture: texture grey.tga not loaded: TGA image type 3 is not supported"},
      {"black.jpg", true, "LoadTexture: texture black.jpg not loaded: "},
  };
  // The cases share one slot and their order matters: the cut JPEG fills it, so the grey TGA is
  // seen to empty it, and after that only the load of "black.jpg" can have filled it again.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::LogCapture log("debug");
    load_texture(engine(), gfx::SLOT_OVERLAY, c.name);
    EXPECT_EQ(slots[gfx::SLOT_OVERLAY].filled, c.filled);
    const std::vector<std::string> warnings = engine_lines(log, "WARN");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(warnings[0].starts_with(c.warning)) << warnings[0];
    // The warning takes the place of the debug line for missing files, so one failure is not
    // reported twice.
    EXPECT_TRUE(engine_lines(log, "DEBUG").empty());
  }
}

TEST_F(ViewSwitch, TextureUpdateReloadsTheFaceAndItsMask) {
  run("qrSwitch(2000, 'hall')");
  // The room switch started a fade; clearing it lets the checks below tell whether the texture
  // update starts one of its own.
  engine().fade_state.fade_active = false;
  testing::LogCapture log("debug");
  // Faces are counted from 1 in scripts, so 3 is faces[2]. A last argument of 0 only stores the
  // name: nothing is loaded and no fade starts.
  run("qrTextureUpdate(3, 'wall.jpg', 0)");
  EXPECT_EQ(world().nodes[1].faces[2], "wall.jpg");
  EXPECT_FALSE(engine().fade_state.fade_active);
  EXPECT_FALSE(log.contains_fragment("LoadTexture"));

  // With 1 the pictures are loaded at once, under a fade. The mask's name is derived from the
  // face's, "brick.jpg" giving "brick_msk.tga". Neither file exists, so the two log lines prove
  // that both loads were tried.
  run("qrTextureUpdate(3, 'brick.jpg', 1)");
  EXPECT_EQ(world().nodes[1].masks[2], "brick_msk.tga");
  EXPECT_TRUE(engine().fade_state.fade_active);
  EXPECT_TRUE(log.contains("DEBUG quorin::engine LoadTexture: texture brick.jpg not loaded"));
  EXPECT_TRUE(log.contains("DEBUG quorin::engine LoadTexture: texture brick_msk.tga not loaded"));
}

TEST_F(ViewSwitch, ClosingAnOverlayNeverLandsInAZoomThatWasLeft) {
  // Out of the zoom, the previous view still names it; the overlay opened now does not change that.
  run("qrSwitch(2000, 'hall') qrSwitch(2002, 'shelf') qrSwitch(33, '') qrSwitch(2004, 'map')");
  // The stack is empty while the previous view says zoom, so closing the overlay by that value
  // alone would show a zoom the player has left.
  ASSERT_EQ(world().prev_view_state, VIEW_ZOOM);
  // route_mouse takes no coordinates, so the pointer's position has to be set beforehand.
  engine().cursor_pos = {512, 384};
  route_mouse(engine(), PointerEvent::LeftRelease);
  EXPECT_EQ(world().view_state, VIEW_NODE);

  // With a zoom still open the overlay returns to it.
  run("qrSwitch(2002, 'shelf') qrSwitch(2002, 'book') qrSwitch(2004, 'map')");
  // The right button closes an overlay too. Going from "shelf" into "book" made the previous view
  // a zoom, and this time the stack backs it up.
  route_mouse(engine(), PointerEvent::RightRelease);
  EXPECT_EQ(world().view_state, VIEW_ZOOM);
}

// What a script asks for while the engine passes through black: the game's view stays until the
// pass is over, then each switch is made in the order asked; a screen still opens at once.
TEST_F(ViewSwitch, GameViewSwitchesDuringAPassThroughBlackWaitUntilItIsOver) {
  // Made before the pass begins, so it takes effect at once and accounts for the first "hall " in
  // the trace.
  run("qrSwitch(2000, 'hall')");
  {
    // The pass lasts as long as this object; the closing brace ends it, before the waiting
    // switches are run.
    const Handover pass(engine());
    run("qrSwitch(2000, 'hall') qrSwitch(2002, 'shelf') qrSwitch(2002, 'book') qrSwitch(32, '')");
    EXPECT_EQ(bytes("entered"), "hall ");
    EXPECT_TRUE(stack().empty());
    EXPECT_EQ(world().view_state, VIEW_NODE);
    run("qrSwitch(2004, 'map')");
    EXPECT_EQ(world().view_state, VIEW_OVERLAY);
  }
  // The replay enters "hall" again, which gives the second "hall ", then pushes 1 and 2, and the
  // zoom out takes 2 off again. Any other order would leave a different stack.
  run_switches_after_pass(engine());
  EXPECT_EQ(bytes("entered"), "hall hall ");
  EXPECT_EQ(stack(), (std::vector<uint64_t>{1}));
  // Beneath the overlay, which closes to the zoom.
  EXPECT_EQ(world().view_state, VIEW_OVERLAY);
  // The overlay was opened over the node, so this value comes from the replay: switches made
  // beneath an open overlay change where it closes to, not what is on screen.
  EXPECT_EQ(world().prev_view_state, VIEW_ZOOM);
  EXPECT_TRUE(engine().screen_stack.switches_after_pass.empty());
}

TEST_F(ViewSwitch, SwitchesWaitingForAPassAreBounded) {
  run("qrSwitch(2000, 'hall')");
  testing::LogCapture log;
  {
    const Handover pass(engine());
    run("for i = 1, 100 do qrSwitch(2002, 'shelf') end");
  }
  EXPECT_TRUE(
      log.contains("WARN quorin::engine Switch: more than 16 switches during a pass through black, 'shelf' "
                   "dropped"));
  run_switches_after_pass(engine());
  // Entering "shelf" from itself pushes it again, so the depth of the stack counts the switches
  // that were kept: 16 of the 100, with the rest dropped.
  EXPECT_EQ(stack().size(), MAX_SWITCHES_AFTER_PASS);
}

// A spot filling face 1 of the hall's node, which the level camera faces at yaw pi.
class SpotClicks : public ViewSwitch {
 protected:
  // Reopens "hall" and "door" to add a spot covering the whole 1024 x 1024 face, so the pointer
  // position (512, 384) hits it without exact aiming. The function open() moves the room bind to
  // "cellar", to show that a script's binds do not outlast the click.
  void SetUp() override {
    ViewSwitch::SetUp();
    if (!engine_) return;
    run(R"(
      qrBind(2000, 'hall') qrBegin(2000) qrBind(2001, 'door') qrBegin(2001)
        qrCreate(2003, "chest") qrPlace(0, 0, 1024, 1024, 1) qrOnHover(23)
      qrEnd(2001) qrEnd(2000)
      qrSwitch(2000, "hall")
      used = ""
      function use3() used = "3" end
      function use5() used = "5" end
      function open() used = "open"; qrBind(2000, "cellar") end
    )");
    engine().camera.yaw = 3.1415927f;
    engine().camera.pitch = 0;
    // New spots go to the end of the list, so the last index is the id of "chest".
    spot = world().spots.size() - 1;
  }

  // Looked up on each call because the list can grow, which could leave a stored reference
  // dangling.
  Spot& chest() { return world().spots[spot]; }
  void click() { handle_scene_pointer(engine(), 512, 384, true); }

  uint64_t spot = 0;
};

TEST_F(SpotClicks, HoverBindsTheSpotAndShowsItsShape) {
  // Cleared first, so the bind checked below can only come from the hover.
  world().binds[type_index(TYPE_SPOT)] = 0;
  handle_scene_pointer(engine(), 512, 384, false);
  EXPECT_EQ(world().bound(TYPE_SPOT), spot);
  EXPECT_EQ(engine().cursor_code, 21u);

  // Above the scene band the pointer resets and nothing is bound.
  world().binds[type_index(TYPE_SPOT)] = 0;
  // A height of 30 lies above the band where 384 lies inside it; the pointer must drop the spot's
  // shape there.
  handle_scene_pointer(engine(), 512, 30, false);
  EXPECT_EQ(engine().cursor_code, CURSOR_DEFAULT);
  EXPECT_EQ(world().bound(TYPE_SPOT), 0u);
}

TEST_F(SpotClicks, ScriptClickRunsThenBindsFollowThePlayer) {
  run("qrBind(2003, 'chest') qrOnClick(31, 'open', '')");
  testing::LogCapture log("debug");
  click();
  EXPECT_TRUE(log.contains("DEBUG quorin::engine Clicked on chest"));
  EXPECT_EQ(bytes("used"), "open");
  // open() bound "cellar" (2) while it ran. The bind is back at room 1 because the binds are set
  // to the player's place after the script, not before it.
  EXPECT_EQ(world().bound(TYPE_ROOM), 1u);
}

TEST_F(SpotClicks, ItemInHandGoesToTheMatchingReaction) {
  chest().click_kind = CLICK_LUA;
  // The held item 5 matches the second reaction, so picking simply the first one would leave "3"
  // in "used".
  chest().reactions = {{"use3", "", 3, CLICK_LUA}, {"use5", "", 5, CLICK_LUA}};
  world().held_item = 5;
  handle_scene_pointer(engine(), 512, 384, false);
  // State 3 marks an item held over a spot that reacts to it; over a spot that only switches, the
  // state is 2, and with nothing in hand it is 1.
  EXPECT_EQ(engine().cursor_state, 3);
  click();
  EXPECT_EQ(bytes("used"), "5");
  // Using the item takes it out of the hand.
  EXPECT_EQ(world().held_item, 0u);
  EXPECT_EQ(engine().cursor_state, 1);
}

TEST_F(SpotClicks, ItemInHandOnASwitchSpotIsPutBackWithoutSwitching) {
  // With an empty hand this click would lead to "cellar". A held item comes first: the click is
  // spent on putting it back, and the room stays 1.
  run("qrBind(2003, 'chest') qrOnClick(2000, 'cellar', '')");
  world().held_item = 2;
  handle_scene_pointer(engine(), 512, 384, false);
  EXPECT_EQ(engine().cursor_state, 2);
  click();
  EXPECT_EQ(world().held_item, 0u);
  EXPECT_EQ(engine().cursor_state, 1);
  EXPECT_EQ(world().current_room, 1u);

  // On no spot at all the item goes back too.
  chest().enabled = false;
  world().held_item = 2;
  click();
  EXPECT_EQ(world().held_item, 0u);
  EXPECT_EQ(engine().cursor_state, 1);
}

TEST_F(SpotClicks, ClickSwitchesAndUnknownKindsDoNothing) {
  const std::string bind = "qrBind(2003, 'chest') ";
  run(bind + "qrOnClick(2002, 'book', '')");
  click();
  EXPECT_EQ(world().view_state, VIEW_ZOOM);
  // The stack holds only "book" (2), since a zoom can be entered straight from the node.
  EXPECT_EQ(stack(), (std::vector<uint64_t>{2}));

  run("qrSwitch(33, '') " + bind + "qrOnClick(29, 'other', '')");
  EXPECT_EQ(chest().click_kind, 29);
  // The unknown kind is stored, but the argument keeps its value from the earlier call. The click
  // must therefore do nothing, even though a usable zoom name is still there.
  EXPECT_EQ(chest().click_arg, "book");
  click();
  EXPECT_EQ(world().view_state, VIEW_NODE);
}

TEST_F(SpotClicks, OnClickWithoutABoundSpot) {
  testing::LogCapture log;
  // qrOnClick works on the bound spot; without one it has to report an error instead of changing
  // some other spot.
  world().binds[type_index(TYPE_SPOT)] = 0;
  run("qrOnClick(30, 'text', '')");
  EXPECT_TRUE(log.contains("ERROR quorin::engine qrOnClick: type 2003 not bound"));
}

TEST_F(SpotClicks, LockedOrWaitingIgnoresThePointer) {
  // A value that the hover would replace with the spot's own shape, 21, so finding it unchanged
  // shows the pointer was ignored.
  engine().cursor_code = 57;
  engine().engine_flags.waiting = true;
  handle_scene_pointer(engine(), 512, 384, false);
  EXPECT_EQ(engine().cursor_code, 57u);
}

TEST_F(SpotClicks, ReleasedLeftButtonClicksTheSceneUnlessLocked) {
  run("qrBind(2003, 'chest') qrOnClick(2002, 'book', '')");
  engine().cursor_pos = {512, 384};
  // A release during the lock is lost, not saved up: once unlocked, the press alone still leaves
  // the node in view, and only the next release clicks.
  engine().engine_flags.input_locked = true;
  route_mouse(engine(), PointerEvent::LeftRelease);
  EXPECT_EQ(world().view_state, VIEW_NODE);

  engine().engine_flags.input_locked = false;
  route_mouse(engine(), PointerEvent::LeftPress);
  EXPECT_EQ(world().view_state, VIEW_NODE);
  route_mouse(engine(), PointerEvent::LeftRelease);
  EXPECT_EQ(world().view_state, VIEW_ZOOM);
}

}  // namespace
}  // namespace quorin
