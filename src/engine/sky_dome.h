// The sky-dome mesh drawn by the cloud and rain layers.
#pragma once

#include <vector>

namespace quorin {

struct DomeVertex {
  float x = 0, y = 0, z = 0, u = 0, v = 0;
};

// The sky work builds the mesh; until then the dome is empty.
std::vector<DomeVertex> build_sky_dome();

}  // namespace quorin
