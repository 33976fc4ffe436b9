/*
 * Starts the renderer on a back end and keeps the frame builder's picture of it in step. The back
 * end owns the textures and the frame target, while `state.frame` holds a copy of the target size
 * and of each slot's contents. Uploads, frees and resizes therefore go to the back end first and
 * are then mirrored in the frame. Changing one without the other would leave quads built for a
 * texture or size that is not there.
 */
#include "gfx/gpu_state.h"

#include "base/log.h"
#include "gfx/gl_backend.h"

#include <algorithm>
#include <array>

namespace quorin::gfx {

using log::Target;

Result<GpuState> gpu_setup(SDL_Window* window, bool vsync) {
  int width = 0, height = 0;
  // The drawable size is in pixels, which on high-DPI displays can exceed the window size. A null
  // window or a zero side ends up as 1, so the target is never empty.
  if (window != nullptr) SDL_GL_GetDrawableSize(window, &width, &height);
  const auto w = static_cast<uint32_t>(std::max(width, 1));
  const auto h = static_cast<uint32_t>(std::max(height, 1));

  auto gl = GlBackend::create(window, vsync, w, h);
  if (!gl) return std::move(gl).error();
  return gpu_start(std::move(*gl));
}

Result<GpuState> gpu_start(std::unique_ptr<FrameBackend> backend) {
  GpuState state;
  // Has to read the sizes before the move below empties `backend`.
  state.frame.set_target_size(backend->frame_width(), backend->frame_height());
  state.backend = std::move(backend);

  std::array<uint8_t, 4 * 4 * 4> white;
  white.fill(255);
  std::array<uint8_t, 4 * 4 * 4> black{};
  // Alpha is the fourth byte of each pixel: 3, 7, up to 63 of the 64 bytes.
  for (size_t i = 3; i < black.size(); i += 4) black[i] = 255;
  if (!upload_texture(state, SLOT_WHITE, {white, 4, 4}) || !upload_texture(state, SLOT_CAPTURE, {black, 4, 4})) {
    return Error("the built-in textures could not be created");
  }
  return state;
}

namespace {

bool slot_in_range(uint32_t slot, const char* operation) {
  if (slot < TEXTURE_SLOT_COUNT) return true;
  log::error(Target::Gfx, "{}: texture slot {} is out of range (0..{})", operation, slot, TEXTURE_SLOT_COUNT - 1);
  return false;
}

}  // namespace

bool upload_texture(GpuState& state, uint32_t slot, const PictureView& picture) {
  if (!slot_in_range(slot, "upload")) return false;
  const bool ok = state.backend->upload(slot, picture);
  // A failed upload also forgets the slot's former picture and size.
  state.frame.slots[slot] = ok ? SlotInfo{true, picture.width, picture.height} : SlotInfo{};
  return ok;
}

void free_texture(GpuState& state, uint32_t slot) {
  if (!slot_in_range(slot, "free")) return;
  state.backend->free(slot);
  state.frame.slots[slot] = {};
}

void present_frame(GpuState& state, bool present) {
  submit_frame(state.frame, *state.backend, {present, state.capture_requested, state.boost});
  // A capture request holds for one frame, whether or not that frame is shown.
  state.capture_requested = false;
}

void resize_surface(GpuState& state, uint32_t width, uint32_t height) {
  if (width == 0 || height == 0) return;
  state.backend->resize_frame_target(width, height);
  // Takes the size from the back end instead of the arguments, so the frame follows the target as
  // it really is.
  state.frame.set_target_size(state.backend->frame_width(), state.backend->frame_height());
}

// Bytes beyond the last whole pixel are dropped: a 10-byte row appends 2 pixels, 8 bytes.
void append_opaque_rgba(std::vector<uint8_t>& bytes, std::span<const uint8_t> row) {
  const size_t start = bytes.size(), pixels = row.size() / 4;
  bytes.resize(start + pixels * 4);
  for (size_t i = 0; i < pixels * 4; i += 4) {
    bytes[start + i] = row[i];
    bytes[start + i + 1] = row[i + 1];
    bytes[start + i + 2] = row[i + 2];
    bytes[start + i + 3] = 255;
  }
}

ReadbackImage read_back_frame(GpuState& state) {
  ReadbackImage image;
  image.width = state.backend->frame_width();
  image.height = state.backend->frame_height();
  const std::vector<uint8_t> raw = state.backend->read_frame();
  const size_t row_bytes = size_t{image.width} * 4;
  image.bytes.reserve(raw.size());
  for (size_t y = 0; y < image.height; ++y) {
    // Relies on read_frame returning height rows of width * 4 bytes without gaps; at width 3, row
    // 2 starts at byte 24.
    append_opaque_rgba(image.bytes, std::span(raw).subspan(y * row_bytes, row_bytes));
  }
  return image;
}

}  // namespace quorin::gfx
