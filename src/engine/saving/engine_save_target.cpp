/*
 * Connects the running engine to the save code in both directions. For a save, engine_save_sources
 * bundles the engine's parts into one SaveSources; for a load, EngineSaveTarget turns each restore
 * step into a field write or a call of the engine's audio, view, texture or font functions. Both
 * work on the engine through references, so it must outlive them.
 */
#include "engine/saving/engine_save_target.h"

#include "audio/channel_ops.h"
#include "base/log.h"
#include "engine/scene/texture_loading.h"
#include "engine/scene/view_switch.h"
#include "engine/state/engine.h"
#include "gfx/quad_types.h"

namespace quorin {

SaveSources engine_save_sources(Engine& engine) {
  // The values go in by position, so their order must follow the members of SaveSources;
  // neighbours of one type, such as yaw and pitch, could be swapped without a compile error.
  return {engine.L(),
          engine.world,
          engine.settings.fx,
          engine.ambience_ids,
          engine.hint_state.hints_active,
          engine.font_name,
          engine.journal_state.lines,
          engine.journal_state.seen,
          engine.journal_state.first_line,
          engine.camera.yaw,
          engine.camera.pitch,
          engine.menu_state.saved_view_state,
          [&engine](uint64_t ch) { return audio::channel_snapshot(engine_mixer(engine), ch); }};
}

lua_State* EngineSaveTarget::lua() { return engine_.L(); }
World& EngineSaveTarget::world() { return engine_.world; }

void EngineSaveTarget::set_fx(const std::array<bool, 8>& fx) { engine_.settings.fx = fx; }
void EngineSaveTarget::set_ambience(const std::array<int32_t, 3>& ambience_ids) { engine_.ambience_ids = ambience_ids; }
void EngineSaveTarget::set_hints_active(bool active) { engine_.hint_state.hints_active = active; }

void EngineSaveTarget::set_journal(std::vector<std::string> lines, std::vector<bool> seen, uint32_t first_line) {
  JournalState& journal = engine_.journal_state;
  // Both lists arrive by value and are moved in, replacing the old journal whole.
  journal.lines = std::move(lines);
  journal.seen = std::move(seen);
  journal.first_line = first_line;
}

void EngineSaveTarget::free_sound(uint64_t ch) { audio::free_sound(engine_mixer(engine_), ch); }

void EngineSaveTarget::load_sound(uint64_t ch, std::string_view file) {
  const AssetSource& assets = engine_.archive;
  // The mixer code fetches the sound's data by name through this reader, which borrows the
  // engine's archive.
  audio::load_sound(engine_mixer(engine_), ch, file,
                    [&assets](std::string_view name) { return assets.read_asset(name); });
}

void EngineSaveTarget::set_sound_volume(uint64_t ch, float volume) {
  audio::set_sound_volume(engine_mixer(engine_), ch, volume);
}
void EngineSaveTarget::play_sound(uint64_t ch, bool looped) { audio::play_sound(engine_mixer(engine_), ch, looped); }
void EngineSaveTarget::fade_out_sound(uint64_t ch, uint32_t seconds) {
  audio::fade_out_sound(engine_mixer(engine_), ch, seconds);
}
void EngineSaveTarget::fade_in_sound(uint64_t ch, uint32_t seconds) {
  audio::fade_in_sound(engine_mixer(engine_), ch, seconds);
}

void EngineSaveTarget::switch_view(ObjectType type, std::string_view name) {
  // The qualified name picks the free function; a plain switch_view would find this member
  // instead.
  quorin::switch_view(engine_, static_cast<int32_t>(type), name);
}

void EngineSaveTarget::set_camera(float yaw, float pitch) {
  render::CameraState& camera = engine_.camera;
  camera.yaw = yaw;
  camera.pitch = pitch;
  // A turn still under way would carry the view off the saved direction.
  camera.vel_yaw = camera.vel_pitch = camera.accel = 0.0f;
}

void EngineSaveTarget::load_texture(uint32_t slot, std::string_view name) {
  // Valid slots run from 0 to TEXTURE_SLOT_COUNT - 1; another number costs one picture, not the
  // rest of the restore.
  if (slot >= gfx::TEXTURE_SLOT_COUNT) {
    log::warn(log::Target::Engine, "no texture slot {} for {}", slot, name);
    return;
  }
  quorin::load_texture(engine_, slot, name);
}

void EngineSaveTarget::set_font(std::string_view name) { quorin::set_font(engine_, name); }

}  // namespace quorin
