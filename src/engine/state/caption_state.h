// The feedback caption now on screen; laid out and faded by the caption layout.
#pragma once

#include "ui/caption_layout.h"

namespace quorin {

using CaptionState = ui::CaptionState;

}  // namespace quorin
