// Composing whole node-view frames at 1920 x 1080 through the real frame composer, under each
// weather: the sky layers, the six faces with their light passes, the pointer; then the CPU side of
// submission; weather 0 is the same frame without a sky, to measure the sky's share. The heaviest sky is rain at
// SKY_DETAIL 2: both half-spheres (1,296 quads each) and the mask layer. Reports the mean time as a share of a 60 Hz
// frame and the heap allocations per frame once warm. The menu frames (main page, options page, and
// the quit prompt over the main page) go through the same composer.
#include "allocation_counter.h"
#include "null_frame_backend.h"
#include "render/frame_composer.h"
#include "render/menu_screen.h"
#include "render/option_page_rows.h"
#include "render/sky_dome.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <deque>
#include <string>
#include <vector>

namespace quorin::render {
namespace {

// Composes and submits frames of one state; the first, unmeasured, lets the lists reach their size.
void measure_frames(benchmark::State& state, gfx::FrameBuilder& frame, const FrameState& st) {
  gfx::NullBackend backend;
  auto one_frame = [&] {
    frame.clear_frame();
    compose_frame(frame, st);
    gfx::submit_frame(frame, backend, {});
  };
  frame.clear_frame();
  compose_frame(frame, st);
  const size_t quads = frame.quad_vertices.size() / 6, batches = frame.draw_batches.size();
  gfx::submit_frame(frame, backend, {});

  const size_t before = allocation_count();
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) one_frame();
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  state.counters["quads"] = double(quads);
  state.counters["batches"] = double(batches);
  state.counters["allocs_per_frame"] = double(allocation_count() - before) / double(state.iterations());
  state.counters["percent_of_60Hz_frame"] =
      benchmark::Counter(elapsed.count() * 60.0 * 100.0, benchmark::Counter::kAvgIterations);
}

enum Weather : int { NONE = 0, CLEAR = 1, OVERCAST = 2, RAIN = 3 };

void BM_NodeViewFrame(benchmark::State& state) {
  gfx::FrameBuilder frame;
  frame.set_target_size(1920, 1080);
  frame.fsr_enabled = true;
  for (uint32_t slot = 0; slot < 12; ++slot) frame.slots[slot] = {true, 1024, 1024};
  for (uint32_t slot : {19u, 24u, 30u, 31u, 37u, gfx::SLOT_WHITE, gfx::SLOT_GRADIENT})
    frame.slots[slot] = {true, 512, 512};

  World world = world_new();
  world.view_state = VIEW_NODE;
  Settings settings;
  settings.SKY_DETAIL = 2;
  settings.fx = {};
  const auto weather = static_cast<Weather>(state.range(0));
  settings.fx[0] = weather == CLEAR;
  settings.fx[2] = weather == RAIN;
  settings.fx[3] = weather == OVERCAST;
  CameraState camera;
  float fade_alpha = 0;
  bool fade_active = false;
  FxClock::time_point lightning = FxClock::now(), flicker = lightning;
  std::deque<std::string> history;
  AmbienceBlend blend;
  const std::vector<SkyVertex> dome = build_sky_dome();

  FrameState st;
  st.world = &world;
  st.settings = &settings;
  st.camera = &camera;
  st.fov = 45;
  st.fade = {&fade_alpha, &fade_active};
  st.fx.now = lightning;
  st.fx.lightning_start = &lightning;
  st.fx.flicker_start = &flicker;
  st.message_history = &history;
  st.cursor_pos = {900, 500};
  st.sky = {&blend, {311, 311, 317}, dome};
  measure_frames(state, frame, st);
}
BENCHMARK(BM_NodeViewFrame)
    ->ArgName("weather")
    ->Arg(NONE)
    ->Arg(CLEAR)
    ->Arg(OVERCAST)
    ->Arg(RAIN)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

enum MenuScreen : int { MAIN_PAGE = 0, OPTIONS_PAGE = 1, QUIT_PROMPT = 2 };

void BM_MenuFrame(benchmark::State& state) {
  gfx::FrameBuilder frame;
  frame.set_target_size(1920, 1080);
  frame.fsr_enabled = true;
  for (uint32_t slot : {19u, 24u, gfx::SLOT_LOGO}) frame.slots[slot] = {true, 512, 512};
  frame.slots[SLOT_MENU_PANEL] = {true, 256, 128};
  for (uint32_t slot = SLOT_MENU_CONTINUE; slot <= 44; ++slot) frame.slots[slot] = {true, 128, 112};

  const auto screen = static_cast<MenuScreen>(state.range(0));
  World world = world_new();
  world.view_state = screen == QUIT_PROMPT ? VIEW_PROMPT : VIEW_MENU;
  world.prev_view_state = VIEW_MENU;
  Settings settings;
  CameraState camera;
  float fade_alpha = 0;
  bool fade_active = false;
  std::deque<std::string> history;
  const std::vector<std::string> rows = option_page_rows(MENU_PAGE_OPTIONS, settings);
  const std::vector<std::string> prompt = {"no", "yes", "Quit the game?"};

  FrameState st;
  st.world = &world;
  st.settings = &settings;
  st.camera = &camera;
  st.fade = {&fade_alpha, &fade_active};
  st.message_history = &history;
  st.cursor_pos = {900, 500};
  st.cursor_code = 18;
  st.menu.game_running = true;
  st.menu.has_menu_picture = true;
  st.menu.page = screen == OPTIONS_PAGE ? MENU_PAGE_OPTIONS : MENU_PAGE_MAIN;
  st.menu.hovered_item = screen == OPTIONS_PAGE ? 11u : 5u;
  if (screen == OPTIONS_PAGE) st.menu.rows = rows;
  if (screen == QUIT_PROMPT) {
    st.prompt_lines = prompt;
    st.prompt_highlight = 1;
  }
  measure_frames(state, frame, st);
}
BENCHMARK(BM_MenuFrame)
    ->ArgName("screen")
    ->Arg(MAIN_PAGE)
    ->Arg(OPTIONS_PAGE)
    ->Arg(QUIT_PROMPT)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quorin::render
