// The two scene views: the node panorama with its hotspot outlines, and the flat zoom picture with
// its hotspot rectangles; and the placing of flat pictures in the 1024 x 640 scene area.
#pragma once

#include "gfx/frame_builder.h"
#include "options/settings.h"
#include "render/camera_state.h"
#include "render/logical_screen.h"
#include "render/panorama_layers.h"
#include "render/sky_layers.h"
#include "world/world.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace quorin::render {

// A slot's picture size in scene units; an empty slot counts as 1024 x 640.
gfx::Vec2 picture_scene_size(const gfx::FrameBuilder& frame, uint32_t slot);

// The mapping that places a (pw x ph) picture starting at logical (0, 64) under a ZOOM_SCALE or
// VIDEO_SCALE value: the logical screen's own for SCALE_ORIGINAL, else centred in the whole target.
gfx::MappingOverride scaled_picture_mapping(const gfx::FrameBuilder& frame, gfx::Vec2 picture, uint8_t scale);

// The slot's picture over the scene area, under whatever mapping is active.
void draw_picture(gfx::FrameBuilder& frame, uint32_t slot, gfx::BlendCode src, gfx::BlendCode dst,
                  const gfx::Color& color);

// The spot to outline for an id: none when the id is unknown or the spot disabled. The views walk
// the ids with it so that a frame copies nothing.
const Spot* spot_outline_of(uint64_t id, std::span<const Spot> spots);

// Brightness of the hotspot outlines at `wall_seconds` since 1970 (negative: a clock before then).
float hotspot_pulse(double wall_seconds);

struct SceneInputs {
  const World* world = nullptr;
  const Settings* settings = nullptr;
  const CameraState* camera = nullptr;
  float fov = 45;
  bool show_outlines = false;  // show_hotspots, or the hotspot key held with input unlocked
  double wall_seconds = 0;
  FaceEffects fx;
  FadeProgress fade;
  float frame_step = 1;
  SkyState sky;
};

// The fade and the sky blend as a view leaves them.
struct SceneAdvance {
  FadeProgress fade;
  AmbienceBlend blend;
};

[[nodiscard]] SceneAdvance draw_node_view(gfx::FrameBuilder& frame, const SceneInputs& in);
[[nodiscard]] SceneAdvance draw_zoom_view(gfx::FrameBuilder& frame, const SceneInputs& in);

}  // namespace quorin::render
