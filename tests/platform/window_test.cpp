// A real window on an X server of the test's own (on the environment's display where Xvfb is
// missing). Skips when there is no display.
#include "platform/display_mode.h"
#include "platform/platform.h"

#include "support/log_capture.h"

#include "private_display.h"
#include "x11_close.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string_view>

namespace quorin {
namespace {

constexpr char TITLE[] = "Morvaneth: Duskward";

size_t count_kind(const std::vector<InputRecord>& records, uint8_t kind) {
  return static_cast<size_t>(
      std::count_if(records.begin(), records.end(), [&](const auto& r) { return r.kind == kind; }));
}

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    display_ = testing::PrivateDisplay::start();
    auto video = SdlSubsystem::start(SDL_INIT_VIDEO);
    if (!video) GTEST_SKIP() << "no video device: " << video.error().message();
    video_ = std::move(video).value();
    // Without a display SDL falls back to drivers that have no pointer, grab or monitor modes.
    const std::string_view driver = SDL_GetCurrentVideoDriver();
    if (driver == "offscreen" || driver == "dummy") GTEST_SKIP() << "no display (SDL video driver " << driver << ")";
  }

  Platform& open(uint32_t w = 800, uint32_t h = 600) {
    auto started = start_platform(TITLE, w, h, false, std::nullopt);
    EXPECT_TRUE(started.ok()) << started.error().full();
    if (!started.ok()) throw std::runtime_error("no window");
    platform_.emplace(std::move(started).value());
    return *platform_;
  }

  // Pumps for up to `ms` milliseconds until `done` holds for everything gathered so far, then a few
  // more pumps so that any duplicate would show up too.
  std::vector<InputRecord> pump_until(const std::function<bool(const std::vector<InputRecord>&)>& done, int ms = 2000) {
    std::vector<InputRecord> all;
    for (int waited = 0; waited < ms && !done(all); waited += 10) {
      auto batch = pump_platform_events(*platform_);
      all.insert(all.end(), batch.begin(), batch.end());
      SDL_Delay(10);
    }
    for (int i = 0; i < 5; ++i) {
      SDL_Delay(10);
      auto batch = pump_platform_events(*platform_);
      all.insert(all.end(), batch.begin(), batch.end());
    }
    return all;
  }

  Uint32 fullscreen_flags() const {
    return SDL_GetWindowFlags(window_handle(*platform_)) & SDL_WINDOW_FULLSCREEN_DESKTOP;
  }

  // Declared first, so that the window and SDL's connection go before the server.
  std::optional<testing::PrivateDisplay> display_;
  SdlSubsystem video_;
  std::optional<Platform> platform_;
};

TEST_F(WindowTest, StartsReadyForTheEngine) {
  Platform& p = open(800, 600);
  SDL_Window* window = window_handle(p);
  ASSERT_NE(window, nullptr);
  EXPECT_STREQ(SDL_GetWindowTitle(window), TITLE);
  EXPECT_EQ(window_inner_size(p), (ScreenSize{800, 600}));
  EXPECT_EQ(p.pointer_pos, (PointerPos{400.0f, 300.0f}));
  EXPECT_FALSE(p.grabbed);
  EXPECT_TRUE(p.queue.empty());
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
  int min_w = 0;
  int min_h = 0;
  SDL_GetWindowMinimumSize(window, &min_w, &min_h);
  EXPECT_EQ(min_w, 320);
  EXPECT_EQ(min_h, 240);
  EXPECT_TRUE(SDL_GetWindowFlags(window) & SDL_WINDOW_OPENGL);
  int major = 0;
  int minor = 0;
  int profile = 0;
  SDL_GL_GetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, &major);
  SDL_GL_GetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, &minor);
  SDL_GL_GetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, &profile);
  EXPECT_EQ(major * 10 + minor, 33);
  EXPECT_EQ(profile, SDL_GL_CONTEXT_PROFILE_CORE);

  // The window's own start-up size events were dropped with the start-up queue.
  const auto records = pump_until([](const auto&) { return false; }, 100);
  EXPECT_EQ(count_kind(records, INPUT_RESIZE), 0u);
  EXPECT_EQ(count_kind(records, INPUT_QUIT), 0u);
}

TEST_F(WindowTest, PointerWarpRoundsToNearestPixel) {
  Platform& p = open();
  set_cursor_position(p, 99.5f, 10.4f);
  pump_until([](const auto& all) {
    return std::any_of(all.begin(), all.end(), [](auto& r) { return r.kind == INPUT_CURSOR; });
  });
  int gx = 0;
  int gy = 0;
  int wx = 0;
  int wy = 0;
  SDL_GetGlobalMouseState(&gx, &gy);
  SDL_GetWindowPosition(window_handle(p), &wx, &wy);
  EXPECT_EQ(gx - wx, 100);
  EXPECT_EQ(gy - wy, 10);
  EXPECT_EQ(p.pointer_pos, (PointerPos{100.0f, 10.0f}));
}

TEST_F(WindowTest, CloseButtonGivesExactlyOneQuit) {
  Platform& p = open();
  if (!testing::send_wm_close(window_handle(p))) GTEST_SKIP() << "not an X11 window";
  const auto records = pump_until([](const auto& all) { return count_kind(all, INPUT_QUIT) > 0; });
  EXPECT_EQ(count_kind(records, INPUT_QUIT), 1u);
}

TEST_F(WindowTest, ResizeGivesOneRecordPerChangeInPixels) {
  Platform& p = open();
  for (const ScreenSize& size : {ScreenSize{640, 480}, ScreenSize{1024, 700}}) {
    request_inner_size(p, size);
    const auto records = pump_until([](const auto& all) { return count_kind(all, INPUT_RESIZE) > 0; });
    ASSERT_EQ(count_kind(records, INPUT_RESIZE), 1u);
    const InputRecord& r =
        *std::find_if(records.begin(), records.end(), [](auto& r) { return r.kind == INPUT_RESIZE; });
    EXPECT_EQ(r.a_u32(), size.first);
    EXPECT_EQ(r.b_u32(), size.second);
  }
}

TEST_F(WindowTest, GrabIsRequestedOnlyOnChange) {
  Platform& p = open();
  set_cursor_grab(p, true);
  ASSERT_TRUE(p.grabbed);
  EXPECT_TRUE(SDL_GetRelativeMouseMode());
  // The second call must not ask the system again: a lock released behind its back stays released.
  SDL_SetRelativeMouseMode(SDL_FALSE);
  set_cursor_grab(p, true);
  EXPECT_FALSE(SDL_GetRelativeMouseMode());
  EXPECT_TRUE(p.grabbed);

  set_cursor_grab(p, false);
  EXPECT_FALSE(p.grabbed);
  set_cursor_grab(p, true);
  EXPECT_TRUE(SDL_GetRelativeMouseMode());
  set_cursor_grab(p, false);
  EXPECT_FALSE(SDL_GetRelativeMouseMode());
  EXPECT_FALSE(SDL_GetWindowMouseGrab(window_handle(p)));
}

TEST_F(WindowTest, DisplayModes) {
  Platform& p = open();
  const auto settle = [&](ScreenSize want) {
    for (int i = 0; i < 100 && window_inner_size(p) != want; ++i) {
      SDL_Delay(10);
      (void)pump_platform_events(p);
    }
    return window_inner_size(p);
  };

  apply_display_mode(p, 0, 0, 0);
  EXPECT_EQ(settle({1280, 720}), (ScreenSize{1280, 720}));
  EXPECT_EQ(fullscreen_flags(), 0u);
  apply_display_mode(p, 0, 1600, 900);
  EXPECT_EQ(settle({1600, 900}), (ScreenSize{1600, 900}));

  apply_display_mode(p, 1, 1600, 900);
  EXPECT_EQ(fullscreen_flags(), SDL_WINDOW_FULLSCREEN_DESKTOP);
  apply_display_mode(p, 0, 800, 600);
  EXPECT_EQ(fullscreen_flags(), 0u);

  // The monitor always offers its own size, so 0 x 0 finds an exclusive mode.
  apply_display_mode(p, 2, 0, 0);
  EXPECT_EQ(fullscreen_flags(), SDL_WINDOW_FULLSCREEN);
  apply_display_mode(p, 2, 1234, 567);
  EXPECT_EQ(fullscreen_flags(), SDL_WINDOW_FULLSCREEN_DESKTOP);

  set_fullscreen_borderless(p, false);
  EXPECT_EQ(fullscreen_flags(), 0u);
  set_fullscreen_borderless(p, true);
  EXPECT_EQ(fullscreen_flags(), SDL_WINDOW_FULLSCREEN_DESKTOP);
}

TEST_F(WindowTest, ResolutionsOfTheWindowsMonitor) {
  Platform& p = open();
  SDL_DisplayMode desktop{};
  ASSERT_EQ(SDL_GetDesktopDisplayMode(SDL_GetWindowDisplayIndex(window_handle(p)), &desktop), 0);
  const auto sizes = list_resolutions(p);
  for (const auto& [w, h] : sizes) {
    EXPECT_GE(w, 640u);
    EXPECT_GE(h, 480u);
  }
  if (desktop.w >= 640 && desktop.h >= 480) {
    EXPECT_NE(std::find(sizes.begin(), sizes.end(), ScreenSize(desktop.w, desktop.h)), sizes.end());
  }

  // The options page steps RESOLUTION through the desktop entry and these sizes.
  ASSERT_FALSE(sizes.empty());
  PortOptions po;
  ResolutionCache cache;
  cycle_port_option(p, cache, po, static_cast<int>(OptionItem::RESOLUTION), +1);
  EXPECT_EQ(po.RESOLUTION, sizes.front());
  EXPECT_EQ(cache, sizes);
  cycle_port_option(p, cache, po, static_cast<int>(OptionItem::RESOLUTION), -1);
  EXPECT_EQ(po.RESOLUTION, ScreenSize(0, 0));
  cycle_port_option(p, cache, po, static_cast<int>(OptionItem::VOLUME), +1);
  EXPECT_EQ(po.VOLUME, 0);
}

TEST_F(WindowTest, WindowThatCannotBeCreatedFailsStartUp) {
  testing::LogCapture log;
  // SDL refuses windows this large on every backend.
  auto started = start_platform(TITLE, 40000, 40000, false, std::nullopt);
  ASSERT_FALSE(started.ok());
  EXPECT_EQ(started.error().full(), "window was not created");
  EXPECT_TRUE(log.contains_fragment("ERROR quorin::platform cannot create window: "))
      << ::testing::PrintToString(log.lines());

  // The handler itself queues the quit that ends the run.
  Platform p;
  p.attributes.title = TITLE;
  p.attributes.inner_size = {40000, 40000};
  on_resumed(p);
  EXPECT_EQ(window_handle(p), nullptr);
  EXPECT_EQ(p.queue, std::vector<InputRecord>{InputRecord::make(INPUT_QUIT)});
}

}  // namespace
}  // namespace quorin
