#include "engine/api/quit_watch.h"

#include "base/log.h"
#include "engine/loop/engine_exit.h"
#include "engine/state/engine.h"
#include "platform/quit_peek.h"

#include <cstdint>
#include <new>
#include <string>

namespace quorin {
namespace {

// Lives in a userdata held by the registry, so it goes with the Lua state.
struct QuitWatch {
  std::weak_ptr<Engine> engine;
  bool grace_used = false;  // a quit the engine took has had its one interval of grace
  bool stopping = false;
};

char watch_key;

enum class Verdict : uint8_t { Go, Stop };

void quit_hook(lua_State* L, lua_Debug* ar);

std::string running_at(lua_State* L) {
  lua_Debug ar;
  if (lua_getstack(L, 0, &ar) == 0 || lua_getinfo(L, "Sl", &ar) == 0) return "?";
  return std::string(ar.short_src) + ":" + std::to_string(ar.currentline);
}

QuitWatch* find_watch(lua_State* L) {
  lua_pushlightuserdata(L, &watch_key);
  lua_rawget(L, LUA_REGISTRYINDEX);
  auto* watch = static_cast<QuitWatch*>(lua_touserdata(L, -1));
  lua_pop(L, 1);
  return watch;
}

// Everything with a destructor lives and dies in here: the hook may raise once it returns.
Verdict look_for_quit(lua_State* L) noexcept {
  QuitWatch* watch = find_watch(L);
  if (watch == nullptr) return Verdict::Go;
  if (watch->stopping) return Verdict::Stop;
  try {
    const std::shared_ptr<Engine> engine = watch->engine.lock();
    if (!engine) return Verdict::Go;
    if (!engine->engine_flags.quit_requested) {
      if (!quit_pending(engine->platform)) return Verdict::Go;
      quit_on_request(*engine);
    } else if (!watch->grace_used) {
      watch->grace_used = true;
      return Verdict::Go;
    }
    watch->stopping = true;
    // Every instruction from here on, so that a pcall around a loop cannot keep it alive.
    lua_sethook(engine->L(), quit_hook, LUA_MASKCOUNT, 1);
    lua_sethook(L, quit_hook, LUA_MASKCOUNT, 1);
    log::warn(log::Target::Script, "lua: the game is closing; stopping the script at {}", running_at(L));
  } catch (...) {
    // Out of memory while closing: stopping the script is still the right answer.
    watch->stopping = true;
    lua_sethook(L, quit_hook, LUA_MASKCOUNT, 1);
  }
  return Verdict::Stop;
}

void quit_hook(lua_State* L, lua_Debug* /*ar*/) {
  if (look_for_quit(L) == Verdict::Go) return;
  lua_pushliteral(L, "the game is closing");
  lua_error(L);
}

int watch_gc(lua_State* L) {
  auto* watch = static_cast<QuitWatch*>(lua_touserdata(L, 1));
  if (watch == nullptr) return 0;
  // lua_close may still run scripts (__gc) after this: none of them may reach a freed watch.
  if (find_watch(L) == watch) lua_sethook(L, nullptr, 0, 0);
  watch->~QuitWatch();
  return 0;
}

struct StoreJob {
  const std::weak_ptr<Engine>* engine;
};

int store_watch(lua_State* L) {
  const auto* job = static_cast<const StoreJob*>(lua_touserdata(L, 1));
  lua_pushlightuserdata(L, &watch_key);
  void* memory = lua_newuserdata(L, sizeof(QuitWatch));
  lua_createtable(L, 0, 1);
  lua_pushcfunction(L, watch_gc);
  lua_setfield(L, -2, "__gc");
  // Constructed only once nothing can raise before the metatable is attached.
  new (memory) QuitWatch{*job->engine};
  lua_setmetatable(L, -2);
  lua_rawset(L, LUA_REGISTRYINDEX);
  lua_sethook(L, quit_hook, LUA_MASKCOUNT, QUIT_CHECK_INSTRUCTIONS);
  return 0;
}

}  // namespace

Status install_quit_watch(lua_State* L, const std::weak_ptr<Engine>& engine) {
  StoreJob job{&engine};
  if (lua_cpcall(L, store_watch, &job) == 0) return {};
  std::string message = lua_isstring(L, -1) ? lua_tostring(L, -1) : "unknown error";
  lua_pop(L, 1);
  return Error("quit watch").with_cause(std::move(message));
}

}  // namespace quorin
