// The decoder's picture planes as the colour conversion reads them.
#pragma once

#include <theora/codec.h>

#include "video/ycbcr_to_rgba.h"

namespace quorin::video {

// Spans exactly the plane's rows; the decoder's planes may be stored bottom-up (negative stride).
PlaneView plane_view(const th_img_plane& plane);

inline YCbCrPicture picture_of(const th_ycbcr_buffer planes) {
  return {plane_view(planes[0]), plane_view(planes[1]), plane_view(planes[2])};
}

}  // namespace quorin::video
