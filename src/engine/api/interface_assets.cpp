// qrInit: the archives and the interface pictures, then the logo.
#include "base/log.h"
#include "engine/api/script_startup.h"
#include "engine/scene/cursor_slots.h"
#include "engine/scene/texture_loading.h"
#include "engine/scene/view_switch.h"
#include "engine/state/engine.h"
#include "render/scene_views.h"
#include "world/world_ops.h"

#include <array>
#include <string_view>
#include <utility>

namespace quorin {
namespace {

constexpr std::string_view ENGINE_ARCHIVE = "quorin.res";
constexpr std::string_view DEFAULT_LOGO = "qr_logo.tga";

constexpr std::string_view DEFAULT_FONT = "font_def.tga";

constexpr std::array<std::pair<uint32_t, std::string_view>, 7> INTERFACE_PICTURES = {{
    {SLOT_HOVER_FIRST, "cursor_def.tga"},
    {SLOT_HOVER_FIRST + 1, "cursor_def.tga"},
    {SLOT_HOVER_FIRST + 2, "cursor_def.tga"},
    {SLOT_HOVER_FIRST + 3, "cursor_def.tga"},
    {SLOT_HOVER_LAST, "cursor_def.tga"},
    {SLOT_POINTER_WAIT, "wait_def.tga"},
    {gfx::SLOT_RAIN, "rain_def.tga"},
}};

constexpr std::array<std::pair<uint32_t, std::string_view>, 3> SKY_PICTURES = {{
    {gfx::SLOT_CLOUDS, "clouds1.tga"},
    {gfx::SLOT_CLOUDS + 1, "clouds2.tga"},
    {gfx::SLOT_GRADIENT, "gradient.tga"},
}};

// A picture in the scene area below the top band, widened the way the game's smaller pictures are.
void draw_scene_picture(gfx::FrameBuilder& frame, uint32_t slot, gfx::BlendCode src, gfx::BlendCode dst,
                        const gfx::Color& color) {
  const gfx::Vec2 size = render::picture_scene_size(frame, slot);
  frame.push_screen_rect(slot, src, dst, color, {0.0f, render::SCENE_TOP, size.x, render::SCENE_TOP + size.y},
                         {0.0f, 0.0f, 1.0f, 1.0f});
}

}  // namespace

void init_assets(Engine& engine) {
  if (engine.engine_flags.initialized) return;
  log::info(log::Target::Engine, "Initializing...");

  if (auto mounted = engine.archive.mount_archive(ENGINE_ARCHIVE); !mounted) {
    log::warn(log::Target::Engine, "{}", mounted.error().full());
  }
  load_texture(engine, gfx::SLOT_LOGO, DEFAULT_LOGO);
  // Kept: the game archive mounted below replaces the engine's, and the journal gives the font back.
  engine.startup_font = load_texture_kept(engine, gfx::SLOT_FONT, DEFAULT_FONT);
  if (engine.startup_font) {
    upload_picture(engine, gfx::SLOT_FONT + 1, *engine.startup_font);
  } else {
    load_texture(engine, gfx::SLOT_FONT + 1, DEFAULT_FONT);
  }
  for (const auto& [slot, name] : INTERFACE_PICTURES) load_texture(engine, slot, name);

  // The zoom that qrTerminate fades through; only its picture's name is set here.
  if (create_object(engine.world, TYPE_ZOOM, BLACK_ZOOM)) (void)set_texture(engine.world, TYPE_ZOOM, "black.jpg");

  if (engine.settings.game_archive) {
    if (auto mounted = engine.archive.mount_archive(engine.settings.RESOURCE); !mounted) {
      log::error(log::Target::Engine, "{}", mounted.error().full());
      engine.engine_flags.quit_requested = true;
    }
  } else {
    engine.archive.unmount();
  }
  // Copied: loading may not hold a reference into the settings.
  const std::string logo = engine.settings.logo_file;
  if (logo != DEFAULT_LOGO) load_texture(engine, gfx::SLOT_LOGO, logo);

  draw_scene_picture(engine.renderer.frame, gfx::SLOT_LOGO, gfx::BLEND_ONE, gfx::BLEND_ONE, {1, 1, 1, 1});
  gfx::present_frame(engine.renderer, true);

  for (const auto& [slot, name] : SKY_PICTURES) load_texture(engine, slot, name);
  engine.engine_flags.initialized = true;
}

}  // namespace quorin
