// The GLSL files of shaders/, built into the library.
#pragma once

#include <optional>
#include <string_view>

namespace quorin::gfx {

// The text of shaders/<name>, e.g. "quad_fragment.glsl"; nothing for an unknown name.
std::optional<std::string_view> shader_source(std::string_view name);

}  // namespace quorin::gfx
