// Composing whole node-view frames at 1920 x 1080 through the real frame composer, under each
// weather: the sky layers, the six faces with their light passes, the pointer; then the CPU side of
// submission; weather 0 is the same frame without a sky, to measure the sky's share. The "WithText"
// frames add a caption, hotspot outlines and the message-history page. The heaviest sky is rain at
// SKY_DETAIL 2: both half-spheres (1,296 quads each) and the mask layer. Reports the mean time as a share of a 60 Hz
// frame and the heap allocations per frame once warm. The menu frames (main page, options page, and
// the quit prompt over the main page) go through the same composer.
#include "allocation_counter.h"
#include "render/frame_composer.h"
#include "render/menu_screen.h"
#include "render/option_page_rows.h"
#include "render/sky_dome.h"
#include "support/null_frame_backend.h"
#include "ui/caption_layout.h"
#include "ui/text_wrap.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <string>
#include <vector>

namespace quorin::render {
namespace {

enum Weather : int { NONE = 0, CLEAR = 1, OVERCAST = 2, RAIN = 3 };

// The engine state a frame reads, as the running program holds it.
struct Scene {
  gfx::FrameBuilder frame;
  World world = world_new();
  Settings settings;
  CameraState camera;
  FxClock::time_point lightning = FxClock::now(), flicker = lightning;
  std::deque<std::string> history;
  ui::HistoryLayout history_layout;
  ui::CaptionState caption;
  std::vector<SkyVertex> dome = build_sky_dome();
  FrameState st;
  gfx::testing::NullBackend backend;

  explicit Scene(Weather weather) {
    frame.set_target_size(1920, 1080);
    frame.fsr_enabled = true;
    for (uint32_t slot = 0; slot < 12; ++slot) frame.slots[slot] = {true, 1024, 1024};
    for (uint32_t slot : {19u, 24u, 30u, 31u, 37u, gfx::SLOT_WHITE, gfx::SLOT_GRADIENT})
      frame.slots[slot] = {true, 512, 512};
    world.view_state = VIEW_NODE;
    settings.SKY_DETAIL = 2;
    settings.fx = {};
    settings.fx[0] = weather == CLEAR;
    settings.fx[2] = weather == RAIN;
    settings.fx[3] = weather == OVERCAST;

    st.world = &world;
    st.settings = &settings;
    st.camera = &camera;
    st.fov = 45;
    st.fx.now = lightning;
    st.fx.lightning_start = lightning;
    st.fx.flicker_start = flicker;
    st.message_history = &history;
    st.cursor_pos = {900, 500};
    st.sky = {AmbienceBlend{}, {311, 311, 317}, dome};
  }

  // A three-line boxed caption, eight outlined spots over the faces and a full message history
  // whose page is held open.
  void add_text_layers() {
    settings.port.SUBTITLE_BOX = true;
    ui::show_caption(caption,
                     "The lamp gutters as the wind finds the gap under the door, and somewhere below a "
                     "shutter knocks twice, then a third time, slower, as if someone were counting the "
                     "seconds until the rain stops and the ferry can cross the grey water again.",
                     settings.TXT_SPEED, st.fx.now);
    st.caption = &caption;

    world.rooms.push_back(Room{});
    world.current_room = 1;
    world.nodes.push_back(Node{});
    world.rooms[1].cur_node = 1;
    world.spots = {Spot{}};
    for (int32_t k = 0; k < 8; ++k) {
      Spot spot;
      spot.enabled = true;
      spot.face = 1 + k % 4;
      spot.x = 100 + 90 * k;
      spot.y = 300;
      spot.w = 80;
      spot.h = 120;
      world.spots.push_back(spot);
      world.nodes[1].spots.push_back(world.spots.size() - 1);
    }
    settings.show_hotspots = true;

    for (int i = 0; i < 200; ++i) {
      history.push_back("Message " + std::to_string(i) +
                        ": a feedback line long enough to wrap once on the history page, as the longer "
                        "ones do when the player reads back what the game said.");
    }
    settings.port.HISTORY = true;
    st.history_key_held = true;
  }

  // The engine's step before composing: the history page re-wrapped only when it changed.
  void step_history() {
    if (st.history_key_held) st.history_lines = &history_layout.lines(history);
  }

  // Composes a frame and stores back what it moved on, as the engine does.
  void compose() {
    const FrameAdvance advance = compose_frame(frame, st);
    st.fade = advance.fade;
    st.sky.blend = advance.sky_blend;
    if (advance.caption) ui::apply_caption_step(caption, *advance.caption);
  }
};

// On a shared machine the fastest repetition is the one least disturbed by others.
double fastest(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

// Runs warm frames and reports their share of a 60 Hz frame and the heap allocations per frame.
void run_frames(benchmark::State& state, Scene& scene) {
  auto one_frame = [&] {
    scene.frame.clear_frame();
    scene.step_history();
    scene.compose();
    gfx::submit_frame(scene.frame, scene.backend, {});
  };
  // Warm: the lists reach their size and the text is laid out once.
  scene.frame.clear_frame();
  scene.step_history();
  scene.compose();
  const size_t quads = scene.frame.quad_vertices.size() / 6, batches = scene.frame.draw_batches.size();
  gfx::submit_frame(scene.frame, scene.backend, {});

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

void BM_NodeViewFrame(benchmark::State& state) {
  Scene scene(static_cast<Weather>(state.range(0)));
  run_frames(state, scene);
}
BENCHMARK(BM_NodeViewFrame)
    ->ArgName("weather")
    ->Arg(NONE)
    ->Arg(CLEAR)
    ->Arg(OVERCAST)
    ->Arg(RAIN)
    ->Repetitions(5)
    ->ComputeStatistics("min", fastest)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

// The same frames with what is drawn over the scene: caption, hotspot outlines, pointer and the
// message-history page (200 entries).
void BM_NodeViewFrameWithText(benchmark::State& state) {
  Scene scene(static_cast<Weather>(state.range(0)));
  scene.add_text_layers();
  run_frames(state, scene);
}
BENCHMARK(BM_NodeViewFrameWithText)
    ->ArgName("weather")
    ->Arg(NONE)
    ->Arg(RAIN)
    ->Repetitions(5)
    ->ComputeStatistics("min", fastest)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

enum MenuScreen : int { MAIN_PAGE = 0, OPTIONS_PAGE = 1, QUIT_PROMPT = 2 };

void BM_MenuFrame(benchmark::State& state) {
  Scene scene(NONE);
  gfx::FrameBuilder& frame = scene.frame;
  for (uint32_t slot : {gfx::SLOT_LOGO}) frame.slots[slot] = {true, 512, 512};
  frame.slots[SLOT_MENU_PANEL] = {true, 256, 128};
  for (uint32_t slot = SLOT_MENU_CONTINUE; slot <= 44; ++slot) frame.slots[slot] = {true, 128, 112};

  const auto screen = static_cast<MenuScreen>(state.range(0));
  scene.world.view_state = screen == QUIT_PROMPT ? VIEW_PROMPT : VIEW_MENU;
  scene.world.prev_view_state = VIEW_MENU;
  const std::vector<std::string> rows = option_page_rows(MENU_PAGE_OPTIONS, scene.settings);
  const std::vector<std::string> prompt = {"no", "yes", "Quit the game?"};
  FrameState& st = scene.st;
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
  run_frames(state, scene);
}
BENCHMARK(BM_MenuFrame)
    ->ArgName("screen")
    ->Arg(MAIN_PAGE)
    ->Arg(OPTIONS_PAGE)
    ->Arg(QUIT_PROMPT)
    ->Repetitions(5)
    ->ComputeStatistics("min", fastest)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quorin::render
