#include "engine/scene/texture_loading.h"

#include "base/log.h"
#include "engine/state/engine.h"
#include "imgload/decode_image.h"
#include "imgload/picture_batch.h"

#include <algorithm>
#include <optional>
#include <thread>
#include <vector>

namespace quorin {
namespace {

constexpr uint32_t BLACK_SIDE = 16;
// A node switch decodes twelve pictures; more threads than that would idle.
constexpr unsigned MAX_DECODE_THREADS = 12;
// Enough for the pictures in flight in a switch on a few cores, so that decoding seldom writes to
// fresh pages; 24 MiB at the game's 1024 x 1024 faces.
constexpr size_t MAX_SPARE_BUFFERS = 6;

bool is_picture(AssetKind kind) { return kind == AssetKind::Jpg || kind == AssetKind::Tga; }

PictureJob read_picture(const AssetSource& assets, AssetKind kind, std::string_view name) {
  PictureJob job{kind, std::nullopt};
  if (!name.empty()) job.bytes = assets.read_asset(name);
  return job;
}

void place_picture(Engine& engine, uint32_t slot, std::string_view name, const std::optional<DecodedPicture>& picture) {
  if (picture) {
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

}  // namespace

void load_texture(Engine& engine, uint32_t slot, std::string_view name) { (void)load_texture_kept(engine, slot, name); }

std::optional<DecodedPicture> load_texture_kept(Engine& engine, uint32_t slot, std::string_view name) {
  const AssetKind kind = engine.archive.asset_kind(name);
  if (!is_picture(kind)) return std::nullopt;
  PictureJob job = read_picture(engine.archive, kind, name);
  std::optional<DecodedPicture> picture;
  if (job.bytes) picture = decode_image(kind, *job.bytes);
  place_picture(engine, slot, name, picture);
  return picture;
}

void upload_picture(Engine& engine, uint32_t slot, const DecodedPicture& picture) {
  gfx::upload_texture(engine.renderer, slot, {picture.rgba, picture.width, picture.height});
}

void load_textures(Engine& engine, std::span<const TextureLoad> loads) {
  std::vector<PictureJob> jobs;
  std::vector<TextureLoad> pictures;
  for (const TextureLoad& load : loads) {
    const AssetKind kind = engine.archive.asset_kind(load.name);
    if (!is_picture(kind)) continue;
    jobs.push_back(read_picture(engine.archive, kind, load.name));
    pictures.push_back(load);
  }
  const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, MAX_DECODE_THREADS);
  // The calling thread decodes too while it waits, so one thread fewer is started.
  PictureBatch batch(std::move(jobs), threads - 1, std::move(engine.picture_spares));
  for (size_t i = 0; i < pictures.size(); ++i) {
    std::optional<DecodedPicture> picture = batch.take(i);
    place_picture(engine, pictures[i].slot, pictures[i].name, picture);
    if (picture) batch.give_back(std::move(picture->rgba));
  }
  engine.picture_spares = batch.take_spares();
  if (engine.picture_spares.size() > MAX_SPARE_BUFFERS) engine.picture_spares.resize(MAX_SPARE_BUFFERS);
}

}  // namespace quorin
