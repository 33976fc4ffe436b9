// The cross-fade from the captured picture.
#pragma once

namespace quorin {

struct FadeState {
  float fade_alpha = 0.0f;  // where the fade starts: 0 a full fade, 0.75 a short one
  bool fade_active = false;
};

}  // namespace quorin
