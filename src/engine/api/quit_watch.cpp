#include "engine/api/quit_watch.h"

#include "base/log.h"
#include "engine/loop/engine_exit.h"
#include "engine/state/engine.h"
#include "platform/quit_peek.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <new>
#include <string>
#include <system_error>
#include <thread>

namespace quorin {
namespace {

void quit_hook(lua_State* L, lua_Debug* ar);

// Lives in a userdata held by the registry, so it goes with the Lua state. A count hook that stays
// set slows every script instruction by a fifth, so a thread only arms it now and then: a look for
// the quit then costs one SDL pump per QUIT_CHECK_PERIOD, and nothing in between.
class QuitWatch {
  // Small, as one instruction may copy megabytes; a clock read each step costs a closing script
  // little for the one second it may still run.
  static constexpr int GRACE_STEP = 16;
  static_assert(QUIT_GRACE_INSTRUCTIONS % GRACE_STEP == 0);

 public:
  explicit QuitWatch(std::weak_ptr<Engine> engine) : engine_(std::move(engine)) {}
  QuitWatch(const QuitWatch&) = delete;
  QuitWatch& operator=(const QuitWatch&) = delete;
  ~QuitWatch() { stop_arming(); }

  void start_arming(lua_State* L) {
    arming_ = std::thread([this, L] { arm_periodically(L); });
  }

  // Sets the hook of `L` under the lock that the arming thread takes, so the two never interleave.
  void set_hook(lua_State* L, int mask, int count, bool keep_arming) {
    const std::lock_guard lock(mutex_);
    arming_on_ = arming_on_ && keep_arming;
    if (mask == 0) {
      lua_sethook(L, nullptr, 0, 0);
    } else {
      lua_sethook(L, quit_hook, mask, count);
    }
  }

  void stop_arming() {
    {
      const std::lock_guard lock(mutex_);
      closing_ = true;
      arming_on_ = false;
    }
    wake_.notify_one();
    if (arming_.joinable()) arming_.join();
  }

  std::shared_ptr<Engine> engine() const { return engine_.lock(); }

  // Opens the grace: the script may go on for QUIT_GRACE_INSTRUCTIONS or QUIT_GRACE_TIME, whichever
  // ends first, looked at every GRACE_STEP instructions.
  void start_grace(lua_State* main, lua_State* running) {
    grace_started = true;
    grace_left_ = QUIT_GRACE_INSTRUCTIONS;
    grace_end_ = std::chrono::steady_clock::now() + QUIT_GRACE_TIME;
    set_hook(main, LUA_MASKCOUNT, GRACE_STEP, false);
    if (running != main) set_hook(running, LUA_MASKCOUNT, GRACE_STEP, false);
  }

  // Called by the hook once a grace step has run; answers whether the grace goes on.
  bool grace_goes_on() {
    grace_left_ -= GRACE_STEP;
    return grace_left_ > 0 && std::chrono::steady_clock::now() < grace_end_;
  }

  bool grace_started = false;  // a quit was seen while a script ran: it has its grace
  bool stopping = false;

 private:
  void arm_periodically(lua_State* L) {
    std::unique_lock lock(mutex_);
    while (!wake_.wait_for(lock, QUIT_CHECK_PERIOD, [this] { return closing_; })) {
      // Lua's own interpreter arms its interrupt from a signal handler the same way.
      if (arming_on_) lua_sethook(L, quit_hook, LUA_MASKCOUNT, 1);
    }
  }

  std::weak_ptr<Engine> engine_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool closing_ = false;
  bool arming_on_ = true;
  int grace_left_ = 0;
  std::chrono::steady_clock::time_point grace_end_;
  std::thread arming_;
};

char watch_key;

enum class Verdict : uint8_t { Go, Stop };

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
  if (watch->grace_started && watch->grace_goes_on()) return Verdict::Go;
  try {
    const std::shared_ptr<Engine> engine = watch->engine();
    if (!engine) {
      watch->set_hook(L, 0, 0, true);
      return Verdict::Go;
    }
    lua_State* main = engine->L();
    const bool taken = engine->engine_flags.quit_requested;
    if (!taken && !quit_pending(engine->platform)) {
      watch->set_hook(L, 0, 0, true);
      return Verdict::Go;
    }
    if (!watch->grace_started) {
      // A script that returns soon lets the loop take the quit after the input queued before it.
      watch->start_grace(main, L);
      return Verdict::Go;
    }
    if (!taken) quit_on_request(*engine);
    watch->stopping = true;
    // Every instruction from here on, so that a pcall around a loop cannot keep it alive.
    watch->set_hook(main, LUA_MASKCOUNT, 1, false);
    if (L != main) watch->set_hook(L, LUA_MASKCOUNT, 1, false);
    log::warn(log::Target::Script, "lua: the game is closing; stopping the script at {}", running_at(L));
  } catch (...) {
    // Out of memory while closing: stopping the script is still the right answer.
    watch->stopping = true;
    watch->set_hook(L, LUA_MASKCOUNT, 1, false);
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
  watch->stop_arming();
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
  new (memory) QuitWatch(*job->engine);
  lua_setmetatable(L, -2);
  lua_rawset(L, LUA_REGISTRYINDEX);
  return 0;
}

}  // namespace

Status install_quit_watch(lua_State* L, const std::weak_ptr<Engine>& engine) {
  StoreJob job{&engine};
  if (lua_cpcall(L, store_watch, &job) != 0) {
    std::string message = lua_isstring(L, -1) ? lua_tostring(L, -1) : "unknown error";
    lua_pop(L, 1);
    return Error("quit watch").with_cause(std::move(message));
  }
  try {
    find_watch(L)->start_arming(L);
  } catch (const std::system_error& e) {
    return Error("quit watch").with_cause(e.what());
  }
  return {};
}

}  // namespace quorin
