/*
 * Gives Lua scripts the hooks that drive and inspect the engine in automated runs.
 * install_run_globals makes each hook a closure over a weak engine handle, and hook_engine locks
 * that handle for the length of one call. The hooks pass their arguments to helpers that do the
 * C++ work and catch its exceptions, so neither an exception nor a Lua error crosses the other
 * side's frames. Input from __post is only queued here, while __snap draws and writes its picture
 * before it returns.
 */
#include "engine/api/test_hooks.h"

#include "base/file_io.h"
#include "base/log.h"
#include "bytecode/chunk_converter.h"
#include "engine/api/engine_ref.h"
#include "engine/loop/screenshot.h"
#include "engine/saving/game_saves.h"
#include "engine/saving/quick_saves.h"
#include "engine/scene/render_frame.h"
#include "engine/state/engine.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace quorin {
namespace {

// Lua 5.1 raises with longjmp: each lua_CFunction below reads its arguments, hands the C++ work to
// a noexcept helper whose objects are all gone when it returns, and only then may raise.

constexpr std::array<std::pair<uint32_t, uint8_t>, 13> VIRTUAL_KEYS = {{
    {27, 114},   // Escape
    {32, 62},    // Space
    {37, 80},    // Left
    {38, 82},    // Up
    {39, 81},    // Right
    {40, 79},    // Down
    {65, 19},    // A
    {68, 22},    // D
    {83, 37},    // S
    {87, 41},    // W
    {112, 159},  // F1
    {116, 163},  // F5
    {118, 165},  // F7
}};

// Upvalue 1 is the handle install_globals put into the closure. The shared_ptr returned keeps the
// engine alive until the caller drops it, even if its last other owner lets go meanwhile; null
// means the engine is gone.
std::shared_ptr<Engine> hook_engine(lua_State* L) {
  const std::weak_ptr<Engine>* ref = engine_ref_at(L, lua_upvalueindex(1));
  return ref ? ref->lock() : nullptr;
}

// --- __snap ---------------------------------------------------------------------------------------

void snap_work(lua_State* L, const char* path, size_t size) noexcept {
  // `path` points into the Lua string at argument 1, which stays on the stack for the whole call,
  // so it needs no copy.
  try {
    if (const auto engine = hook_engine(L)) snap_to_file(*engine, std::string_view(path, size));
  } catch (const std::exception& e) {
    log::warn(log::Target::Engine, "__snap: {}", e.what());
  }
}

int snap_hook(lua_State* L) {
  size_t size = 0;
  const char* path = luaL_checklstring(L, 1, &size);
  snap_work(L, path, size);
  return 0;
}

// --- __dofile_qr ----------------------------------------------------------------------------------

// The converted chunk waits here between the helper and the raising part.
char chunk_key;

struct StoreChunk {
  const std::vector<uint8_t>* bytes;
};

// Runs under lua_cpcall because lua_pushlstring and lua_rawset can raise on lack of memory. The
// error then comes back to prepare_chunk as a status instead of jumping over its vectors and
// paths.
int store_chunk(lua_State* L) {
  const auto* job = static_cast<const StoreChunk*>(lua_touserdata(L, 1));
  lua_pushlightuserdata(L, &chunk_key);
  lua_pushlstring(L, reinterpret_cast<const char*>(job->bytes->data()), job->bytes->size());
  lua_rawset(L, LUA_REGISTRYINDEX);
  return 0;
}

enum class Prepared { EngineGone, Ready, Failed };

// Ready: the chunk is in the registry. Failed: `message` holds the reason.
Prepared prepare_chunk(lua_State* L, std::string_view name, char* message, size_t message_size) noexcept {
  // The reason goes into the caller's plain char array, cut to fit with its terminator: at most
  // 1023 bytes for the 1024 of dofile_hook. A std::string could not be used there, as luaL_error
  // jumps away without destroying it.
  const auto fail = [&](const std::string& text) {
    std::snprintf(message, message_size, "%s", text.c_str());
    return Prepared::Failed;
  };
  try {
    const auto engine = hook_engine(L);
    if (!engine) return Prepared::EngineGone;
    std::filesystem::path path(name);
    if (!path.is_absolute()) path = engine->game_folder / path;
    auto bytes = read_file(path, FileKind::Script);
    if (!bytes) return fail(bytes.error().full());
    // Every file given to __dofile_qr goes through the converter, whatever its first byte;
    // find_script converts only those that begin with the signature.
    auto converted = convert_chunk(*bytes);
    if (!converted) return fail(converted.error().full());
    StoreChunk job{&converted.value()};
    // `job` points at `converted`, which lives until this call is over; lua_pushlstring makes
    // Lua's own copy of the bytes.
    if (lua_cpcall(L, store_chunk, &job) != 0) {
      lua_pop(L, 1);
      return fail("not enough memory");
    }
    return Prepared::Ready;
  } catch (const std::exception& e) {
    return fail(e.what());
  }
}

int dofile_hook(lua_State* L) {
  size_t size = 0;
  const char* name = luaL_checklstring(L, 1, &size);
  char message[1024] = "";
  switch (prepare_chunk(L, std::string_view(name, size), message, sizeof message)) {
    case Prepared::EngineGone:
      return 0;
    case Prepared::Failed:
      return luaL_error(L, "%s", message);
    case Prepared::Ready:
      break;
  }
  // Moves the chunk from the registry to the stack. The stack slot keeps the string alive once the
  // registry entry is cleared, so `chunk` stays valid through luaL_loadbuffer, and the key is free
  // again if the chunk itself calls __dofile_qr.
  lua_pushlightuserdata(L, &chunk_key);
  lua_rawget(L, LUA_REGISTRYINDEX);
  lua_pushlightuserdata(L, &chunk_key);
  lua_pushnil(L);
  lua_rawset(L, LUA_REGISTRYINDEX);  // the key exists, so clearing it allocates nothing
  size_t length = 0;
  const char* chunk = lua_tolstring(L, -1, &length);
  lua_pushfstring(L, "@%s", name);
  // A load failure leaves its message on top of the stack, which is just what lua_error raises.
  if (luaL_loadbuffer(L, chunk, length, lua_tostring(L, -1)) != 0) return lua_error(L);
  lua_call(L, 0, 0);  // nothing of ours is live here, so the chunk's errors pass straight through
  return 0;
}

// --- __post ---------------------------------------------------------------------------------------

float post_coordinate(lua_State* L, int index) {
  // The type itself is checked, so a numeric string such as "12" is refused, where lua_isnumber
  // would accept it. A missing or nil coordinate is 0, which lets a script leave out y for "key".
  const int type = lua_type(L, index);
  if (type == LUA_TNONE || type == LUA_TNIL) return 0.0f;
  // luaL_typerror raises and does not return, so the conversion below sees only numbers.
  if (type != LUA_TNUMBER) luaL_typerror(L, index, "number");
  return static_cast<float>(lua_tonumber(L, index));
}

void post_work(lua_State* L, const char* kind, size_t size, float x, float y) noexcept {
  try {
    if (const auto engine = hook_engine(L)) inject_test_event(*engine, std::string_view(kind, size), x, y);
  } catch (const std::exception& e) {
    log::warn(log::Target::Engine, "__post: {}", e.what());
  }
}

int post_hook(lua_State* L) {
  size_t size = 0;
  const char* kind = luaL_checklstring(L, 1, &size);
  const float x = post_coordinate(L, 2);
  const float y = post_coordinate(L, 3);
  post_work(L, kind, size, x, y);
  return 0;
}

// --- __view -------------------------------------------------------------------------------------

struct ViewReport {
  // Stays false when the engine could not be locked, which view_hook turns into no return values
  // at all.
  bool live = false;
  lua_Number view = 0;
  bool menu_prompt = false;
  bool handover = false;
};

// Copies the state into plain values so that the engine is released before view_hook pushes
// anything to Lua.
ViewReport view_work(lua_State* L) noexcept {
  ViewReport report;
  if (const auto engine = hook_engine(L)) {
    report.live = true;
    report.view = engine->world.view_state;
    report.menu_prompt = engine->menu_state.prompt_open;
    report.handover = engine->screen_stack.handover_from.has_value();
  }
  return report;
}

int view_hook(lua_State* L) {
  const ViewReport report = view_work(L);
  if (!report.live) return 0;
  lua_pushnumber(L, report.view);
  lua_pushboolean(L, report.menu_prompt ? 1 : 0);
  lua_pushboolean(L, report.handover ? 1 : 0);
  return 3;
}

// --- __quick_save, __quick_load -------------------------------------------------------------------

// What F5 and F7 do once the save is due, for runs that cannot press keys; answers whether it worked.
template <bool (*Action)(Engine&)>
bool quick_work(lua_State* L) noexcept {
  // An exception is logged and falls through to false, so the script sees the same answer as for
  // an action that failed.
  try {
    if (const auto engine = hook_engine(L)) return Action(*engine);
  } catch (const std::exception& e) {
    log::warn(log::Target::Engine, "quick save or load: {}", e.what());
  }
  return false;
}

bool quick_load_now(Engine& engine) { return quick_load(engine); }

// A script checks the file right after, so the hook waits for the write that F5 leaves to the worker.
bool quick_save_now(Engine& engine) { return quick_save(engine) && settle_saves(engine); }

template <bool (*Action)(Engine&)>
int quick_hook(lua_State* L) {
  lua_pushboolean(L, quick_work<Action>(L) ? 1 : 0);
  return 1;
}

// --- installation ---------------------------------------------------------------------------------

int install_globals(lua_State* L) {
  // lua_cpcall hands its pointer over as light userdata at index 1. It refers to the caller's
  // weak_ptr, which is valid only during this call; each closure therefore gets its own reference
  // from push_engine_ref.
  const auto* engine = static_cast<const std::weak_ptr<Engine>*>(lua_touserdata(L, 1));
  lua_pushboolean(L, 1);
  lua_setfield(L, LUA_GLOBALSINDEX, "__quorin_run");
  const std::array<std::pair<const char*, lua_CFunction>, 6> hooks = {{
      {"__snap", snap_hook},
      {"__dofile_qr", dofile_hook},
      {"__post", post_hook},
      {"__view", view_hook},
      {"__quick_save", quick_hook<&quick_save_now>},
      {"__quick_load", quick_hook<&quick_load_now>},
  }};
  for (const auto& [name, function] : hooks) {
    push_engine_ref(L, *engine);
    // The closure takes the reference off the stack as its upvalue 1, the place hook_engine reads.
    lua_pushcclosure(L, function, 1);
    lua_setfield(L, LUA_GLOBALSINDEX, name);
  }
  return 0;
}

}  // namespace

Status install_run_globals(lua_State* L, const std::weak_ptr<Engine>& engine) {
  // lua_cpcall takes a plain void pointer, hence the const_cast; install_globals reads the handle
  // as const again.
  if (lua_cpcall(L, install_globals, const_cast<std::weak_ptr<Engine>*>(&engine)) != 0) {
    // The text is copied out before the pop, after which Lua may collect it.
    std::string message = lua_isstring(L, -1) ? lua_tostring(L, -1) : "unknown error";
    lua_pop(L, 1);
    return Error(std::move(message));
  }
  return {};
}

std::optional<uint8_t> key_code_for_virtual_key(uint32_t virtual_key) {
  for (const auto& [vk, code] : VIRTUAL_KEYS) {
    if (vk == virtual_key) return code;
  }
  return std::nullopt;
}

void inject_test_event(Engine& engine, std::string_view kind, float x, float y) {
  const gfx::FrameBuilder& frame = engine.renderer.frame;
  // Interface units to window pixels: with a scale of 1.5 and an offset of 100, x = 512 becomes
  // 868. The result is computed for each kind but used only by the pointer kinds; "key" reads the
  // raw x.
  const float wx = x * frame.ui_scale + frame.ui_offset.x;
  const float wy = y * frame.ui_scale + frame.ui_offset.y;
  std::vector<InputRecord>& queue = engine.platform.queue;
  if (kind == "move") {
    queue.push_back(InputRecord::make(INPUT_CURSOR, 0, wx, wy));
  } else if (kind == "click" || kind == "rclick") {
    const uint8_t button = kind == "click" ? BUTTON_LEFT : BUTTON_RIGHT;
    // The cursor record comes first so that the press lands at the new position, not where the
    // pointer was before.
    queue.push_back(InputRecord::make(INPUT_CURSOR, 0, wx, wy));
    queue.push_back(InputRecord::make(INPUT_PRESS, button));
    queue.push_back(InputRecord::make(INPUT_RELEASE, button));
  } else if (kind == "dclick") {
    // A double click as the window reports it: the second press and release count 2.
    queue.push_back(InputRecord::make(INPUT_CURSOR, 0, wx, wy));
    for (uint8_t clicks = 1; clicks <= 2; ++clicks) {
      queue.push_back(InputRecord::button(INPUT_PRESS, BUTTON_LEFT, clicks));
      queue.push_back(InputRecord::button(INPUT_RELEASE, BUTTON_LEFT, clicks));
    }
  } else if (kind == "key") {
    // Truncated towards zero; negative and NaN read as 0, huge values as no key.
    const double truncated = std::isnan(x) ? 0.0 : std::trunc(std::max(static_cast<double>(x), 0.0));
    // Converting a value outside the range of uint32_t would be undefined, so larger ones,
    // infinity included, stop here. Within range 65.9 becomes 65, which the table maps to key code
    // 19.
    if (truncated > 4294967295.0) return;
    if (const auto code = key_code_for_virtual_key(static_cast<uint32_t>(truncated))) {
      queue.push_back(InputRecord::make(INPUT_KEY_DOWN, *code));
    }
  }
}

void snap_to_file(Engine& engine, std::string_view path) {
  // Drawn afresh before the read-back, so the picture shows what the script has changed up to this
  // call.
  render_frame(engine, true);
  const gfx::ReadbackImage image = gfx::read_back_frame(engine.renderer);
  if (auto written = write_screenshot(std::filesystem::path(path), image); !written) {
    log::warn(log::Target::Engine, "__snap {}: {}", path, written.error().full());
  }
}

}  // namespace quorin
