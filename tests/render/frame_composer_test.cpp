/*
 * Checks what compose_frame and its helpers work out for a frame by reading the pushed quads back
 * as plain data, with nothing drawn. A shared fixture fills the texture slots, a small world and
 * the settings, and hands the frame state pointers to them, so a test changes its own members and
 * composes again. Composing leaves that state alone and returns an advance with the next fade, sky
 * and caption values. The derived fixture starts all of these moving at once, then tests first
 * that composing twice gives equal quads, then that storing the advance back moves them on. The
 * plain tests at the end and in between call the helpers directly.
 */
#include "render/frame_composer.h"
#include "render/cursor.h"
#include "render/scene_views.h"
#include "render/sky_dome.h"

#include "pushed_quads.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace quorin::render {
namespace {

using testing::pushed_quads;
using testing::PushedQuad;

// Compares two boxes given as left, top, right, bottom in target pixels. The index in the failure
// message tells which edge is off, and the tolerance absorbs float rounding in the scaling.
void expect_box(const std::array<float, 4>& got, const std::array<float, 4>& want, const std::string& what = {}) {
  for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(got[i], want[i], 1e-3f) << what << " [" << i << "]";
}

// A 1024 x 768 target with faces, zoom, overlay, font and pointers filled, and a world with one room.
class ComposeTest : public ::testing::Test {
 protected:
  // A slot entry is a present flag, a width and a height. Slots 0 to 5 are the faces and 18 to 23
  // the pointers. At 1024 x 768 the UI scale is 1, so expected boxes can be written in unscaled UI
  // units.
  void SetUp() override {
    frame.set_target_size(1024, 768);
    frame.slots[gfx::SLOT_WHITE] = {true, 1, 1};
    frame.slots[gfx::SLOT_FONT] = {true, 256, 256};
    frame.slots[gfx::SLOT_CAPTURE] = {true, 1024, 768};
    for (uint32_t s = 18; s < 24; ++s) frame.slots[s] = {true, 64, 64};
    for (uint32_t s = 0; s < 6; ++s) frame.slots[s] = {true, 1024, 1024};
    frame.slots[gfx::SLOT_ZOOM] = {true, 1024, 640};
    frame.slots[gfx::SLOT_OVERLAY] = {true, 1024, 640};
    // Later tests reach this room as rooms[1], so it has to land behind the one entry that
    // world_new() already holds. Index 1 is therefore the first usable room; nodes, zooms and
    // spots are numbered in the same way below.
    world.rooms.push_back(Room{});
    world.current_room = 1;
    settings.fx[0] = false;  // no sky: faces drawn (ONE, ONE)
    // World, settings, camera and history are held by pointer, so a test may edit the members
    // between frames without binding them again. The clock values are copied, so later changes to
    // the members lightning and flicker would not reach the state.
    state.world = &world;
    state.settings = &settings;
    state.camera = &camera;
    state.fx.now = FxClock::now();
    state.fx.lightning_start = lightning;
    state.fx.flicker_start = flicker;
    state.message_history = &history;
    state.cursor_pos = {500, 300};
  }

  // Clears the quads of the previous frame first, so counts and indices refer to this frame alone;
  // the slots set up by the test stay in place. The returned advance is kept but not written back
  // into the state: a test that wants the next frame to move on must do that itself.
  std::vector<PushedQuad> compose() {
    frame.clear_frame();
    advance = compose_frame(frame, state);
    boost = advance.boost;
    return pushed_quads(frame);
  }

  // Adds the comparison result as 0 or 1, so a picture drawn in two passes counts twice.
  static size_t count_slot(const std::vector<PushedQuad>& quads, uint32_t slot) {
    size_t n = 0;
    for (const PushedQuad& q : quads) n += q.slot == slot;
    return n;
  }

  gfx::FrameBuilder frame;
  World world = world_new();
  Settings settings;
  CameraState camera;
  FxClock::time_point lightning = FxClock::now(), flicker = FxClock::now();
  std::deque<std::string> history;
  FrameState state;
  FrameAdvance advance;
  // Starts at a value that the gamma test never expects, so a boost that was not written cannot
  // pass for a real one.
  float boost = -1;
};

TEST_F(ComposeTest, ViewLayersAndPointerByViewState) {
  struct Case {
    uint32_t view, prev;
    bool locked, waiting;
    size_t faces;
    bool zoom, overlay, cursor;
  };
  // A locked input hides the pointer unless the engine is waiting or a prompt is open. The unknown
  // view 1234 is drawn like the node view. An overlay keeps the picture of the previous view
  // beneath it, while a prompt over an overlay draws neither faces nor overlay.
  const Case cases[] = {
      {VIEW_NODE, 0, false, false, 6, false, false, true},
      {VIEW_BACK, 0, false, false, 6, false, false, true},
      {1234, 0, false, false, 6, false, false, true},
      {VIEW_NODE, 0, true, false, 6, false, false, false},
      {VIEW_NODE, 0, true, true, 6, false, false, true},
      {VIEW_ZOOM, 0, false, false, 0, true, false, true},
      {VIEW_OVERLAY, VIEW_NODE, false, false, 6, false, true, true},
      {VIEW_OVERLAY, VIEW_ZOOM, false, false, 0, true, true, true},
      {VIEW_OVERLAY, VIEW_NODE, true, true, 6, false, true, false},
      {VIEW_CUTSCENE, VIEW_NODE, false, false, 0, false, false, false},
      {VIEW_PROMPT, VIEW_CUTSCENE, true, false, 0, false, false, true},
      {VIEW_PROMPT, VIEW_OVERLAY, false, false, 0, false, false, true},
      {VIEW_PROMPT, VIEW_NODE, false, false, 6, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.view) + " over " + std::to_string(c.prev));
    world.view_state = ViewState{c.view};
    world.prev_view_state = ViewState{c.prev};
    state.input_locked = c.locked;
    state.waiting = c.waiting;
    const auto quads = compose();
    size_t faces = 0;
    for (uint32_t k = 0; k < 6; ++k) faces += count_slot(quads, k);
    EXPECT_EQ(faces, c.faces);
    EXPECT_EQ(count_slot(quads, gfx::SLOT_ZOOM) > 0, c.zoom);
    EXPECT_EQ(count_slot(quads, gfx::SLOT_OVERLAY) > 0, c.overlay);
    // Faces and pointer are counted exactly, so drawing one twice fails; for zoom and overlay it
    // is enough that something was drawn. Slot 19 is the pointer picture expected in each of these
    // cases.
    EXPECT_EQ(count_slot(quads, 19), c.cursor ? 1u : 0u);
  }
}

TEST_F(ComposeTest, PromptLinesStandBottomUpAndNeverShowCaptions) {
  ui::CaptionState caption;
  // The caption is live during the whole test. Without it the exact glyph counts under the prompt
  // would not show that captions are held back.
  ui::show_caption(caption, "a caption", 50, state.fx.now);
  state.caption = &caption;
  world.view_state = VIEW_PROMPT;
  world.prev_view_state = VIEW_MENU;
  const std::vector<std::string> lines = {"no", "yes", "Quit?"};
  state.prompt_lines = lines;
  state.prompt_highlight = 1;
  const auto all = compose();
  // The glyphs only: the menu's pictures lie beneath them.
  std::vector<PushedQuad> quads;
  for (const PushedQuad& q : all) {
    if (q.slot == gfx::SLOT_FONT) quads.push_back(q);
  }
  // 2 + 3 + 5 glyphs, and the highlighted line a second time.
  ASSERT_EQ(quads.size(), 13u);
  expect_box(quads[0].box, {498, 744, 514, 760}, "no: centred over the menu, 760 - 16");
  expect_box(quads[2].box, {498, 728, 514, 744}, "yes");
  EXPECT_EQ(quads[5].color, (gfx::Color{0.1f, 1, 1, 1}));  // its highlight
  expect_box(quads[8].box, {488, 712, 504, 728}, "the question, topmost");
  EXPECT_EQ(quads[8].color, (gfx::Color{1, 1, 1, 1}));

  // Over the node view the lines start at x = 16 instead of being centred, and take the dimmer
  // colour. With one character per line and no highlight, four lines give exactly four quads.
  world.prev_view_state = VIEW_NODE;
  const std::vector<std::string> four = {"a", "b", "c", "d"};
  state.prompt_lines = four;
  state.prompt_highlight.reset();
  const auto over_node = compose();
  for (const PushedQuad& q : over_node) {
    if (q.slot != gfx::SLOT_FONT) continue;
    EXPECT_NEAR(q.box[0], 16, 1e-3f);
    EXPECT_EQ(q.color, (gfx::Color{0.1f, 0.75f, 0.75f, 1}));
  }
  EXPECT_EQ(count_slot(over_node, gfx::SLOT_FONT), 4u);

  // Same state, with the prompt closed: glyphs appear now, so the caption could have been drawn
  // all along and it was the prompt that kept it out.
  world.view_state = VIEW_NODE;
  EXPECT_GT(count_slot(compose(), gfx::SLOT_FONT), 0u) << "captions show over the node view";
}

TEST_F(ComposeTest, CutsceneWithoutAFrameDrawsNoPicture) {
  world.view_state = VIEW_CUTSCENE;
  world.prev_view_state = VIEW_ZOOM;
  frame.slots[gfx::SLOT_VIDEO] = {};
  const auto quads = compose();
  EXPECT_EQ(count_slot(quads, gfx::SLOT_VIDEO), 0u);
  EXPECT_EQ(world.view_state, VIEW_CUTSCENE);  // ending it is the engine's step
}

TEST_F(ComposeTest, CutsceneFrameSizeAndVideoScale) {
  world.view_state = VIEW_CUTSCENE;
  frame.set_target_size(1280, 720);
  struct Case {
    uint32_t w, h;
    uint8_t scale;
    std::array<float, 4> box;
  };
  // Read only after the target size is set, since scale and offset follow from it. The original
  // size then places a 1280 x 720 frame at scene height 64, so its lower edge is at 64 + 720 = 784
  // before scaling.
  const float s = frame.ui_scale, ox = frame.ui_offset.x, oy = frame.ui_offset.y;
  // Fit gives the full target because frame and target have the same shape. The 800 x 480 frame
  // has another shape, so stretching needs two factors: 1280 / 800 = 1.6 across and 720 / 480 =
  // 1.5 down.
  const Case cases[] = {
      {1280, 720, SCALE_ORIGINAL, {ox, oy + 64 * s, ox + 1280 * s, oy + 784 * s}},
      {1280, 720, SCALE_FIT, {0, 0, 1280, 720}},
      {1280, 720, SCALE_STRETCH, {0, 0, 1280, 720}},
      {800, 480, SCALE_STRETCH, {0, 0, 1280, 720}},
  };
  for (const Case& c : cases) {
    frame.slots[gfx::SLOT_VIDEO] = {true, c.w, c.h};
    settings.port.VIDEO_SCALE = c.scale;
    const auto quads = compose();
    ASSERT_EQ(count_slot(quads, gfx::SLOT_VIDEO), 1u);
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(quads[0].box[i], c.box[i], 0.01f) << c.w << " scale " << int{c.scale};
    // The video's mapping must be gone once it is drawn, or whatever is pushed next would be
    // placed with the video's scale.
    EXPECT_FALSE(frame.mapping_override.has_value());
  }
}

// Each call moves the angle by 0.005. From 54.998 it goes up to 55.003, which flips the direction
// to 2 without being clamped, and then down through 54.998 to 54.993. With the swing off, the
// angle takes the given base value at once, exactly.
TEST(FieldOfView, SwingTurnsAndSnapsBack) {
  float fov = 54.998f;
  uint32_t swing = 1;
  advance_fov(fov, swing, true, 45);
  EXPECT_NEAR(fov, 55.003f, 1e-4f);  // the value that crossed the bound stays
  EXPECT_EQ(swing, 2u);
  advance_fov(fov, swing, true, 45);
  EXPECT_NEAR(fov, 54.998f, 1e-4f);
  advance_fov(fov, swing, true, 45);  // switching off and on again continues from here
  EXPECT_NEAR(fov, 54.993f, 1e-4f);
  advance_fov(fov, swing, false, 50);
  EXPECT_EQ(fov, 50);
}

TEST_F(ComposeTest, GammaSelectsTheBoost) {
  // Settings outside 0 to 3 act like the nearest end: -5 gives the boost of 0, and 9 gives that of
  // 3.
  for (const auto& [gamma, want] : {std::pair{0, 0.0f}, {-5, 0.0f}, {2, 0.66f}, {3, 1.0f}, {9, 1.0f}}) {
    settings.GAMMA = gamma;
    compose();
    EXPECT_FLOAT_EQ(boost, want) << gamma;
  }
}

TEST_F(ComposeTest, HistoryPageShowsWholeNewestEntriesOverAVeil) {
  state.history_key_held = true;
  auto quads = compose();
  // Other quads may use the white slot too, so the veil is picked out by its colour, black at 0.85
  // alpha.
  const auto veil = std::find_if(quads.begin(), quads.end(), [](const PushedQuad& q) {
    return q.slot == gfx::SLOT_WHITE && q.color == gfx::Color{0, 0, 0, 0.85f};
  });
  ASSERT_NE(veil, quads.end());
  expect_box(veil->box, {0, 0, 1024, 768});
  // An empty history shows a placeholder text. Its expected count is the full string length, so
  // the spaces push a quad as well.
  EXPECT_EQ(count_slot(quads, gfx::SLOT_FONT), std::string("no messages yet").size());

  // The switch wins over the key, which is still held here.
  settings.port.HISTORY = false;
  EXPECT_EQ(count_slot(compose(), gfx::SLOT_FONT), 0u);
}

TEST_F(ComposeTest, HistoryEntriesNewestWhiteOlderGrey) {
  state.history_key_held = true;
  // The newest entry is at the back of the deque and is drawn last: glyphs 0 to 2 are "old", 3 to
  // 5 "new". The second entry starts at 24 + 16 for the line + 5 for the gap = 45.
  history = {"old", "new"};
  std::vector<PushedQuad> glyphs;
  for (const PushedQuad& q : compose()) {
    if (q.slot == gfx::SLOT_FONT) glyphs.push_back(q);
  }
  ASSERT_EQ(glyphs.size(), 6u);
  expect_box(glyphs[0].box, {32, 24, 48, 40}, "old");
  EXPECT_EQ(glyphs[0].color, (gfx::Color{0.7f, 0.7f, 0.7f, 1}));
  expect_box(glyphs[3].box, {32, 45, 48, 61}, "new: one line and the entry gap below");
  EXPECT_EQ(glyphs[3].color, (gfx::Color{1, 1, 1, 1}));
}

TEST_F(ComposeTest, LookFollowsThePointerOnlyInAFreeNodeView) {
  struct Case {
    uint32_t view;
    bool locked, quick, motion;
    bool turns;
  };
  for (const Case c : {Case{VIEW_NODE, false, false, true, true},
                       {VIEW_NODE, true, false, true, false},
                       {VIEW_NODE, false, true, true, false},
                       {VIEW_NODE, false, false, false, false},
                       {VIEW_OVERLAY, false, false, true, false}}) {
    // A fresh camera for each case keeps a turn from an earlier one out of the comparison with the
    // default yaw.
    camera = CameraState{};
    world.view_state = ViewState{c.view};
    world.prev_view_state = VIEW_NODE;
    state.input_locked = c.locked;
    settings.QUICKMODE = c.quick;
    state.motion_enabled = c.motion;
    // Half the target height, so that the pointer is at an edge sideways only; the test looks at
    // the yaw.
    state.cursor_pos = {1, 384};  // at the left edge
    for (int i = 0; i < 10; ++i) step_look(camera, frame, state);
    EXPECT_EQ(camera.yaw != CameraState{}.yaw, c.turns) << c.view << c.locked << c.quick << c.motion;
  }
}

// Everything a frame moves on at once: a running fade, a clear sky at full detail (also behind the
// zoom picture), a fresh caption and the pointer at the edge, where a stepped look would turn.
class ComposeAdvanceTest : public ComposeTest {
 protected:
  // The base setup has to run first, because it switches the sky off and puts the pointer in the
  // middle, and both are replaced here. The zoom mask is needed for the sky to be drawn behind the
  // zoom picture: without a mask that picture is opaque.
  void SetUp() override {
    ComposeTest::SetUp();
    for (uint32_t s : {6u, 7u, 8u, 9u, 10u, 11u, 30u, 31u, 37u, 62u}) frame.slots[s] = {true, 64, 64};
    frame.slots[gfx::SLOT_ZOOM_MASK] = {true, 1024, 640};
    frame.slots[gfx::SLOT_LOGO] = {true, 1024, 640};
    settings.fx[0] = true;
    settings.SKY_DETAIL = 2;
    state.sky.dome = dome;
    blend_ambience(state.sky.blend, state.sky.ambience_ids, true);
    state.sky.blend.gradient_lift = 0.1f;
    // The captured old picture is drawn with alpha 1 - fade_alpha, so this start value shows up as
    // 0.75.
    state.fade = {0.25f, true};
    ui::show_caption(caption, "a caption", settings.TXT_SPEED, state.fx.now);
    state.caption = &caption;
    state.cursor_pos = {1, 384};
  }

  // Alphas of the captured picture in push order, one for each time a layer draws the fade. The
  // list is empty when no fade is drawn.
  static std::vector<float> capture_alphas(const std::vector<PushedQuad>& quads) {
    std::vector<float> out;
    for (const PushedQuad& q : quads) {
      if (q.slot == gfx::SLOT_CAPTURE) out.push_back(q.color[3]);
    }
    return out;
  }

  std::vector<SkyVertex> dome = build_sky_dome();
  ui::CaptionState caption;
};

// The advance is not stored back between the two frames, so any step that compose_frame made in
// the state itself would show as a difference in the second set of quads, or in the camera and
// caption values compared after them.
TEST_F(ComposeAdvanceTest, ComposingTheSameStateTwicePushesTheSameQuads) {
  state.history_key_held = true;
  settings.port.HISTORY = true;
  history = {"a message long enough to be wrapped over more than one line of the history page, twice over"};
  const ui::CaptionState caption_before = caption;
  for (const ViewState view :
       {VIEW_NODE, VIEW_ZOOM, VIEW_INVENTORY, VIEW_OVERLAY, VIEW_MENU, VIEW_PROMPT, VIEW_JOURNAL, VIEW_CUTSCENE}) {
    world.view_state = view;
    world.prev_view_state = VIEW_NODE;
    const CameraState before = camera;
    const std::vector<PushedQuad> first = compose();
    // Makes sure a fade really is running in this view; otherwise two equal frames would prove
    // nothing about it.
    EXPECT_FALSE(capture_alphas(first).empty()) << view << ": the fade is drawn";
    const std::vector<PushedQuad> second = compose();
    // Has to stop the test on failure, since the loop indexes both lists by the length of the
    // first.
    ASSERT_EQ(first.size(), second.size()) << view;
    for (size_t i = 0; i < first.size(); ++i) {
      EXPECT_EQ(first[i].slot, second[i].slot) << view << " quad " << i;
      EXPECT_EQ(first[i].src, second[i].src) << view << " quad " << i;
      EXPECT_EQ(first[i].dst, second[i].dst) << view << " quad " << i;
      EXPECT_EQ(first[i].color, second[i].color) << view << " quad " << i;
      EXPECT_EQ(first[i].box, second[i].box) << view << " quad " << i;
      EXPECT_EQ(first[i].uv, second[i].uv) << view << " quad " << i;
    }
    EXPECT_EQ(camera.yaw, before.yaw) << view;
    EXPECT_EQ(camera.pitch, before.pitch) << view;
    EXPECT_EQ(caption.fade, caption_before.fade) << view;
    EXPECT_EQ(caption.fresh, caption_before.fresh) << view;
    EXPECT_EQ(caption.lines, caption_before.lines) << view;
  }
}

// Each layer that draws the fade steps it once, the next layer drawing the stepped value; the sky
// steps where it is drawn; the captions step unless a prompt hides them.
TEST_F(ComposeAdvanceTest, TheAdvanceIsWhatTheFramesLayersStepped) {
  constexpr float FADE_STEP = 0.025f;
  struct Case {
    std::string name;
    ViewState view, prev;
    FadeProgress fade;
    std::vector<float> drawn;  // the captured picture's alpha, layer by layer
    FadeProgress after;
    bool sky, captions;
  };
  // Overlay over the node: the node draws 0.75 and steps the fade to 0.275, the overlay draws
  // 0.725 and steps it to 0.3. A fade from 0.99 passes 1 at its first step and ends as {0, false},
  // so the overlay finds nothing to draw. The inventory ends its fade at 0.5 already: 0.49 + 0.025
  // is past it.
  const Case cases[] = {
      {"node", VIEW_NODE, VIEW_NODE, {0.25f, true}, {0.75f}, {0.25f + FADE_STEP, true}, true, true},
      {"no fade running", VIEW_NODE, VIEW_NODE, {0.25f, false}, {}, {0.25f, false}, true, true},
      {"zoom over the sky", VIEW_ZOOM, VIEW_NODE, {0.25f, true}, {0.75f}, {0.25f + FADE_STEP, true}, true, true},
      {"inventory", VIEW_INVENTORY, VIEW_NODE, {0.25f, true}, {0.75f}, {0.25f + FADE_STEP, true}, false, true},
      {"inventory stops at half", VIEW_INVENTORY, VIEW_NODE, {0.49f, true}, {0.51f}, {0.5f, false}, false, true},
      {"menu", VIEW_MENU, VIEW_NODE, {0.25f, true}, {0.75f}, {0.25f + FADE_STEP, true}, false, true},
      {"journal", VIEW_JOURNAL, VIEW_NODE, {0.25f, true}, {0.75f}, {0.25f + FADE_STEP, true}, false, true},
      {"cutscene", VIEW_CUTSCENE, VIEW_NODE, {0.25f, true}, {0.75f}, {0.25f + FADE_STEP, true}, false, true},
      {"overlay over the node: twice",
       VIEW_OVERLAY,
       VIEW_NODE,
       {0.25f, true},
       {0.75f, 0.75f - FADE_STEP},
       {0.25f + 2 * FADE_STEP, true},
       true,
       true},
      {"overlay over the menu: twice",
       VIEW_OVERLAY,
       VIEW_MENU,
       {0.25f, true},
       {0.75f, 0.75f - FADE_STEP},
       {0.25f + 2 * FADE_STEP, true},
       false,
       true},
      {"overlay over the inventory: its step, then the fade's",
       VIEW_OVERLAY,
       VIEW_INVENTORY,
       {0.25f, true},
       {0.75f, 0.75f - FADE_STEP},
       {0.25f + 2 * FADE_STEP, true},
       false,
       true},
      {"the node's step ends the fade before the overlay's",
       VIEW_OVERLAY,
       VIEW_NODE,
       {0.99f, true},
       {0.01f},
       {0, false},
       true,
       true},
      {"prompt over the node", VIEW_PROMPT, VIEW_NODE, {0.25f, true}, {0.75f}, {0.25f + FADE_STEP, true}, true, false},
      {"prompt over a cutscene draws no fade",
       VIEW_PROMPT,
       VIEW_CUTSCENE,
       {0.25f, true},
       {},
       {0.25f, true},
       false,
       false},
  };
  // Composing does not change the state's blend, so this copy is the starting point of every case,
  // whatever order they run in.
  const AmbienceBlend blend = state.sky.blend;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    world.view_state = c.view;
    world.prev_view_state = c.prev;
    state.fade = c.fade;
    const std::vector<float> drawn = capture_alphas(compose());
    ASSERT_EQ(drawn.size(), c.drawn.size());
    for (size_t i = 0; i < drawn.size(); ++i) EXPECT_NEAR(drawn[i], c.drawn[i], 1e-6f) << i;
    EXPECT_NEAR(advance.fade.fade_alpha, c.after.fade_alpha, 1e-6f);
    EXPECT_EQ(advance.fade.fade_active, c.after.fade_active);

    const AmbienceBlend& sky = advance.sky_blend;
    // Where no sky is drawn the advance must still carry the old blend unchanged, because the
    // engine stores it back in either case. Where it is drawn, the lift goes from 0.1 up by one
    // step and the second cloud layer from 0 to one alpha step.
    EXPECT_FLOAT_EQ(sky.gradient_lift, c.sky ? 0.1f + GRADIENT_LIFT_STEP : 0.1f);
    EXPECT_FLOAT_EQ(sky.cloud_offset, c.sky ? CLOUD_SCROLL_STEP : 0);
    EXPECT_EQ(sky.cloud_alpha, c.sky ? (std::array<float, 2>{1, CLOUD_ALPHA_STEP}) : blend.cloud_alpha);
    EXPECT_EQ(sky.sky_color, blend.sky_color);

    ASSERT_EQ(advance.caption.has_value(), c.captions);
    if (c.captions) {
      // A frame takes 0.001 times the text speed off the caption's fade, which starts at 1. Under
      // a prompt there is no caption step at all, so the caption does not run out unseen.
      EXPECT_FLOAT_EQ(advance.caption->fade, 1.0f - 0.001f * static_cast<float>(settings.TXT_SPEED));
      EXPECT_FALSE(advance.caption->ended);
    }
  }
}

// The engine stores the advance back: frame by frame the fade, the sky and the caption move on as
// their own rules move them, and a caption that has faded out ends.
TEST_F(ComposeAdvanceTest, StoredBackTheAdvanceRunsTheFadeSkyAndCaptionToTheirEnds) {
  world.view_state = VIEW_NODE;
  state.fade = {0.75f, true};
  std::vector<float> drawn;
  // The fade needs ten steps of 0.025 from 0.75 to 1, so twenty frames run well past its end. The
  // count below is a lower bound because rounding in the repeated addition may cost one more
  // frame.
  for (int i = 0; i < 20; ++i) {
    const std::vector<float> alphas = capture_alphas(compose());
    drawn.insert(drawn.end(), alphas.begin(), alphas.end());
    state.fade = advance.fade;
    state.sky.blend = advance.sky_blend;
    // The step is optional and has to be tested before use. It is applied to the fixture's
    // caption, which the state points to, so the next frame sees it.
    if (advance.caption) ui::apply_caption_step(caption, *advance.caption);
  }
  ASSERT_GE(drawn.size(), 10u);
  EXPECT_FLOAT_EQ(drawn.front(), 0.25f);
  EXPECT_FALSE(state.fade.fade_active);
  EXPECT_NEAR(state.sky.blend.gradient_lift, 0.1f + 20 * GRADIENT_LIFT_STEP, 1e-5f);
  EXPECT_FLOAT_EQ(state.sky.blend.cloud_alpha[1], 20 * CLOUD_ALPHA_STEP);
  EXPECT_FALSE(caption.fresh);
  EXPECT_NEAR(caption.fade, 1.0f - 20 * 0.001f * static_cast<float>(settings.TXT_SPEED), 1e-5f);

  // The clock stood still during the loop, so only now does the display time run out. Composing
  // merely reports the end; the lines are cleared when the step is applied.
  state.fx.now += std::chrono::seconds(60);  // long past the display time
  caption.fade = 0.999f;
  compose();
  ASSERT_TRUE(advance.caption.has_value());
  EXPECT_TRUE(advance.caption->ended);
  ui::apply_caption_step(caption, *advance.caption);
  EXPECT_TRUE(caption.lines.empty());
}

TEST_F(ComposeTest, FaceClocksRestartOnlyAfterFramesThatDrewTheFaces) {
  struct Case {
    ViewState view, prev;
    bool restarts;
  };
  settings.fx[FX_RAIN] = true;
  settings.fx[FX_FIRELIGHT] = true;
  // The flicker clock restarts at the frame's time in those cases where the faces are on screen,
  // including beneath a prompt or an overlay. Zoom, cutscene and a prompt over the menu leave it
  // alone.
  for (const Case c : {Case{VIEW_NODE, VIEW_NODE, true},
                       {VIEW_PROMPT, VIEW_NODE, true},
                       {VIEW_OVERLAY, VIEW_NODE, true},
                       {VIEW_PROMPT, VIEW_MENU, false},
                       {VIEW_ZOOM, VIEW_NODE, false},
                       {VIEW_CUTSCENE, VIEW_NODE, false}}) {
    world.view_state = c.view;
    world.prev_view_state = c.prev;
    const FxClock::time_point long_ago = state.fx.now - std::chrono::seconds(40);
    // Fresh clocks for each case, both 40 seconds old, so that a restart in one case cannot hide a
    // missing one in the next.
    FxClock::time_point lightning_clock = long_ago, flicker_clock = long_ago;
    step_face_clocks(state, lightning_clock, flicker_clock);
    EXPECT_EQ(lightning_clock, long_ago) << c.view << " firelight hides the lightning";
    EXPECT_EQ(flicker_clock == state.fx.now, c.restarts) << c.view << " over " << c.prev;
  }
}

// Lines are added up from the newest entry backwards until the next whole entry would pass 32. For
// {5, 30, 2} that is 2 + 30 = 32, and 5 more would be too many, so index 1 is first. For {1, 33}
// not even the last fits, and the result is the list's size: no entry is shown.
TEST(FirstHistoryEntry, KeepsAtMostThirtyTwoLinesOfWholeEntries) {
  using Lines = std::vector<std::string>;
  const auto entries = [](std::initializer_list<size_t> counts) {
    std::vector<Lines> out;
    for (const size_t n : counts) out.push_back(Lines(n, "x"));
    return out;
  };
  EXPECT_EQ(first_history_entry({}), 0u);
  EXPECT_EQ(first_history_entry(entries({1, 2, 3})), 0u);
  EXPECT_EQ(first_history_entry(entries({5, 30, 2})), 1u);  // 32 lines exactly
  EXPECT_EQ(first_history_entry(entries({1, 31, 2})), 2u);
  EXPECT_EQ(first_history_entry(entries({1, 33})), 2u);  // the newest alone is too long
}

TEST_F(ComposeTest, JournalShowsTwoColumnsFromTheFirstLine) {
  world.view_state = VIEW_JOURNAL;
  std::vector<std::string> lines(100);
  for (size_t i = 0; i < lines.size(); ++i) lines[i] = "x";
  state.journal_lines = lines;
  state.journal_first_line = 10;
  auto quads = compose();
  std::vector<PushedQuad> glyphs;
  for (const PushedQuad& q : quads) {
    if (q.slot == gfx::SLOT_FONT) glyphs.push_back(q);
  }
  ASSERT_EQ(glyphs.size(), 76u);
  expect_box(glyphs[0].box, {32, 100, 48, 116});
  expect_box(glyphs[37].box, {32, 692, 48, 708});
  expect_box(glyphs[38].box, {512, 100, 528, 116});

  // A first line beyond the end of the text gives an empty page.
  state.journal_first_line = 500;
  EXPECT_EQ(count_slot(compose(), gfx::SLOT_FONT), 0u);
}

TEST(ScaledPictureMapping, FitFillStretchAndOriginal) {
  gfx::FrameBuilder frame;
  frame.set_target_size(1280, 720);
  const gfx::MappingOverride original = scaled_picture_mapping(frame, {1024, 640}, SCALE_ORIGINAL);
  EXPECT_EQ(original.scale_x, frame.ui_scale);
  EXPECT_EQ(original.offset_y, frame.ui_offset.y);
  // The two ratios are 1280 / 1024 = 1.25 and 720 / 640 = 1.125. Fit takes the smaller, fill the
  // larger, stretch one for each axis. The fitted picture is 1152 wide and centred; the offset of
  // -64 * 1.125 moves its top, at scene height 64, to the target's upper edge.
  const gfx::MappingOverride fit = scaled_picture_mapping(frame, {1024, 640}, SCALE_FIT);
  EXPECT_FLOAT_EQ(fit.scale_x, 1.125f);
  EXPECT_FLOAT_EQ(fit.offset_x, (1280 - 1152) / 2.0f);
  EXPECT_FLOAT_EQ(fit.offset_y, -64 * 1.125f);
  const gfx::MappingOverride fill = scaled_picture_mapping(frame, {1024, 640}, SCALE_FILL);
  EXPECT_FLOAT_EQ(fill.scale_y, 1.25f);
  const gfx::MappingOverride stretch = scaled_picture_mapping(frame, {1024, 640}, SCALE_STRETCH);
  EXPECT_FLOAT_EQ(stretch.scale_x, 1.25f);
  EXPECT_FLOAT_EQ(stretch.scale_y, 1.125f);
  // A size without a usable width falls back to the UI scale instead of dividing by it. NaN needs
  // its own case, as it compares false with every number and would slip past a plain test for zero
  // or less.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(scaled_picture_mapping(frame, {0, 640}, SCALE_FIT).scale_x, frame.ui_scale);
  EXPECT_EQ(scaled_picture_mapping(frame, {nan, 640}, SCALE_FIT).scale_x, frame.ui_scale);
}

TEST_F(ComposeTest, HotspotOutlinesFollowKeyLockAndSwitch) {
  world.view_state = VIEW_NODE;
  world.nodes.push_back(Node{});
  world.rooms[1].cur_node = 1;
  Spot on;
  on.enabled = true;
  on.face = 6;
  on.x = 100;
  on.y = 100;
  on.w = 50;
  on.h = 20;
  Spot off = on;
  off.enabled = false;
  // Ids are indices into this list. Of the node's three, 1 is enabled, 2 is disabled and 99 lies
  // beyond the end and must be skipped, so one spot alone is drawn, with five quads.
  world.spots = {Spot{}, on, off};
  world.nodes[1].spots = {1, 2, 99};
  const auto outlines = [&] {
    size_t n = 0;
    for (const PushedQuad& q : compose()) n += q.slot == gfx::SLOT_WHITE && q.color[3] == 1 && q.color[0] < 0.31f;
    return n;
  };
  struct Case {
    bool key, locked, show;
    size_t quads;
  };
  // The held key shows the spots only while input is free; the permanent setting shows them under
  // a lock too.
  for (const Case c :
       {Case{false, false, false, 0}, {true, false, false, 5}, {true, true, false, 0}, {false, true, true, 5}}) {
    state.hotspot_key_held = c.key;
    state.input_locked = c.locked;
    settings.show_hotspots = c.show;
    EXPECT_EQ(outlines(), c.quads) << c.key << c.locked << c.show;
  }
}

TEST_F(ComposeTest, ZoomSpotRectanglesScaleByOnePointTwoEight) {
  world.view_state = VIEW_ZOOM;
  world.zooms.push_back(Zoom{});
  world.rooms[1].zoom_stack = {1};
  Spot spot;
  spot.enabled = true;
  spot.x = 100;
  spot.y = 100;
  spot.w = 50;
  spot.h = 20;
  world.spots.push_back(spot);
  world.zooms[1].spots = {1};
  state.hotspot_key_held = true;
  const auto quads = compose();
  // The fill is recognised by a red value between 0 and 0.06. Its edges are the spot's times 1.28:
  // 100 gives 128, 100 + 50 gives 192 and 100 + 20 gives 153.6, with no further offset for the
  // scene's top.
  const auto fill = std::find_if(quads.begin(), quads.end(), [](const PushedQuad& q) {
    return q.slot == gfx::SLOT_WHITE && q.color[0] < 0.06f && q.color[0] > 0;
  });
  ASSERT_NE(fill, quads.end());
  EXPECT_NEAR(fill->box[0], 128, 1e-3f);
  EXPECT_NEAR(fill->box[1], 128, 1e-3f);
  EXPECT_NEAR(fill->box[2], 192, 1e-3f);
  EXPECT_NEAR(fill->box[3], 153.6f, 1e-3f);
}

TEST_F(ComposeTest, ZoomPictureLayersByNightSkyAndMask) {
  world.view_state = VIEW_ZOOM;
  frame.slots[gfx::SLOT_ZOOM] = {true, 800, 472};
  struct Case {
    std::string name;
    bool night, clear_sky, mask;
    std::vector<gfx::BlendCode> zoom_src;  // the zoom picture's passes
    bool sky;
  };
  // The night draws the zoom picture in two passes and wins over a clear sky. By day the sky shows
  // only with a mask: the mask is laid down first, and the picture is then blended by what the
  // target holds. Without a mask a single opaque pass replaces both.
  const Case cases[] = {
      {"night, no sky even when clear", true, true, true, {gfx::BLEND_ONE, gfx::BLEND_SRC_ALPHA}, false},
      {"clear sky under the mask", false, true, true, {gfx::BLEND_DST}, true},
      {"clear sky without a mask is opaque", false, true, false, {gfx::BLEND_ONE}, false},
      {"no weather", false, false, true, {gfx::BLEND_ONE}, false},
  };
  for (const Case& c : cases) {
    // Both switches are set in each case, since they would otherwise carry over from the one
    // before.
    settings.fx[1] = c.night;
    settings.fx[0] = c.clear_sky;
    frame.slots[gfx::SLOT_ZOOM_MASK] = {c.mask, 800, 472};
    const auto quads = compose();
    std::vector<gfx::BlendCode> zoom_src;
    bool sky = false;
    for (const PushedQuad& q : quads) {
      if (q.slot == gfx::SLOT_ZOOM) {
        zoom_src.push_back(q.src);
        expect_box(q.box, {0, 64, 1025, 64 + 472 * 1.3564453125f}, c.name);
      }
      if (q.slot == gfx::SLOT_ZOOM_MASK) {
        sky = true;
        EXPECT_EQ(q.src, gfx::BLEND_SRC) << c.name;
        expect_box(q.box, {0, 64, 1025, 64 + 472 * 1.3564453125f}, c.name + ": mask under the picture");
      }
    }
    EXPECT_EQ(zoom_src, c.zoom_src) << c.name;
    EXPECT_EQ(sky, c.sky) << c.name;
  }
}

TEST(Cursor, PlacedByCodeScaleAndHaloed) {
  struct Case {
    uint32_t code;
    uint32_t target_w;  // 1024: ui_scale 1, 2048: ui_scale 2
    uint8_t state;
    std::array<float, 4> box;
    size_t quads;
  };
  // The pointer is 64 wide, with its corner 24 left of and above the position for code 19, 32 for
  // code 67 and 8 for code 18. At UI scale 2 size and offset double but the position does not: 500
  // - 48 = 452, and 128 wide.
  for (const Case c : {Case{19, 1024, 0, {476, 276, 540, 340}, 1},
                       {64 + 3, 1024, 0, {468, 268, 532, 332}, 1},
                       {18, 1024, 0, {492, 292, 556, 356}, 1},
                       {19, 2048, 0, {452, 252, 580, 380}, 1},
                       {19, 1024, 3, {476, 276, 540, 340}, 3}}) {
    gfx::FrameBuilder frame;
    frame.set_target_size(c.target_w, c.target_w * 3 / 4);
    draw_cursor(frame, {500, 300}, c.code, CursorState{c.state});
    const auto quads = pushed_quads(frame);
    ASSERT_EQ(quads.size(), c.quads) << c.code;
    expect_box(quads[0].box, c.box, std::to_string(c.code));
    // State 3 adds two quads to the pointer; the last is 2 larger on every side and is added to
    // the picture beneath.
    if (c.quads == 3) {
      expect_box(quads[2].box, {474, 274, 542, 342});
      EXPECT_EQ(quads[2].dst, gfx::BLEND_ONE);
    }
  }
}

TEST(DrawPicture, NarrowPicturesAreStretchedIntoTheScene) {
  gfx::FrameBuilder frame;
  frame.set_target_size(1024, 768);
  frame.slots[gfx::SLOT_ZOOM] = {true, 800, 472};
  // A picture of 800 x 472 is widened to 1025 and its height multiplied by 1.3564453125, giving
  // 640.24. A full-size picture keeps its size, and an absent one is taken as 1024 x 640.
  const gfx::Vec2 narrow = picture_scene_size(frame, gfx::SLOT_ZOOM);
  EXPECT_FLOAT_EQ(narrow.x, 1025);
  EXPECT_NEAR(narrow.y, 640.24f, 0.01f);
  frame.slots[gfx::SLOT_ZOOM] = {true, 1024, 640};
  EXPECT_EQ(picture_scene_size(frame, gfx::SLOT_ZOOM), (gfx::Vec2{1024, 640}));
  frame.slots[gfx::SLOT_ZOOM] = {};
  EXPECT_EQ(picture_scene_size(frame, gfx::SLOT_ZOOM), (gfx::Vec2{1024, 640}));
}

// A negative or very large time gives the resting value 0.75. acos(0) is half of pi, so the last
// argument is pi / 8, where the pulse reaches its peak of 1.
TEST(HotspotPulse, SwingsAroundThreeQuarters) {
  EXPECT_FLOAT_EQ(hotspot_pulse(-1), 0.75f);
  EXPECT_FLOAT_EQ(hotspot_pulse(60.0 * 1000), 0.75f);
  EXPECT_NEAR(hotspot_pulse(std::acos(0.0) / 4), 1.0f, 1e-5f);
}

}  // namespace
}  // namespace quorin::render
