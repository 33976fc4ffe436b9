// Pictures from the game's assets into the renderer's texture slots.
#pragma once

#include "imgload/decoded_picture.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace quorin {

struct Engine;

// Reads the picture (mounted archive, else loose file), decodes it by its kind and uploads it.
// A name that is no picture (empty, a sound, an unknown extension) leaves the slot as it is. A
// picture that cannot be read or decoded empties the slot (drawn white), except "black.jpg", which
// becomes 16 x 16 opaque black.
void load_texture(Engine& engine, uint32_t slot, std::string_view name);

// As load_texture, and hands back the decoded picture for a later upload; none when the slot was
// emptied or left as it was.
std::optional<DecodedPicture> load_texture_kept(Engine& engine, uint32_t slot, std::string_view name);

// Uploads a picture kept from an earlier load.
void upload_picture(Engine& engine, uint32_t slot, const DecodedPicture& picture);

struct TextureLoad {
  uint32_t slot = 0;
  std::string_view name;
};

// As load_texture for each, in the given order, but the files are read and decoded side by side on
// worker threads; uploads stay on the calling thread, each as soon as its picture is ready.
void load_textures(Engine& engine, std::span<const TextureLoad> loads);

}  // namespace quorin
