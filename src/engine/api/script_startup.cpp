/*
 * Finds the engine's own script and then the game's, and runs each in the engine's Lua state.
 * run_script installs the globals for automated runs first, so both scripts can use them, then
 * takes each name through find_script and run_chunk. On failure run_chunk leaves the error value
 * on the Lua stack, and run_script has to pop it. The first error or a quit request ends the
 * sequence.
 */
#include "engine/api/script_startup.h"

#include "base/file_io.h"
#include "base/log.h"
#include "bytecode/chunk_converter.h"
#include "engine/api/test_hooks.h"
#include "engine/state/engine.h"
#include "script/lua_call.h"

#include <array>
#include <string>

namespace quorin {
namespace {

constexpr uint8_t LUA_SIGNATURE_BYTE = 0x1B;

// Loads and runs the chunk with a traceback on errors; false leaves the error text on the stack.
bool run_chunk(lua_State* L, const ScriptFile& file, const std::string& chunk_name) {
  const int base = lua_gettop(L);
  // The handler sits below the chunk because lua_pcall takes its stack index, base + 1. Removing
  // it on both paths leaves the stack as it was on success and one extra value, the error, on
  // failure.
  lua_pushcfunction(L, lua_traceback_handler);
  const auto* data = reinterpret_cast<const char*>(file.bytes.data());
  int status = luaL_loadbuffer(L, data, file.bytes.size(), ("@" + chunk_name).c_str());
  if (status == 0) status = lua_pcall(L, 0, 0, base + 1);
  lua_remove(L, base + 1);
  return status == 0;
}

}  // namespace

Result<ScriptFile> find_script(const std::filesystem::path& game_folder, std::string_view name) {
  std::filesystem::path base(name);
  if (!base.is_absolute()) base = game_folder / base;
  // An extension already in the name is replaced: "intro.lua" is tried as "intro.qr" first, then
  // as "intro.lua".
  std::filesystem::path qr = base;
  qr.replace_extension("qr");
  std::filesystem::path lua = base;
  lua.replace_extension("lua");

  // With an error code exists() does not throw; a failed check counts as absent, and the search
  // goes on.
  std::error_code ec;
  if (std::filesystem::exists(qr, ec)) {
    auto bytes = read_file(qr, FileKind::Script);
    if (!bytes) return std::move(bytes).error();
    if (!bytes->empty() && bytes->front() == LUA_SIGNATURE_BYTE) {
      auto converted = convert_chunk(*bytes);
      if (!converted) return std::move(converted).error().context(qr.string());
      return ScriptFile{qr, std::move(converted).value(), true};
    }
    return ScriptFile{qr, std::move(bytes).value(), false};
  }
  if (std::filesystem::exists(lua, ec)) {
    auto bytes = read_file(lua, FileKind::Script);
    if (!bytes) return std::move(bytes).error();
    return ScriptFile{lua, std::move(bytes).value(), false};
  }
  return Error("Script file not found: " + qr.string());
}

Status run_script(Engine& engine) {
  if (auto installed = install_run_globals(engine.L(), engine.weak_from_this()); !installed) return installed;

  const std::string game_script = engine.launch_options.script_override.value_or(engine.settings.SCRIPT);
  const std::array<std::string, 2> names = {"quorin", game_script};
  for (const std::string& name : names) {
    auto found = find_script(engine.game_folder, name);
    if (!found) return std::move(found).error();
    const std::string chunk_name = found->path.string();
    log::info(log::Target::Engine, "Loading script '{}'...", chunk_name);

    // The loader picks binary mode by the first byte, so a .lua file starting with it would skip
    // the converter's checks: text mode refuses it.
    if (!found->binary && !found->bytes.empty() && found->bytes.front() == LUA_SIGNATURE_BYTE) {
      return Error(chunk_name + ": precompiled chunk in a text script");
    }
    lua_State* L = engine.L();
    const bool ran = run_chunk(L, *found, chunk_name);
    std::string error_text;
    if (!ran) {
      // Copied before the pop, since Lua owns the string and may collect it afterwards.
      error_text = lua_isstring(L, -1) ? lua_tostring(L, -1) : "(error object is not a string)";
      lua_pop(L, 1);
    }
    // Tested before the failure, so a script that raises after asking to quit still ends in
    // success.
    if (engine.engine_flags.quit_requested) return {};
    if (!ran) return Error(chunk_name + ": " + error_text);
  }
  return {};
}

}  // namespace quorin
