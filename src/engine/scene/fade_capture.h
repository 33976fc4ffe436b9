// The picture a cross-fade starts from.
#pragma once

namespace quorin {

struct Engine;

inline constexpr float FADE_FULL = 0.0f;
inline constexpr float FADE_SHORT = 0.75f;

// Composes the current view without presenting it and keeps it in the capture slot, then starts the
// cross-fade from it: a short fade for camera steps, a full one for view changes. Ends any qrLock.
void capture_fade_source(Engine& engine, bool short_fade);

}  // namespace quorin
