// Pictures from the game's assets into the renderer's texture slots.
#pragma once

#include <cstdint>
#include <string_view>

namespace quorin {

struct Engine;

// Reads the picture (mounted archive, else loose file), decodes it by its kind and uploads it.
// A name that is no picture (empty, a sound, an unknown extension) leaves the slot as it is. A
// picture that cannot be read or decoded empties the slot (drawn white), except "black.jpg", which
// becomes 16 x 16 opaque black.
void load_texture(Engine& engine, uint32_t slot, std::string_view name);

}  // namespace quorin
