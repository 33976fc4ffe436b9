// Drawing the interface screens on the CPU at 1920 x 1080: the main menu with a background and a
// hovered button, the options page with its nine rows and a hovered row, the load page with eleven
// slot rows, and an inventory of 63 items. Reports the time per frame as a share of a 60 Hz frame and
// the heap allocations per frame once warm: the row texts are built before, never per frame.
#include "options/settings.h"
#include "render/inventory_screen.h"
#include "render/menu_screen.h"
#include "render/option_page_rows.h"

#include <benchmark/benchmark.h>

#include "allocation_counter.h"

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace quorin::render {
namespace {

gfx::FrameBuilder screen_frame() {
  gfx::FrameBuilder frame;
  frame.set_target_size(1920, 1080);
  frame.slots[gfx::SLOT_FONT] = {true, 256, 256};
  frame.slots[gfx::SLOT_LOGO] = {true, 1024, 640};
  frame.slots[gfx::SLOT_CAPTURE] = {true, 1920, 1080};
  frame.slots[SLOT_MENU_PANEL] = {true, 512, 256};
  for (uint32_t s = SLOT_MENU_CONTINUE; s <= 44; ++s) frame.slots[s] = {true, 128, 32};
  for (uint32_t s = gfx::SLOT_ITEM_BASE; s < gfx::TEXTURE_SLOT_COUNT; ++s) frame.slots[s] = {true, 64, 64};
  return frame;
}

// Warms the frame's lists with one frame, then measures.
void measure(benchmark::State& state, const std::function<void(gfx::FrameBuilder&)>& draw) {
  gfx::FrameBuilder frame = screen_frame();
  draw(frame);
  const size_t quads = frame.quad_vertices.size() / 6, batches = frame.draw_batches.size();
  frame.clear_frame();

  const uint64_t before = allocation_count();
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    draw(frame);
    benchmark::DoNotOptimize(frame.quad_vertices.data());
    frame.clear_frame();
  }
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  const uint64_t allocations = allocation_count() - before;
  state.counters["quads"] = double(quads);
  state.counters["batches"] = double(batches);
  state.counters["allocs_per_frame"] = double(allocations) / double(state.iterations());
  state.counters["percent_of_60Hz_frame"] =
      benchmark::Counter(elapsed.count() * 60.0 * 100.0, benchmark::Counter::kAvgIterations);
}

void BM_MainMenu(benchmark::State& state) {
  FadeProgress fade;
  MenuView view;
  view.game_running = true;
  view.has_menu_picture = true;
  view.hovered_item = 2;
  measure(state, [&](gfx::FrameBuilder& frame) { fade = draw_menu(frame, view, fade, 1, 25); });
}
BENCHMARK(BM_MainMenu)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

void BM_OptionsPage(benchmark::State& state) {
  FadeProgress fade;
  const std::vector<std::string> rows = option_page_rows(MENU_PAGE_OPTIONS, Settings{});
  MenuView view;
  view.page = MENU_PAGE_OPTIONS;
  view.rows = rows;
  view.hovered_item = MENU_FIRST_ROW_ITEM + 4;
  view.has_menu_picture = true;
  measure(state, [&](gfx::FrameBuilder& frame) { fade = draw_menu(frame, view, fade, 1, 25); });
}
BENCHMARK(BM_OptionsPage)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

void BM_LoadPage(benchmark::State& state) {
  FadeProgress fade;
  std::vector<std::string> lines(11);
  for (size_t r = 0; r < lines.size(); ++r) lines[r] = "slot " + std::to_string(r) + "   17 Dec 2026 07:30  the cellar";
  MenuView view;
  view.page = MENU_PAGE_LOAD;
  view.rows = lines;
  view.slot_has_save.fill(true);
  view.hovered_item = MENU_FIRST_ROW_ITEM + 3;
  measure(state, [&](gfx::FrameBuilder& frame) { fade = draw_menu(frame, view, fade, 1, 25); });
}
BENCHMARK(BM_LoadPage)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

void BM_Inventory(benchmark::State& state) {
  FadeProgress fade{0.5f, false};
  std::vector<uint64_t> items{0};
  for (uint64_t id = 1; id <= 63; ++id) items.push_back(id);
  measure(state, [&](gfx::FrameBuilder& frame) { fade = draw_inventory(frame, {items, 7}, fade, 1, 25); });
}
BENCHMARK(BM_Inventory)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quorin::render
