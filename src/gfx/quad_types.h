// The records shared by the frame builder and the GPU back ends: vertices, draw batches, blend codes
// and the texture-slot map.
#pragma once

#include "options/port_options.h"

#include <array>
#include <compare>
#include <cstdint>

namespace quorin::gfx {

inline constexpr uint32_t TEXTURE_SLOT_COUNT = 128;
inline constexpr uint32_t SLOT_FACES = 0;  // 0..5
inline constexpr uint32_t SLOT_MASKS = 6;  // 6..11
inline constexpr uint32_t SLOT_FONT = 24;
inline constexpr uint32_t SLOT_VIDEO = 26;
inline constexpr uint32_t SLOT_ZOOM = 27;
inline constexpr uint32_t SLOT_OVERLAY = 28;
inline constexpr uint32_t SLOT_LOGO = 29;
inline constexpr uint32_t SLOT_CLOUDS = 30;  // 30, 31
inline constexpr uint32_t SLOT_WHITE = 32;
inline constexpr uint32_t SLOT_CAPTURE = 34;
inline constexpr uint32_t SLOT_RAIN = 37;
inline constexpr uint32_t SLOT_ZOOM_MASK = 56;
inline constexpr uint32_t SLOT_GRADIENT = 62;
inline constexpr uint32_t SLOT_ITEM_BASE = 64;

// Sky layers scroll their texture coordinates past 1, so only they wrap.
constexpr bool slot_repeats(uint32_t slot) { return slot == 30 || slot == 31 || slot == SLOT_RAIN; }

// Pictures that are magnified to fill the scene: faces, cutscene frame, zoom, overlay, logo.
constexpr bool slot_takes_easu(uint32_t slot) { return slot <= 5 || (slot >= 26 && slot <= 29); }

using BlendCode = uint8_t;
inline constexpr BlendCode BLEND_ZERO = 0;
inline constexpr BlendCode BLEND_ONE = 1;
inline constexpr BlendCode BLEND_SRC = 2;
inline constexpr BlendCode BLEND_SRC_ALPHA = 3;
inline constexpr BlendCode BLEND_ONE_MINUS_SRC_ALPHA = 4;
inline constexpr BlendCode BLEND_DST = 5;
inline constexpr BlendCode BLEND_CODE_COUNT = 6;

using quorin::DisplayView;

using Color = std::array<float, 4>;

struct Vec2 {
  float x = 0;
  float y = 0;
  bool operator==(const Vec2&) const = default;
};

struct Vec3 {
  float x = 0;
  float y = 0;
  float z = 0;
};

// Four columns of four.
using Mat4 = std::array<float, 16>;

struct QuadVertex {
  std::array<float, 4> pos;
  std::array<float, 2> uv;
  Color color;
};
static_assert(sizeof(QuadVertex) == 40, "the vertex layout is shared with the shader");

// x, y, width, height in target pixels, y downward.
struct Viewport {
  float x = 0;
  float y = 0;
  float w = 0;
  float h = 0;
};

struct PipelineKey {
  BlendCode src = BLEND_ONE;
  BlendCode dst = BLEND_ZERO;
  bool easu = false;
  auto operator<=>(const PipelineKey&) const = default;
};

struct DrawBatch {
  Viewport viewport;
  uint32_t slot = SLOT_WHITE;
  uint32_t first = 0;
  uint32_t count = 0;  // a multiple of 6
  BlendCode src = BLEND_ONE;
  BlendCode dst = BLEND_ZERO;
  bool easu = false;

  PipelineKey key() const { return {src, dst, easu}; }
};

// What the frame builder knows of a slot: whether it holds a picture, and the picture's own size.
struct SlotInfo {
  bool filled = false;
  uint32_t width = 0;
  uint32_t height = 0;
};

// Replaces the logical-screen mapping per axis while zoom pictures and cutscene frames are drawn.
struct MappingOverride {
  float scale_x = 1;
  float scale_y = 1;
  float offset_x = 0;
  float offset_y = 0;
};

}  // namespace quorin::gfx
