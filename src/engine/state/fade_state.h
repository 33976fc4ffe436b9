// The cross-fade from the captured picture: the engine keeps the progress that each composed frame
// hands back.
#pragma once

#include "render/panorama_layers.h"

namespace quorin {

using FadeState = render::FadeProgress;

}  // namespace quorin
