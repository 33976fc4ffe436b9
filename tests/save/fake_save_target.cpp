/*
 * Stands in for the game during a restore: operations are appended to calls as short text lines,
 * so a test can compare both their content and their order. A real Lua state and a small world sit
 * behind it, because restoring reads and writes those directly. Only switch_view() also acts on
 * the world.
 */
#include "fake_save_target.h"

#include "sample_save.h"

#include <gtest/gtest.h>

#include <fmt/format.h>
#include <fmt/ranges.h>

namespace quorin::testing {

FakeSaveTarget::FakeSaveTarget() : lua_(LuaState::create().value()), world_(sample_world()) {
  world_.rooms[1].name = "hall";
  world_.rooms[2].name = "study";
  world_.zooms[1].name = "desk";
  world_.zooms[2].name = "safe";
}

// One digit per flag in index order, so the sample save's effects read "fx 10100010".
void FakeSaveTarget::set_fx(const std::array<bool, 8>& fx) {
  std::string bits;
  for (bool b : fx) bits += b ? '1' : '0';
  calls.push_back("fx " + bits);
}

void FakeSaveTarget::set_ambience(const std::array<int32_t, 3>& ids) {
  calls.push_back(fmt::format("ambience {}", fmt::join(ids, " ")));
}

void FakeSaveTarget::set_hints_active(bool active) { calls.push_back(fmt::format("hints {}", active)); }

// Only the number of lines is recorded, not their text; the seen flags are kept whole for separate
// checks.
void FakeSaveTarget::set_journal(std::vector<std::string> lines, std::vector<bool> seen, uint32_t first_line) {
  calls.push_back(fmt::format("journal {} lines, first {}", lines.size(), first_line));
  journal_seen = std::move(seen);
}

void FakeSaveTarget::free_sound(uint64_t ch) { calls.push_back(fmt::format("free {}", ch)); }
void FakeSaveTarget::load_sound(uint64_t ch, std::string_view file) {
  calls.push_back(fmt::format("load {} '{}'", ch, file));
}
void FakeSaveTarget::set_sound_volume(uint64_t ch, float volume) {
  calls.push_back(fmt::format("volume {} {}", ch, volume));
}
void FakeSaveTarget::play_sound(uint64_t ch, bool looped) {
  calls.push_back(fmt::format("play {}{}", ch, looped ? " looped" : ""));
}
void FakeSaveTarget::fade_out_sound(uint64_t ch, uint32_t seconds) {
  calls.push_back(fmt::format("fade_out {} {}", ch, seconds));
}
void FakeSaveTarget::fade_in_sound(uint64_t ch, uint32_t seconds) {
  calls.push_back(fmt::format("fade_in {} {}", ch, seconds));
}

void FakeSaveTarget::switch_view(ObjectType type, std::string_view name) {
  calls.push_back(fmt::format("switch {} {}", static_cast<uint32_t>(type), name));
  // Taken at the moment of the switch, so a test can tell whether the variables were restored
  // before the view was entered; "nil" means they were not.
  global_a_at_switch = global("a");
  if (type != TYPE_ZOOM) return;
  // Starts at 1 because entry 0 is a placeholder. The current room must be set before this call,
  // since its stack receives the zoom. An unknown name pushes nothing.
  for (uint64_t id = 1; id < world_.zooms.size(); ++id)
    if (world_.zooms[id].name == name) world_.rooms[world_.current_room].zoom_stack.push_back(id);
}

void FakeSaveTarget::set_camera(float yaw, float pitch) { calls.push_back(fmt::format("camera {} {}", yaw, pitch)); }
void FakeSaveTarget::load_texture(uint32_t slot, std::string_view name) {
  calls.push_back(fmt::format("texture {} {}", slot, name));
}
void FakeSaveTarget::set_font(std::string_view name) { calls.push_back(fmt::format("font {}", name)); }

void FakeSaveTarget::run(const char* code) {
  lua_State* L = lua_.get();
  if (luaL_dostring(L, code) != 0) {
    // The error message is on top of the stack and is popped after reporting, which keeps the
    // stack balanced. The failure is not fatal, so the test goes on.
    ADD_FAILURE() << lua_tostring(L, -1);
    lua_pop(L, 1);
  }
}

std::string FakeSaveTarget::global(const char* name) {
  lua_State* L = lua_.get();
  lua_getglobal(L, name);
  // The type is compared directly because lua_isstring also accepts numbers. Values that are
  // neither nil, string nor number come out as "0". The text is copied before the pop, after which
  // Lua may free it.
  std::string out = lua_isnil(L, -1)                 ? "nil"
                    : lua_type(L, -1) == LUA_TSTRING ? lua_tostring(L, -1)
                                                     : fmt::format("{}", lua_tonumber(L, -1));
  lua_pop(L, 1);
  return out;
}

}  // namespace quorin::testing
