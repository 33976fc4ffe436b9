// Building a typical node-view frame on the CPU: sky cube, gradient, two cloud layers on the sky dome
// (1,296 cells each), six faces with EASU, hotspot outlines, a caption box with text and the cursor:
// 2,682 quads in 14 batches at 1920 x 1080. Reports the median time as a share of a 60 Hz frame and
// the heap allocations per frame once warm.
#include "gfx/frame_builder.h"
#include "gfx/frame_submit.h"
#include "support/null_frame_backend.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

namespace {
std::atomic<uint64_t> g_allocations{0};
}  // namespace

void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  // malloc may return null for zero bytes, which would be mistaken here for running out of memory,
  // so a zero size asks for one byte.
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
// GCC cannot see that operator new above is the malloc that these free.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace quorin::gfx {
namespace {

// Matrices are column-major: row r of column c is at c * 4 + r. The result is a times b, so b acts
// on a point first. The sums build up in place and need out to start at zero.
Mat4 multiply(const Mat4& a, const Mat4& b) {
  Mat4 out{};
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r)
      for (int k = 0; k < 4; ++k) out[c * 4 + r] += a[k * 4 + r] * b[c * 4 + k];
  return out;
}

Mat4 camera() {
  const float f = 1.0f / std::tan(0.5f * 1.8170733f / 2.0f), aspect = 1920.0f / 640.0f * 0.5f;
  const float n = 0.1f, far = 1000.0f;
  // Depth runs from 0 at the near plane to 1 at the far one, looking down negative z: z = -0.1
  // gives clip z 0, and z = -1000 gives clip z 1000 over w 1000.
  const Mat4 projection = {f / aspect, 0, 0, 0, 0, f, 0, 0, 0, 0, far / (n - far), -1, 0, 0, n * far / (n - far), 0};
  const float yaw = 0.7f, c = std::cos(yaw), s = std::sin(yaw);
  // Only a turn about the y axis, with no translation: the camera stays at the origin, inside the
  // cube and under the dome.
  const Mat4 view = {c, 0, s, 0, 0, 1, 0, 0, -s, 0, c, 0, 0, 0, 0, 1};
  return multiply(projection, view);
}

struct Cell {
  std::array<Vec3, 4> corners;
  std::array<Vec2, 4> uvs;
};

// The sky dome: radius 150, 5-degree cells, zenith up, rim 100 below the camera.
std::vector<Cell> sky_dome() {
  std::vector<Cell> cells;
  constexpr float DEG = 0.017453292f;
  // phi is measured from the zenith and theta around the y axis. At phi 0 the height is 150 - 100
  // = 50; at 90 degrees it is -100, with the full radius of 150.
  auto corner = [](float phi, float theta) {
    return Vec3{150 * std::sin(phi) * std::cos(theta), 150 * std::cos(phi) - 100,
                -150 * std::sin(phi) * std::sin(theta)};
  };
  for (int row = 0; row < 18; ++row) {
    for (int col = 0; col < 72; ++col) {
      // 18 rows span 90 degrees and 72 columns the full circle. In row 0, p0 is 0, so both upper
      // corners meet at the zenith and the cell is really a triangle.
      const float p0 = row * 5 * DEG, p1 = (row + 1) * 5 * DEG, t0 = col * 5 * DEG, t1 = (col + 1) * 5 * DEG;
      cells.push_back({{corner(p0, t0), corner(p1, t0), corner(p1, t1), corner(p0, t1)},
                       {Vec2{col / 72.0f, row / 18.0f}, Vec2{col / 72.0f, (row + 1) / 18.0f},
                        Vec2{(col + 1) / 72.0f, (row + 1) / 18.0f}, Vec2{(col + 1) / 72.0f, row / 18.0f}}});
    }
  }
  return cells;
}

constexpr std::array<Vec2, 4> FULL_UV = {Vec2{0, 0}, Vec2{1, 0}, Vec2{1, 1}, Vec2{0, 1}};

// Quads are pushed from back to front, since later ones blend over earlier ones. Neighbours that
// share a slot and blend factors form the batches: one for the cube, one for the gradient, two for
// the clouds, six for the faces, and one each for outlines, box, text and cursor, 14 in all.
// Reordering the pushes can change that count.
void build_node_frame(FrameBuilder& frame, const Mat4& m, const std::vector<Cell>& dome) {
  const Color white{1, 1, 1, 1};
  // The four upright sides come first and the two horizontal ones last; the gradient loop below
  // relies on this to cover the sides alone.
  const std::array<std::array<Vec3, 4>, 6> cube = {{
      {Vec3{-1, 1, 1}, Vec3{1, 1, 1}, Vec3{1, -1, 1}, Vec3{-1, -1, 1}},
      {Vec3{1, 1, -1}, Vec3{-1, 1, -1}, Vec3{-1, -1, -1}, Vec3{1, -1, -1}},
      {Vec3{1, 1, 1}, Vec3{1, 1, -1}, Vec3{1, -1, -1}, Vec3{1, -1, 1}},
      {Vec3{-1, 1, -1}, Vec3{-1, 1, 1}, Vec3{-1, -1, 1}, Vec3{-1, -1, -1}},
      {Vec3{-1, 1, -1}, Vec3{1, 1, -1}, Vec3{1, 1, 1}, Vec3{-1, 1, 1}},
      {Vec3{-1, -1, 1}, Vec3{1, -1, 1}, Vec3{1, -1, -1}, Vec3{-1, -1, -1}},
  }};
  for (const auto& face : cube)
    frame.push_scene_quad(SLOT_WHITE, BLEND_ONE, BLEND_ZERO, {0.4f, 0.5f, 0.7f, 1}, m, face, FULL_UV);
  for (int i = 0; i < 4; ++i)
    frame.push_scene_quad(SLOT_GRADIENT, BLEND_SRC_ALPHA, BLEND_ONE_MINUS_SRC_ALPHA, white, m, cube[i], FULL_UV);
  // The two layers give 2592 of the frame's 2682 quads, so their cost dominates the measurement.
  for (uint32_t layer : {30u, 31u}) {
    for (const Cell& cell : dome) {
      frame.push_scene_quad(layer, BLEND_SRC_ALPHA, BLEND_ONE_MINUS_SRC_ALPHA, {0.9f, 0.9f, 0.9f, 0.6f}, m,
                            cell.corners, cell.uvs);
    }
  }
  // The blend depends on what the target already holds, so the sky has to be pushed before the
  // faces. Each face has its own slot and cannot join its neighbour's batch.
  for (uint32_t face = 0; face < 6; ++face)
    frame.push_scene_quad(face, BLEND_DST, BLEND_ZERO, white, m, cube[face], FULL_UV);
  for (int i = 0; i < 12; ++i) {
    const float x = 100.0f + 60.0f * i;
    frame.push_screen_rect(SLOT_WHITE, BLEND_SRC_ALPHA, BLEND_ONE_MINUS_SRC_ALPHA, {1, 1, 0, 0.5f},
                           {x, 200, x + 40, 202}, {0, 0, 1, 1});
  }
  frame.push_screen_rect(SLOT_WHITE, BLEND_SRC_ALPHA, BLEND_ZERO, {0, 0, 0, 0.5f}, {0, 700, 1024, 768}, {0, 0, 1, 1});
  // Steps of 15 with glyphs 14 wide put the last one at 925 to 939, inside the caption box.
  for (int i = 0; i < 60; ++i) {
    const float x = 40.0f + 15.0f * (i % 60);
    frame.push_screen_rect(SLOT_FONT, BLEND_SRC_ALPHA, BLEND_ONE_MINUS_SRC_ALPHA, white, {x, 720, x + 14, 740},
                           {0.1f, 0.2f, 0.15f, 0.3f});
  }
  frame.push_quad_points(19, BLEND_SRC_ALPHA, BLEND_ONE_MINUS_SRC_ALPHA, white,
                         {Vec2{900, 500}, Vec2{932, 500}, Vec2{932, 532}, Vec2{900, 532}}, FULL_UV);
}

void BM_NodeViewFrame(benchmark::State& state) {
  FrameBuilder frame;
  frame.set_target_size(1920, 1080);
  frame.fsr_enabled = true;
  for (uint32_t slot : {0u, 1u, 2u, 3u, 4u, 5u, 19u, 24u, 30u, 31u, SLOT_WHITE, SLOT_GRADIENT})
    frame.slots[slot] = {true, 1024, 1024};
  testing::NullBackend backend;
  const Mat4 m = camera();
  const std::vector<Cell> dome = sky_dome();

  // Warm: the lists reach their size once.
  build_node_frame(frame, m, dome);
  // Read while the lists still hold the warm-up frame. A quad is six vertices, so 16092 vertices
  // make 2682 quads.
  const size_t quads = frame.quad_vertices.size() / 6, batches = frame.draw_batches.size();
  submit_frame(frame, backend, {});

  // Snapshot taken after the warm-up frame, so that the first growth of the lists is not charged
  // to the timed frames.
  const uint64_t before = g_allocations.load();
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    build_node_frame(frame, m, dome);
    submit_frame(frame, backend, {});
  }
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  const uint64_t allocations = g_allocations.load() - before;
  state.counters["quads"] = double(quads);
  state.counters["batches"] = double(batches);
  state.counters["allocs_per_frame"] = double(allocations) / double(state.iterations());
  // kAvgIterations divides by the iterations, leaving seconds per frame times 60 times 100. For
  // example, 1000 frames in 0.5 s give 3000 / 1000 = 3 percent.
  state.counters["percent_of_60Hz_frame"] =
      benchmark::Counter(elapsed.count() * 60.0 * 100.0, benchmark::Counter::kAvgIterations);
}
// Only aggregates over the nine repetitions are printed, the median among them, which one
// disturbed repetition hardly moves.
BENCHMARK(BM_NodeViewFrame)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quorin::gfx
