// The logical screen everything is placed in: gfx::LOGICAL_WIDTH x LOGICAL_HEIGHT units, the scene
// area SCENE_HEIGHT high below a SCENE_TOP band. Pictures narrower than the scene come from the
// 800-pixel picture grid and are widened to fill it.
#pragma once

#include "gfx/frame_builder.h"
#include "gfx/quad_types.h"

namespace quorin::render {

inline constexpr float SCENE_TOP = 64.0f;
inline constexpr float SCENE_HEIGHT = 640.0f;
inline constexpr float PICTURE_SCALE_X = 1.28125f;
inline constexpr float PICTURE_SCALE_Y = 1.3564453125f;
// Zoom spot rectangles are stored in the 800-pixel picture grid.
inline constexpr float ZOOM_SPOT_SCALE = 1.28f;

// A picture's size in scene units: a narrow one widened, any other as it is.
constexpr gfx::Vec2 picture_scene_size(float width, float height) {
  if (width >= gfx::LOGICAL_WIDTH) return {width, height};
  return {width * PICTURE_SCALE_X, height * PICTURE_SCALE_Y};
}

}  // namespace quorin::render
