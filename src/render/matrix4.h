// 4 x 4 matrices stored column by column, as the frame builder takes them.
#pragma once

#include "gfx/quad_types.h"

#include <array>

namespace quorin::render {

using gfx::Mat4;
using Vec4 = std::array<float, 4>;

inline constexpr Mat4 IDENTITY = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

Mat4 multiply(const Mat4& a, const Mat4& b);
Vec4 transform(const Mat4& m, const Vec4& v);

// The adjugate divided by the determinant. A singular matrix gives non-finite entries; callers
// only invert camera matrices, which never are singular.
Mat4 invert_matrix4(const Mat4& m);

}  // namespace quorin::render
