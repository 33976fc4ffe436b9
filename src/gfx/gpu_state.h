// The renderer's state and its operations: set-up, texture slots, presentation, resize, read-back.
//
// Composition code pushes quads into `frame` (gfx/frame_builder.h); present_frame draws them into
// the window-sized frame target, optionally keeps a copy in SLOT_CAPTURE and shows the frame through
// the blit pass (sharpening with FILTER = FSR, brightness boost). Main thread only.
#pragma once

#include "base/error.h"
#include "gfx/frame_builder.h"
#include "gfx/frame_submit.h"

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace quorin::gfx {

struct GpuState {
  // Slots, vertex and batch lists, target size, ui_scale / ui_offset, view_mode, mapping_override,
  // fsr_enabled.
  FrameBuilder frame;
  float boost = 0;
  bool capture_requested = false;
  std::unique_ptr<FrameBackend> backend;
};

// Makes the GL context for `window` and starts the renderer on it (gpu_start). The window must have
// been created with SDL_WINDOW_OPENGL after the 3.3 core, double-buffered attributes were set.
// Errors: "no GPU adapter: {}", a shader that does not build, or gpu_start's.
Result<GpuState> gpu_setup(SDL_Window* window, bool vsync);

// The renderer on any back end, its frame target-sized: fills slot 32 (white) and slot 34 (opaque
// black). Error: "the built-in textures could not be created".
Result<GpuState> gpu_start(std::unique_ptr<FrameBackend> backend);

// Puts a picture into a slot. A slot number out of range is logged and ignored; a picture whose bytes
// do not match its size or that exceeds the GPU's texture limit is logged and leaves the slot empty
// (drawn white). True when the slot now holds the picture.
bool upload_texture(GpuState& state, uint32_t slot, const PictureView& picture);
void free_texture(GpuState& state, uint32_t slot);

// Draws the frame's quads into the frame target, performs a requested capture and, when `present`,
// shows the frame in the window. Empties the frame's lists.
void present_frame(GpuState& state, bool present);

// Adopts a new window size in pixels; a 0 in either dimension (minimised) changes nothing.
void resize_surface(GpuState& state, uint32_t width, uint32_t height);

struct ReadbackImage {
  std::vector<uint8_t> bytes;  // RGBA8, top row first, alpha 255
  uint32_t width = 0;
  uint32_t height = 0;
};

// The frame target as last drawn (before sharpening and boost).
ReadbackImage read_back_frame(GpuState& state);

// Appends the row's pixels with alpha forced to 255.
void append_opaque_rgba(std::vector<uint8_t>& bytes, std::span<const uint8_t> row);

}  // namespace quorin::gfx
