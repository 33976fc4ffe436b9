#include "engine/scene/texture_loading.h"

#include "base/log.h"
#include "engine/state/engine.h"
#include "imgload/decode_image.h"

#include <optional>
#include <vector>

namespace quorin {
namespace {

constexpr uint32_t BLACK_SIDE = 16;

std::optional<DecodedPicture> read_picture(const AssetSource& assets, AssetKind kind, std::string_view name) {
  if (name.empty()) return std::nullopt;
  const auto bytes = assets.read_asset(name);
  if (!bytes) return std::nullopt;
  return decode_image(kind, *bytes);
}

}  // namespace

void load_texture(Engine& engine, uint32_t slot, std::string_view name) {
  const AssetKind kind = engine.archive.asset_kind(name);
  if (kind != AssetKind::Jpg && kind != AssetKind::Tga) return;

  if (const auto picture = read_picture(engine.archive, kind, name)) {
    gfx::upload_texture(engine.renderer, slot, {picture->rgba, picture->width, picture->height});
    return;
  }
  if (name == "black.jpg") {
    // The fade-to-black zoom must stay black even where the engine's archive lacks the picture.
    std::vector<uint8_t> black(size_t{BLACK_SIDE} * BLACK_SIDE * 4, 0);
    for (size_t i = 3; i < black.size(); i += 4) black[i] = 255;
    gfx::upload_texture(engine.renderer, slot, {black, BLACK_SIDE, BLACK_SIDE});
    return;
  }
  log::debug(log::Target::Engine, "LoadTexture: texture {} not loaded", name);
  gfx::free_texture(engine.renderer, slot);
}

}  // namespace quorin
