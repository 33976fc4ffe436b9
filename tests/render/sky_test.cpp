/*
 * Checks the sky's geometry, colours and draw order by reading back the vertices, batches and
 * state they produce. The mesh tests address one shared dome by cell. The drawing tests set
 * weather flags, detail and slots, run a draw call, and read the pushed quads as slots, blend
 * factors and colours. The AmbienceBlend is what lives from frame to frame: a draw takes it in and
 * returns it stepped, so it has to be passed back for fades and scrolling to advance.
 */
#include "render/ambience_blend.h"
#include "render/matrix4.h"
#include "render/scene_views.h"
#include "render/sky_dome.h"
#include "render/sky_layers.h"

#include "pushed_quads.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace quorin::render {
namespace {

using testing::pushed_quads;
using testing::PushedQuad;

// --- The dome mesh ------------------------------------------------------------------------------

const std::vector<SkyVertex>& dome() {
  // Built on first use and shared by the tests in this file, so references and pointers into it
  // stay valid.
  static const std::vector<SkyVertex> mesh = build_sky_dome();
  return mesh;
}

// Members follow the order in which the mesh stores the corners, since cell() fills them by
// position. Seen from c0, c2 is one step on in phi, c1 one step on in theta, and c3 both.
struct Corners {
  SkyVertex c0, c2, c1, c3;
};
// Cells lie row by row, 72 to a row, with six vertices each: cell (3, 10) starts at (3 * 72 + 10)
// * 6 = 1356. Offsets 3 and 4 repeat c1 and c2, so c3 is at 5. The row must stay below 18 and the
// column below 72, as the index is unchecked.
Corners cell(size_t row, size_t column) {
  const size_t i = (row * SKY_DOME_COLUMNS + column) * 6;
  return {dome()[i], dome()[i + 1], dome()[i + 2], dome()[i + 5]};
}

// The tolerance absorbs rounding but is far below the whole units a seam lift adds, so a missing
// or extra lift still fails.
void expect_uv(const SkyVertex& got, float u, float v, const std::string& what) {
  EXPECT_NEAR(got.u, u, 5e-3f) << what;
  EXPECT_NEAR(got.v, v, 5e-3f) << what;
}

TEST(SkyDome, SixVerticesPerFiveDegreeCellWithSharedCorners) {
  // 18 rows of phi by 72 columns of theta make 1296 cells, times 6 is 7776. Fatal on mismatch,
  // because everything below indexes by this size.
  ASSERT_EQ(dome().size(), 7776u);
  for (size_t i = 0; i < dome().size(); i += 6) {
    // c0, c2, c1, c1, c2, c3: the two triangles share their diagonal.
    EXPECT_EQ(dome()[i + 2].x, dome()[i + 3].x);
    // Were the two copies of a corner to differ in u, the texture would tear along the diagonal.
    EXPECT_EQ(dome()[i + 1].u, dome()[i + 4].u);
  }
  const Corners top = cell(0, 0);
  EXPECT_FLOAT_EQ(top.c0.z, 150.0f);  // the zenith
  // The height axis is z, and x = 150 * sin(phi) * cos(theta), here about 13.07.
  EXPECT_NEAR(top.c2.x, 150 * std::sin(5 * M_PI / 180), 1e-3);
  const Corners rim = cell(17, 36);  // phi 85..90 at theta 180
  EXPECT_NEAR(rim.c2.x, -150.0f, 1e-3f);
  EXPECT_NEAR(rim.c2.z, 0.0f, 1e-3f);
}

TEST(SkyDome, TextureCoordinatesOfKnownCells) {
  // Near the zenith u follows the azimuth of (x, z): 12 repeats per turn, v the y axis: 4 per half turn.
  const Corners top = cell(0, 0);
  expect_uv(top.c0, 0.5f, 0.5f, "zenith");
  expect_uv(top.c1, 0.5f, 0.5f, "zenith again");
  // Five degrees is 1/72 of a turn, so twelve repeats per turn add 12 / 72 to the base of 0.5; y =
  // 0 leaves v at the base.
  expect_uv(top.c2, 0.5f + 12.0f / 72, 0.5f, "phi 5, theta 0");
  const double s5 = std::sin(5 * M_PI / 180), c5 = std::cos(5 * M_PI / 180);
  // On the unit sphere this corner is x = s5 * c5, y = s5 * s5, z = c5. The radius cancels in
  // atan2, and asin takes y as a fraction of it.
  expect_uv(top.c3, static_cast<float>(std::atan2(s5 * c5, c5) / (2 * M_PI) * 12 + 0.5),
            static_cast<float>(std::asin(s5 * s5) / M_PI * 4 + 0.5), "phi 5, theta 5");

  const Corners side = cell(8, 18);  // phi 40..45 at theta 90: x = 0, y rising
  expect_uv(side.c0, 0.5f, static_cast<float>(40.0 / 180 * 4 + 0.5), "phi 40, theta 90");
}

TEST(SkyDome, SeamRepairLiftsCornersThatFellBehindByMoreThanNinetenths) {
  // At the rim by theta 90 the height axis turns negative and u jumps from 3.5 to -4 across the cell.
  const Corners c = cell(17, 17);
  // A lift adds 1 to the u of a corner that trails another by more than 0.9. Before it, c0, c2, c1
  // and c3 are near 2, 3.5, 0.5 and -4. c0 trails one corner and ends at 3, c1 trails two and ends
  // at 2.5, c3 trails three and ends at -1. Lifts are not repeated until the gap closes: c3 stays
  // 4 behind c0.
  expect_uv(c.c0, 3.0f, c.c0.v, "c0 lifted once by c2");
  expect_uv(c.c2, 3.5f, c.c2.v, "c2 untouched");
  expect_uv(c.c1, 2.5f, c.c1.v, "c1 lifted by c0 and c2");
  expect_uv(c.c3, -1.0f, c.c3.v, "c3 lifted by each of the other three");
  // asin gives NaN for an argument rounded just past 1, which would spoil the triangles using that
  // vertex.
  for (size_t i = 0; i < dome().size(); ++i) {
    EXPECT_TRUE(std::isfinite(dome()[i].u) && std::isfinite(dome()[i].v)) << i;
  }
}

// Together the rows fix the axis mappings: clouds take mesh (x, y, z) to (x, z - 100, -y), rain A
// to (-z, y, x) and rain B to (z, y, -x). The two rain half-spheres thus open in opposite
// directions and meet at x = 0.
TEST(SkyDome, PlacementsTurnTheHeightAxis) {
  struct Case {
    std::string name;
    Mat4 model;
    Vec4 mesh, world;
  };
  const Case cases[] = {
      {"cloud zenith above", CLOUD_DOME_MODEL, {0, 0, 150, 1}, {0, 50, 0, 1}},
      {"cloud rim below", CLOUD_DOME_MODEL, {0, 150, 0, 1}, {0, -100, -150, 1}},
      {"cloud x kept", CLOUD_DOME_MODEL, {150, 0, 0, 1}, {150, -100, 0, 1}},
      {"rain A opens to +x", RAIN_DOME_A_MODEL, {0, 0, 150, 1}, {-150, 0, 0, 1}},
      {"rain A x to z", RAIN_DOME_A_MODEL, {150, 20, 0, 1}, {0, 20, 150, 1}},
      {"rain B opens to -x", RAIN_DOME_B_MODEL, {0, 0, 150, 1}, {150, 0, 0, 1}},
      {"rain B x to -z", RAIN_DOME_B_MODEL, {150, 20, 0, 1}, {0, 20, -150, 1}},
  };
  for (const Case& c : cases) {
    const Vec4 got = transform(c.model, c.mesh);
    for (size_t i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(got[i], c.world[i]) << c.name << " [" << i << "]";
  }
}

TEST(DomeLayer, OneBatchOfQuadsThroughC0C2C3C1WithScaledAndShiftedUv) {
  gfx::FrameBuilder frame;
  frame.set_target_size(1024, 768);
  frame.slots[gfx::SLOT_RAIN] = {true, 256, 256};
  draw_dome_layer(frame, dome(), IDENTITY, {gfx::SLOT_RAIN, gfx::BLEND_DST, {1, 1, 1, 0.5f}, IDENTITY, 2, 0.25f});
  ASSERT_EQ(frame.draw_batches.size(), 1u);
  EXPECT_EQ(frame.draw_batches[0].count, 1296u * 6);
  EXPECT_EQ(frame.draw_batches[0].dst, gfx::BLEND_ONE_MINUS_SRC_ALPHA);
  const Corners c = cell(3, 10);
  // The mesh offset also works for the frame's vertices because this batch is the first one
  // pushed; an earlier quad would shift it.
  const size_t q = (3 * SKY_DOME_COLUMNS + 10) * 6;
  // The mesh splits a cell along c1 to c2, the pushed quad along c0 to c3, so the two cannot be
  // compared index by index.
  const SkyVertex* want[] = {&c.c0, &c.c2, &c.c3, &c.c0, &c.c3, &c.c1};
  for (size_t k = 0; k < 6; ++k) {
    EXPECT_FLOAT_EQ(frame.quad_vertices[q + k].uv[0], want[k]->u * 2) << k;
    EXPECT_FLOAT_EQ(frame.quad_vertices[q + k].uv[1], want[k]->v * 2 + 0.25f) << k;
  }
}

// --- The ambience blend and the cloud cycle ----------------------------------------------------

TEST(AmbienceBlend, FirstUseTakesTheTargetsThenEachCallStepsTowardThem) {
  AmbienceBlend b;
  // The first id picks the sky and gradient colours, the second the clouds, the third the tint.
  // Targets are copied here although force is false, because the blend is not yet initialized.
  blend_ambience(b, {309, 317, 999}, false);
  EXPECT_TRUE(b.initialized);
  EXPECT_EQ(b.sky_color, (std::array<float, 3>{1.0f, 1.0f, 0.75f}));          // id 0 from 309
  EXPECT_EQ(b.gradient_color, (std::array<float, 3>{0.8f, 0.05f, 0.05f}));    // id 0 from 309
  EXPECT_EQ(b.cloud_color, (std::array<float, 3>{0.75f, 0.55f, 0.45f}));      // id 1 from 317
  EXPECT_EQ(b.tint_color, (std::array<float, 4>{0.0f, 0.0f, 0.15f, 0.15f}));  // any other id: default

  // A change drifts: 0.0001 per call for the colours, 0.001 for the tint.
  blend_ambience(b, {311, 311, 311}, false);
  // Each component moves in its own direction: this one rises from 0.75 toward 0.9 while component
  // 0 falls from 1.0 toward 0.9.
  EXPECT_NEAR(b.sky_color[2], 0.75f + 0.0001f, 1e-7f);
  EXPECT_NEAR(b.sky_color[0], 1.0f - 0.0001f, 1e-7f);
  EXPECT_NEAR(b.tint_color[0], 0.001f, 1e-7f);
  EXPECT_NEAR(b.tint_color[3], 0.149f, 1e-7f);

  // Within one step the value lands on the target exactly.
  b.cloud_color = {0.75f + 0.00005f, 0.75f, 0.75f - 0.00009f};
  // The distances 0.00005 and 0.00009 are under the 0.0001 step. Taking a full step anyway would
  // make the colour swing around 0.75 without settling.
  blend_ambience(b, {311, 311, 311}, false);
  EXPECT_EQ(b.cloud_color, (std::array<float, 3>{0.75f, 0.75f, 0.75f}));

  // A newer change moves on from wherever the colours are; force copies at once.
  blend_ambience(b, {309, 309, 309}, false);
  // Two calls toward 0.9 had brought this to 0.9998, so one step back toward 1.0 gives 0.9999.
  EXPECT_NEAR(b.sky_color[0], 1.0f - 0.0001f, 1e-6f);
  blend_ambience(b, {317, 317, 317}, true);
  EXPECT_EQ(b.sky_color, (std::array<float, 3>{0.45f, 0.5f, 0.6f}));
}

TEST(AmbienceBlend, PresetRowsByIdWithTheDefaultForTheRest) {
  const AmbiencePreset& fallback = ambience_preset(0);
  // Covers the gaps between the ids with their own rows (309, 311, 317), the neighbours outside
  // them and a negative id, which would catch a lookup that merely offsets the id into a table.
  for (int32_t id : {310, 312, 313, 314, 315, 316, 308, 318, -1}) {
    EXPECT_EQ(ambience_preset(id).sky_color, fallback.sky_color) << id;
    EXPECT_EQ(ambience_preset(id).tint_color, fallback.tint_color) << id;
  }
  EXPECT_EQ(ambience_preset(311).sky_color, (std::array<float, 3>{0.9f, 0.9f, 0.9f}));
  EXPECT_EQ(ambience_preset(309).tint_color, (std::array<float, 4>{1.0f, 0.55f, 0.55f, 0.025f}));
}

// A call moves alphas by 0.0005 and, in the waiting phases, the timer by 0.001. The phase changes
// in the same call that passes the limit. Alphas are not clamped, so 0.9998 becomes 1.0003, while
// a full timer restarts at 0.
TEST(CloudCycle, OneStepPerPhase) {
  struct Case {
    uint32_t phase;
    float a, b, timer;
    uint32_t next;
    float want_a, want_b, want_timer;
  };
  // Phase 0 raises b to a half, 1 takes b to 1 while a falls, 3 waits, 4 raises a to a half, 5
  // takes a to 1 while b falls, and 6 waits before 0 comes round again.
  const Case cases[] = {
      {0, 1, 0.2f, 0, 0, 1, 0.2005f, 0},
      {0, 1, 0.6f, 0, 1, 1, 0.6005f, 0},
      {1, 0.6f, 0.7f, 0, 1, 0.5995f, 0.7005f, 0},
      {1, 0.1f, 0.9998f, 0, 3, 0.0995f, 1.0003f, 0},
      {3, 0, 1, 0.5f, 3, 0, 1, 0.501f},
      {3, 0, 1, 0.9995f, 4, 0, 1, 0},
      {4, 0.1f, 1, 0, 4, 0.1005f, 1, 0},
      {4, 0.4998f, 1, 0, 5, 0.5003f, 1, 0},
      {5, 0.7f, 0.5f, 0, 5, 0.7005f, 0.4995f, 0},
      {5, 0.9998f, 0.1f, 0, 6, 1.0003f, 0.0995f, 0},
      {6, 1, 0, 0.2f, 6, 1, 0, 0.201f},
      {6, 1, 0, 0.9995f, 0, 1, 0, 0},
      {2, 1, 0, 0.9995f, 0, 1, 0, 0},  // unreachable, behaves like 6
      {9, 1, 0, 0.2f, 9, 1, 0, 0.201f},
  };
  for (const Case& c : cases) {
    AmbienceBlend b;
    b.cloud_phase = c.phase;
    b.cloud_alpha = {c.a, c.b};
    b.cloud_timer = c.timer;
    advance_cloud_cycle(b);
    const std::string what = "phase " + std::to_string(c.phase) + " b " + std::to_string(c.b);
    EXPECT_EQ(b.cloud_phase, c.next) << what;
    EXPECT_NEAR(b.cloud_alpha[0], c.want_a, 1e-6f) << what;
    EXPECT_NEAR(b.cloud_alpha[1], c.want_b, 1e-6f) << what;
    EXPECT_NEAR(b.cloud_timer, c.want_timer, 1e-6f) << what;
  }
}

TEST(CloudCycle, AWholeTurnVisitsEveryPhaseInOrder) {
  AmbienceBlend b;
  std::vector<uint32_t> phases = {b.cloud_phase};
  // A turn takes about 5000 steps: roughly 1000 for each phase except 4, which ends almost at once
  // because a already stands near a half. The cap stops the loop if a phase sticks. Seven entries
  // are the six phases and the return to 0.
  for (int step = 0; step < 10000 && phases.size() < 7; ++step) {
    advance_cloud_cycle(b);
    if (b.cloud_phase != phases.back()) {
      phases.push_back(b.cloud_phase);
      if (b.cloud_phase == 3) {  // layer 2 in front, layer 1 half faded
        EXPECT_NEAR(b.cloud_alpha[0], 0.5f, 0.002f);
        EXPECT_NEAR(b.cloud_alpha[1], 1.0f, 0.002f);
      }
    }
  }
  EXPECT_EQ(phases, (std::vector<uint32_t>{0, 1, 3, 4, 5, 6, 0}));
  // Layer 2 never fades below a half once the cycle has run.
  EXPECT_NEAR(b.cloud_alpha[0], 1.0f, 0.002f);
  EXPECT_NEAR(b.cloud_alpha[1], 0.5f, 0.002f);
}

// --- Drawing the sky ---------------------------------------------------------------------------

class SkyTest : public ::testing::Test {
 protected:
  // Weather starts switched off, so a test sets just the flags it needs: fx[0] is clear, fx[2]
  // rain, fx[3] overcast.
  void SetUp() override {
    frame.set_target_size(1024, 768);
    frame.slots[gfx::SLOT_WHITE] = {true, 1, 1};
    for (uint32_t s : {6u, 7u, 8u, 9u, 10u, 11u, 30u, 31u, 37u, 62u}) frame.slots[s] = {true, 64, 64};
    sky.dome = dome();
    settings.fx = {};
  }

  // Runs one frame. Clearing first keeps older quads out of the result; then the blend goes in and
  // comes back stepped, so repeated calls advance fades and scrolling. The frame keeps its batches
  // for closer inspection until the next call.
  std::vector<PushedQuad> draw(bool zoom = false) {
    frame.clear_frame();
    sky.blend = blend;
    blend = draw_sky(frame, settings, sky, IDENTITY, 1, zoom);
    return pushed_quads(frame);
  }

  gfx::FrameBuilder frame;
  Settings settings;
  // The state between frames. draw() copies it over sky.blend, so a test must change this one, not
  // sky.blend.
  AmbienceBlend blend;
  SkyState sky;
};

TEST_F(SkyTest, LayersByWeatherAndDetail) {
  constexpr gfx::BlendCode SRC = gfx::BLEND_SRC, DST = gfx::BLEND_DST;
  struct Case {
    std::string name;
    bool clear, rain, overcast;
    int32_t detail;
    float cube;  // grey level of the sky cube
    size_t gradient, clouds_1, clouds_2, rain_quads;
    gfx::BlendCode mask_src;
  };
  // Clear takes precedence over overcast, and overcast over rain. Detail governs the layers of
  // clear and overcast but leaves rain alone. One dome is 1296 quads, so 2592 is two: the same
  // slot twice for overcast, both placements for rain.
  const Case cases[] = {
      {"clear, detail 2", true, false, false, 2, 0.9f, 5, 1296, 1296, 0, SRC},
      {"clear, detail 1", true, false, false, 1, 0.9f, 0, 1296, 0, 0, SRC},
      {"clear, detail 0", true, false, false, 0, 0.9f, 0, 0, 0, 0, SRC},
      {"clear, detail 3 is 1", true, false, false, 3, 0.9f, 0, 1296, 0, 0, SRC},
      {"clear, detail -2 is 0", true, false, false, -2, 0.9f, 0, 0, 0, 0, SRC},
      {"clear wins over overcast and rain", true, true, true, 2, 0.9f, 5, 1296, 1296, 0, SRC},
      {"overcast, detail 2: slot 30 twice", false, true, true, 2, 0.25f, 0, 2592, 0, 0, SRC},
      {"overcast, detail 1", false, false, true, 1, 0.25f, 0, 1296, 0, 0, SRC},
      {"overcast, detail 0", false, false, true, 0, 0.25f, 0, 0, 0, 0, SRC},
      {"rain, detail 0: both half-spheres", false, true, false, 0, 1, 0, 0, 0, 2592, DST},
      {"rain, detail 2", false, true, false, 2, 1, 0, 0, 0, 2592, DST},
  };
  for (const Case& c : cases) {
    settings.fx[0] = c.clear;
    settings.fx[2] = c.rain;
    settings.fx[3] = c.overcast;
    settings.SKY_DETAIL = c.detail;
    // Looking up a slot that was not drawn creates it with 0, which is what the rows expect for
    // absent layers.
    std::map<uint32_t, size_t> per_slot;
    size_t cube = 0, masks = 0;
    for (const PushedQuad& q : draw()) {
      ++per_slot[q.slot];
      if (q.slot == gfx::SLOT_WHITE && q.src == gfx::BLEND_ONE) {
        ++cube;
        EXPECT_EQ(q.color, (gfx::Color{c.cube, c.cube, c.cube, 1})) << c.name;
      }
      if (q.slot >= gfx::SLOT_MASKS && q.slot < gfx::SLOT_MASKS + 6) {
        ++masks;
        EXPECT_EQ(q.src, c.mask_src) << c.name;
        EXPECT_EQ(q.dst, gfx::BLEND_ONE) << c.name;
      }
    }
    EXPECT_EQ(cube, 6u) << c.name;
    EXPECT_EQ(masks, 6u) << c.name;
    // The floor is not among this slot's quads, so it is added by hand: 4 + 1 = 5. Without a
    // gradient nothing is added and the count must be 0.
    EXPECT_EQ(per_slot[gfx::SLOT_GRADIENT] + (c.gradient ? 1 : 0), c.gradient) << c.name;  // and the floor
    EXPECT_EQ(per_slot[30], c.clouds_1) << c.name;
    EXPECT_EQ(per_slot[31], c.clouds_2) << c.name;
    EXPECT_EQ(per_slot[gfx::SLOT_RAIN], c.rain_quads) << c.name;
  }
}

TEST_F(SkyTest, NothingAtAllWithoutWeatherOrWithDetailMinusOne) {
  // Minus one turns the sky off, unlike -2, which counts as 0. Since the blend stays
  // uninitialized, a sky turned on later starts at its target colours instead of drifting there.
  settings.SKY_DETAIL = -1;
  settings.fx[0] = settings.fx[2] = settings.fx[3] = true;
  EXPECT_TRUE(draw().empty());
  EXPECT_FALSE(blend.initialized);  // not even the blend steps
  settings.SKY_DETAIL = 2;
  settings.fx = {};
  EXPECT_TRUE(draw().empty());
  EXPECT_TRUE(draw(true).empty());
}

TEST_F(SkyTest, ZoomViewMasksWithTheZoomMask) {
  frame.slots[gfx::SLOT_ZOOM_MASK] = {true, 800, 472};
  settings.fx[2] = true;
  // A single zoom mask replaces the six cube masks and must come after the sky layers. In rain it
  // uses BLEND_DST, as the cube masks do.
  const auto quads = draw(true);
  ASSERT_FALSE(quads.empty());
  EXPECT_EQ(quads.back().slot, gfx::SLOT_ZOOM_MASK);
  EXPECT_EQ(quads.back().src, gfx::BLEND_DST);
  for (const PushedQuad& q : quads) EXPECT_FALSE(q.slot >= gfx::SLOT_MASKS && q.slot < gfx::SLOT_MASKS + 6);
}

TEST_F(SkyTest, ClearSkyLayersTintedByTheBlendWithTheAlphasBeforeTheCycleStep) {
  settings.fx[0] = true;
  sky.ambience_ids = {309, 309, 309};
  blend_ambience(blend, sky.ambience_ids, true);
  const auto quads = draw();
  EXPECT_FLOAT_EQ(blend.cloud_alpha[1], 0.0005f);  // stepped for the next frame
  std::map<uint32_t, gfx::Color> color;
  for (const PushedQuad& q : quads) color[q.slot] = q.color;
  EXPECT_EQ(color[30], (gfx::Color{1.0f, 0.7f, 0.55f, 1}));
  // The second cloud layer is darker by 0.06: 0.7 - 0.06 and 0.55 - 0.06. Its quads are pushed
  // even at alpha 0.
  EXPECT_NEAR(color[31][1], 0.64f, 1e-6f);
  EXPECT_NEAR(color[31][2], 0.49f, 1e-6f);
  EXPECT_EQ(color[31][3], 0.0f);
  EXPECT_EQ(color[gfx::SLOT_GRADIENT], (gfx::Color{0.8f, 0.05f, 0.05f, 1}));
}

TEST_F(SkyTest, GradientRisesToAQuarterAndInsetsHalfATexel) {
  settings.fx[0] = true;
  frame.slots[gfx::SLOT_GRADIENT] = {true, 8, 256};
  // More frames than the rise needs, so this also shows that the lift stops at 0.25.
  for (int i = 0; i < 300; ++i) draw();
  EXPECT_FLOAT_EQ(blend.gradient_lift, 0.25f);
  const gfx::DrawBatch* gradient = nullptr;
  for (const gfx::DrawBatch& b : frame.draw_batches) {
    // Keeps the first batch of the slot. The pointer goes into draw_batches, so no draw() may come
    // before its last use.
    if (b.slot == gfx::SLOT_GRADIENT && !gradient) gradient = &b;
  }
  ASSERT_NE(gradient, nullptr);
  const gfx::QuadVertex& top_left = frame.quad_vertices[gradient->first];
  const gfx::QuadVertex& bottom_right = frame.quad_vertices[gradient->first + 2];
  // For 8 by 256 texels the inset is 0.0625 across and about 0.002 down. Without it, filtering at
  // the edge of a repeating texture would mix in the opposite border.
  EXPECT_FLOAT_EQ(top_left.uv[0], 0.5f / 8);
  EXPECT_FLOAT_EQ(top_left.uv[1], 0.25f + 0.5f / 256);
  EXPECT_FLOAT_EQ(bottom_right.uv[0], 1 - 0.5f / 8);
  EXPECT_FLOAT_EQ(bottom_right.uv[1], 1 - 0.5f / 256);
}

TEST_F(SkyTest, ScrollSpeedsAndWholeTurnsDropped) {
  struct Case {
    std::string name;
    bool clear, rain, overcast;
    int32_t cloud_speed;
    float AmbienceBlend::*offset;
    float per_frame;
  };
  // The speed is divided by 10 with the remainder dropped, then multiplied by 0.00005: 29 gives 2
  // and 0.0001, 9 gives 0, 30 gives 3 and 0.00015.
  const Case cases[] = {
      {"clouds at the default speed", true, false, false, 15, &AmbienceBlend::cloud_offset, 0.00005f},
      {"speed 29 counts as 2", true, false, false, 29, &AmbienceBlend::cloud_offset, 0.0001f},
      {"speed 9 stands still", true, false, false, 9, &AmbienceBlend::cloud_offset, 0},
      {"overcast", false, false, true, 30, &AmbienceBlend::overcast_offset, 0.00015f},
      {"rain ignores the cloud speed", false, true, false, 0, &AmbienceBlend::rain_offset, 0.035f},
  };
  for (const Case& c : cases) {
    blend = {};
    settings.fx[0] = c.clear;
    settings.fx[2] = c.rain;
    settings.fx[3] = c.overcast;
    settings.cloud_speed = c.cloud_speed;
    // The first frame scrolls too, so four draws are four steps, 0.14 for rain.
    for (int i = 0; i < 4; ++i) draw();
    EXPECT_NEAR(blend.*c.offset, 4 * c.per_frame, 1e-6f) << c.name;
  }

  // Hours of rain: the offset stays below 1 and the picture where an unbounded offset would put it.
  blend = {};
  settings.fx = {false, false, true};
  double unbounded = 0;
  for (int i = 0; i < 20000; ++i) {
    blend.rain_offset = advance_scroll(blend.rain_offset, RAIN_SCROLL_STEP);
    unbounded += RAIN_SCROLL_STEP;
  }
  EXPECT_GE(blend.rain_offset, 0.0f);
  EXPECT_LT(blend.rain_offset, 1.0f);
  // A repeating texture looks the same one whole turn on, so only the fractions must agree. The
  // tolerance covers the rounding of 20000 float additions.
  EXPECT_NEAR(blend.rain_offset, unbounded - std::floor(unbounded), 0.002);
  const auto quads = draw();
  const float v = frame.quad_vertices[frame.draw_batches[1].first].uv[1];
  EXPECT_LT(std::fabs(v), 8.0f);  // dome v * 2 plus an offset below 1
}

TEST(NodeView, FaceBlendAndTintFollowTheSky) {
  gfx::FrameBuilder frame;
  frame.set_target_size(1024, 768);
  frame.slots[gfx::SLOT_WHITE] = {true, 1, 1};
  for (uint32_t s = 0; s < 12; ++s) frame.slots[s] = {true, 4, 4};
  World world = world_new();
  Settings settings;
  CameraState camera;
  AmbienceBlend blend;
  // One instant serves as now and as the start of both effects, so no time has passed and the
  // machine's speed does not matter.
  FxClock::time_point clock = FxClock::now();
  struct Case {
    std::string name;
    int32_t detail;
    bool clear;
    gfx::BlendCode face_src;
    bool masks;
  };
  // A sky needs both a weather flag and a detail other than -1. With one, the masks are drawn and
  // the faces use BLEND_DST; otherwise the faces use BLEND_ONE and no masks appear.
  const Case cases[] = {
      {"clear sky", 2, true, gfx::BLEND_DST, true},
      {"detail -1", -1, true, gfx::BLEND_ONE, false},
      {"no weather", 2, false, gfx::BLEND_ONE, false},
  };
  for (const Case& c : cases) {
    settings.SKY_DETAIL = c.detail;
    settings.fx[0] = c.clear;
    SceneInputs in;
    in.world = &world;
    in.settings = &settings;
    in.camera = &camera;
    in.fx.now = clock;
    in.fx.lightning_start = in.fx.flicker_start = clock;
    in.sky = {blend, {311, 311, 309}, dome()};
    frame.clear_frame();
    // Carried from case to case: the first one initializes the tint, and the later ones find it in
    // place even when no sky is drawn.
    blend = draw_node_view(frame, in).blend;
    bool masks = false, tinted = false;
    std::vector<gfx::BlendCode> face_src;
    for (const PushedQuad& q : pushed_quads(frame)) {
      const bool mask_slot = q.slot >= gfx::SLOT_MASKS && q.slot < gfx::SLOT_MASKS + 6;
      // The mask slots serve two passes, told apart by destination factor: BLEND_ONE for the sky
      // masks, BLEND_ONE_MINUS_SRC_ALPHA for the tint.
      masks |= mask_slot && q.dst == gfx::BLEND_ONE;
      // The tint pass reads the blend after this frame's step: at once preset 309's faint red.
      tinted |= mask_slot && q.dst == gfx::BLEND_ONE_MINUS_SRC_ALPHA && q.color[3] == 0.025f;
      if (q.slot < 6) face_src.push_back(q.src);
    }
    EXPECT_EQ(masks, c.masks) << c.name;
    EXPECT_TRUE(tinted) << c.name;
    ASSERT_EQ(face_src.size(), 6u) << c.name;
    EXPECT_EQ(face_src[0], c.face_src) << c.name;
  }
}

}  // namespace
}  // namespace quorin::render
