#include "engine/scene/texture_loading.h"

#include "base/log.h"
#include "engine/state/engine.h"
#include "imgload/decode_image.h"
#include "imgload/picture_batch.h"

#include <sched.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace quorin {
namespace {

constexpr uint32_t BLACK_SIDE = 16;
// A node switch decodes twelve pictures; more threads than that would idle.
constexpr unsigned MAX_DECODE_THREADS = 12;
// One per picture of a node switch, so that no decode of a switch writes to fresh pages (a fault
// per page costs as much as decoding a TGA mask): 48 MiB resident at the game's 1024 x 1024 faces.
constexpr size_t MAX_SPARE_BUFFERS = 12;
// A face's RGBA; anything larger (a huge zoom picture, say) is freed after its upload.
constexpr uint64_t MAX_SPARE_BYTES = uint64_t{1024} * 1024 * 4;
// A whole node switch at the game's sizes decodes side by side; a batch of larger pictures decodes
// one at a time beyond it, each freed once uploaded.
constexpr uint64_t BATCH_BYTE_BUDGET = uint64_t{64} << 20;

bool is_picture(AssetKind kind) { return kind == AssetKind::Jpg || kind == AssetKind::Tga; }

// The processors this thread may run on, which under a container or taskset is fewer than the
// machine has.
unsigned usable_processors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return static_cast<unsigned>(CPU_COUNT(&set));
  return std::max(std::thread::hardware_concurrency(), 1u);
}

// Larger pictures are refused from their headers, before decoding them for nothing.
uint32_t max_texture_side(const Engine& engine) {
  return static_cast<uint32_t>(std::max(engine.renderer.backend->max_texture_size(), 1));
}

PictureJob read_picture(const AssetSource& assets, AssetKind kind, std::string_view name) {
  PictureJob job{kind, std::nullopt, {}};
  if (!name.empty()) job.bytes = assets.read_asset(name);
  return job;
}

void place_picture(Engine& engine, uint32_t slot, std::string_view name, bool found,
                   const Result<CheckedPicture>& picture) {
  if (picture) {
    if (!picture->warning.empty()) {
      log::warn(log::Target::Engine, "LoadTexture: texture {} is damaged, shown as far as it decodes: {}", name,
                picture->warning);
    }
    gfx::upload_texture(engine.renderer, slot, {picture->rgba, picture->width, picture->height});
    return;
  }
  // A missing file is routine (masks are often absent); one that exists but cannot be shown is not.
  if (found) {
    log::warn(log::Target::Engine, "LoadTexture: texture {} not loaded: {}", name, picture.error().full());
  }
  if (name == "black.jpg") {
    // The fade-to-black zoom must stay black even where the engine's archive lacks the picture.
    std::vector<uint8_t> black(size_t{BLACK_SIDE} * BLACK_SIDE * 4, 0);
    for (size_t i = 3; i < black.size(); i += 4) black[i] = 255;
    gfx::upload_texture(engine.renderer, slot, {black, BLACK_SIDE, BLACK_SIDE});
    return;
  }
  if (!found) log::debug(log::Target::Engine, "LoadTexture: texture {} not loaded", name);
  gfx::free_texture(engine.renderer, slot);
}

}  // namespace

void load_texture(Engine& engine, uint32_t slot, std::string_view name) { (void)load_texture_kept(engine, slot, name); }

std::optional<DecodedPicture> load_texture_kept(Engine& engine, uint32_t slot, std::string_view name) {
  const AssetKind kind = engine.archive.asset_kind(name);
  if (!is_picture(kind)) return std::nullopt;
  PictureJob job = read_picture(engine.archive, kind, name);
  if (!job.bytes) {
    place_picture(engine, slot, name, false, Error("the file could not be read"));
    return std::nullopt;
  }
  Result<CheckedPicture> picture = decode_image(kind, *job.bytes, {}, max_texture_side(engine));
  place_picture(engine, slot, name, true, picture);
  if (!picture) return std::nullopt;
  return static_cast<DecodedPicture>(std::move(picture).value());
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
    // Reading a file is safe beside other reads: the archive reads by offset, loose files open anew.
    PictureReader read;
    if (!load.name.empty()) read = [&assets = engine.archive, name = load.name] { return assets.read_asset(name); };
    jobs.push_back({kind, std::nullopt, std::move(read)});
    pictures.push_back(load);
  }
  // A worker per processor: the calling thread only waits and uploads.
  if (!engine.picture_workers) {
    engine.picture_workers = std::make_unique<WorkerPool>(std::clamp(usable_processors(), 1u, MAX_DECODE_THREADS));
  }
  const BatchLimits limits{max_texture_side(engine), BATCH_BYTE_BUDGET, MAX_SPARE_BYTES};
  PictureBatch batch(std::move(jobs), engine.picture_workers.get(), std::move(engine.picture_spares), limits);
  // Each picture is uploaded as soon as it is ready; those with something to say wait for the
  // end, so that the log keeps the order of the loads whatever the threads did.
  std::vector<std::optional<Result<CheckedPicture>>> said_later(pictures.size());
  for (size_t n = 0; n < pictures.size(); ++n) {
    const size_t i = batch.next_ready();
    Result<CheckedPicture> picture = batch.take(i);
    if (!picture || !picture->warning.empty()) {
      said_later[i] = std::move(picture);
      continue;
    }
    gfx::upload_texture(engine.renderer, pictures[i].slot, {picture->rgba, picture->width, picture->height});
    batch.give_back(std::move(picture->rgba));
  }
  for (size_t i = 0; i < pictures.size(); ++i) {
    if (said_later[i]) place_picture(engine, pictures[i].slot, pictures[i].name, batch.was_read(i), *said_later[i]);
  }
  engine.picture_spares = batch.take_spares();
  if (engine.picture_spares.size() > MAX_SPARE_BUFFERS) engine.picture_spares.resize(MAX_SPARE_BUFFERS);
}

}  // namespace quorin
