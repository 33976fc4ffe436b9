// The node camera's view direction and its look velocities live with the projection that reads them.
#pragma once

#include "render/camera_state.h"

namespace quorin {

using CameraState = render::CameraState;

}  // namespace quorin
