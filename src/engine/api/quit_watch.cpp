#include "engine/api/quit_watch.h"

#include "base/log.h"
#include "engine/api/watched_coroutines.h"
#include "engine/loop/engine_exit.h"
#include "engine/state/engine.h"
#include "platform/quit_peek.h"
#include "platform/quit_signal.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <new>
#include <string>
#include <system_error>
#include <thread>

namespace quorin {
namespace {

using SteadyClock = std::chrono::steady_clock;

void quit_hook(lua_State* L, lua_Debug* ar);

// An instant that any thread may set and read; none until set.
class Moment {
 public:
  bool is_set() const { return ns_.load(std::memory_order_acquire) != NONE; }
  void set_once(SteadyClock::time_point t) {
    int64_t none = NONE;
    ns_.compare_exchange_strong(none, t.time_since_epoch().count(), std::memory_order_acq_rel);
  }
  // How long ago it was set; zero when it never was.
  SteadyClock::duration age(SteadyClock::time_point now) const {
    const int64_t ns = ns_.load(std::memory_order_acquire);
    return ns == NONE ? SteadyClock::duration::zero() : now - SteadyClock::time_point(SteadyClock::duration(ns));
  }

 private:
  static constexpr int64_t NONE = std::numeric_limits<int64_t>::min();
  std::atomic<int64_t> ns_{NONE};
};

// Lives in a userdata held by the registry, so it goes with the Lua state. A count hook that stays
// set slows every script instruction by a fifth, so the thread that runs only has it armed now and
// then: a look for the quit then costs one SDL pump per QUIT_CHECK_PERIOD, and nothing in between.
// The coroutine functions say which thread runs, so the arming reaches a loop inside a coroutine.
class QuitWatch final : public ThreadSwitches {
  // Small, as one instruction may copy megabytes; a clock read each step costs a closing script
  // little for the one second it may still run.
  static constexpr int GRACE_STEP = 16;
  static_assert(QUIT_GRACE_INSTRUCTIONS % GRACE_STEP == 0);

 public:
  QuitWatch(std::weak_ptr<Engine> engine, lua_State* main, std::shared_ptr<SettingsKeeper> keeper)
      : engine_(std::move(engine)), keeper_(std::move(keeper)), running_(main) {}
  QuitWatch(const QuitWatch&) = delete;
  QuitWatch& operator=(const QuitWatch&) = delete;
  ~QuitWatch() { stop_watching(); }

  void start_watching() {
    watching_ = std::thread([this] { watch_periodically(); });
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

  void stop_watching() {
    {
      const std::lock_guard lock(mutex_);
      closing_ = true;
      arming_on_ = false;
    }
    wake_.notify_one();
    if (watching_.joinable()) watching_.join();
  }

  // No lock: the thread that arms sees the resumer or `co`, and both live through the resume.
  void resuming(lua_State* co) override {
    running_.store(co, std::memory_order_release);
    if (closing_count_ != 0) hook_once(co);
  }

  // The coroutine may be collected once it no longer runs, so an arming that read it must be over
  // before the resumer goes on. Both sides store, then load the other's word, in one total order:
  // an arming that read the coroutine had raised its flag before, and is waited for. Cheaper than a
  // lock on every switch.
  void resumed(lua_State* resumer) override {
    running_.store(resumer, std::memory_order_seq_cst);
    while (arming_now_.load(std::memory_order_seq_cst)) std::this_thread::yield();
    if (closing_count_ != 0) hook_once(resumer);
  }

  std::shared_ptr<Engine> engine() const { return engine_.lock(); }
  SettingsKeeper& keeper() { return *keeper_; }

  // Opens the grace: the script may go on for QUIT_GRACE_INSTRUCTIONS or QUIT_GRACE_TIME, whichever
  // ends first, looked at every GRACE_STEP instructions by every thread that runs meanwhile.
  void start_grace(lua_State* main, lua_State* running) {
    grace_started = true;
    grace_left_ = QUIT_GRACE_INSTRUCTIONS;
    const SteadyClock::time_point now = SteadyClock::now();
    grace_end_ = now + QUIT_GRACE_TIME;
    quit_known_.set_once(now);
    hook_every(GRACE_STEP, main, running);
  }

  // Called by the hook once a grace step has run; answers whether the grace goes on.
  bool grace_goes_on() {
    grace_left_ -= GRACE_STEP;
    return grace_left_ > 0 && SteadyClock::now() < grace_end_;
  }

  // From here on every instruction of every thread that runs raises, so that a pcall around a loop
  // cannot keep it alive.
  void stop(lua_State* main, lua_State* running) {
    stopping = true;
    hook_every(1, main, running);
  }

  void bind_to_process() {
    count_quit_signals();
    signals_before_ = quit_signals_counted();
    bound_to_process_.store(true, std::memory_order_release);
  }
  void scripts_ended() { scripts_ended_.store(true, std::memory_order_release); }
  void state_closing() { state_closing_.set_once(SteadyClock::now()); }

  bool grace_started = false;  // a quit was seen while a script ran: it has its grace
  bool stopping = false;

 private:
  // Setting a hook starts its count anew: threads that switch more often than every
  // closing_count_ instructions would never reach it if each switch set it again.
  void hook_once(lua_State* L) {
    if (lua_gethook(L) != quit_hook || lua_gethookcount(L) != closing_count_) {
      set_hook(L, LUA_MASKCOUNT, closing_count_, false);
    }
  }

  void hook_every(int count, lua_State* main, lua_State* running) {
    closing_count_ = count;
    set_hook(main, LUA_MASKCOUNT, count, false);
    if (running != main) set_hook(running, LUA_MASKCOUNT, count, false);
  }

  void watch_periodically() {
    std::unique_lock lock(mutex_);
    while (!wake_.wait_for(lock, QUIT_CHECK_PERIOD, [this] { return closing_; })) {
      // Lua's own interpreter arms its interrupt from a signal handler the same way.
      if (arming_on_) {
        arming_now_.store(true, std::memory_order_seq_cst);
        lua_sethook(running_.load(std::memory_order_seq_cst), quit_hook, LUA_MASKCOUNT, 1);
        arming_now_.store(false, std::memory_order_release);
      }
      if (last_resort_due()) {
        lock.unlock();
        end_process();
      }
    }
  }

  // Only for the program's own run: once a quit is known (a signal, or one the hook saw) and the
  // scripts have not ended within the grace and LAST_RESORT_DELAY, or the state's finalizers run
  // that long, no hook will ever end what holds the main thread.
  bool last_resort_due() {
    if (!bound_to_process_.load(std::memory_order_acquire)) return false;
    const SteadyClock::time_point now = SteadyClock::now();
    constexpr SteadyClock::duration limit = QUIT_GRACE_TIME + LAST_RESORT_DELAY;
    if (state_closing_.is_set()) return state_closing_.age(now) >= limit;
    if (scripts_ended_.load(std::memory_order_acquire)) return false;
    if (quit_signals_counted() != signals_before_) quit_known_.set_once(now);
    return quit_known_.is_set() && quit_known_.age(now) >= limit;
  }

  [[noreturn]] void end_process() {
    const bool closing = state_closing_.is_set();
    const double held =
        std::chrono::duration<double>((closing ? state_closing_ : quit_known_).age(SteadyClock::now())).count();
    log::error(log::Target::Script,
               "lua: the game is closing, but a script has held it for {:.1f} s and cannot be stopped (a finalizer "
               "or a C function that never returns); ending the process",
               held);
    // The game's own quit has written what it writes by the time the state closes.
    if (!closing) {
      if (auto copy = keeper_->take()) {
        if (auto saved = save_settings(copy->settings, copy->file); !saved) {
          log::warn(log::Target::Engine, "saving settings: {}", saved.error().full());
        }
      }
    }
    log::logger(log::Target::Script).flush();
    // Nothing else may run: the main thread still runs the script, so no destructor or exit
    // handler can safely touch what it holds.
    std::_Exit(0);
  }

  std::weak_ptr<Engine> engine_;
  std::shared_ptr<SettingsKeeper> keeper_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool closing_ = false;
  bool arming_on_ = true;
  std::atomic<lua_State*> running_;
  std::atomic<bool> arming_now_{false};  // the thread that arms may be setting running_'s hook
  int closing_count_ = 0;                // the hook count every thread that runs gets: 0 none, else grace or stop
  int grace_left_ = 0;
  SteadyClock::time_point grace_end_;
  std::atomic<bool> bound_to_process_{false};
  std::atomic<bool> scripts_ended_{false};
  uint64_t signals_before_ = 0;  // written before bound_to_process_ is set
  Moment quit_known_;
  Moment state_closing_;
  std::thread watching_;  // last: started once everything above exists
};

char watch_key;

enum class Verdict : uint8_t { Go, Stop };

std::string running_at(lua_State* L) {
  lua_Debug ar;
  if (lua_getstack(L, 0, &ar) == 0 || lua_getinfo(L, "Sl", &ar) == 0) return "?";
  return std::string(ar.short_src) + ":" + std::to_string(ar.currentline);
}

// The registry's userdata holds a pointer, so that the coroutine functions, which hold the
// userdata too, find it null once the watch is gone.
QuitWatch* find_watch(lua_State* L) {
  lua_pushlightuserdata(L, &watch_key);
  lua_rawget(L, LUA_REGISTRYINDEX);
  auto* held = static_cast<ThreadSwitches**>(lua_touserdata(L, -1));
  lua_pop(L, 1);
  return held == nullptr ? nullptr : static_cast<QuitWatch*>(*held);
}

// Everything with a destructor lives and dies in here: the hook may raise once it returns.
Verdict look_for_quit(lua_State* L) noexcept {
  QuitWatch* watch = find_watch(L);
  if (watch == nullptr) {
    lua_sethook(L, nullptr, 0, 0);
    return Verdict::Go;
  }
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
    // Fresh for a last resort, which cannot read the settings while the main thread holds them.
    if (!taken && !engine->launch_options.suppresses_settings_write()) {
      watch->keeper().keep(engine->settings, engine->settings_folder / "quorin.cfg");
    }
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
    watch->stop(main, L);
    log::warn(log::Target::Script, "lua: the game is closing; stopping the script at {}", running_at(L));
  } catch (...) {
    // Out of memory while closing: stopping the script is still the right answer.
    watch->stop(L, L);
  }
  return Verdict::Stop;
}

void quit_hook(lua_State* L, lua_Debug* /*ar*/) {
  if (look_for_quit(L) == Verdict::Go) return;
  lua_pushliteral(L, "the game is closing");
  lua_error(L);
}

int watch_gc(lua_State* L) {
  auto* held = static_cast<ThreadSwitches**>(lua_touserdata(L, 1));
  if (held == nullptr || *held == nullptr) return 0;
  auto* watch = static_cast<QuitWatch*>(*held);
  watch->stop_watching();
  // lua_close may still run scripts (__gc) after this: none of them may reach a freed watch.
  if (find_watch(L) == watch) lua_sethook(L, nullptr, 0, 0);
  *held = nullptr;
  delete watch;
  return 0;
}

struct StoreJob {
  const std::weak_ptr<Engine>* engine;
  std::shared_ptr<SettingsKeeper> keeper;
};

int store_watch(lua_State* L) {
  auto* job = static_cast<StoreJob*>(lua_touserdata(L, 1));
  lua_pushlightuserdata(L, &watch_key);
  auto* held = static_cast<ThreadSwitches**>(lua_newuserdata(L, sizeof(ThreadSwitches*)));
  *held = nullptr;
  lua_createtable(L, 0, 1);
  lua_pushcfunction(L, watch_gc);
  lua_setfield(L, -2, "__gc");
  lua_setmetatable(L, -2);
  watch_coroutines(L, -1);
  // Made only once nothing can raise any more, so that the finalizer always owns it.
  auto* watch = new (std::nothrow) QuitWatch(*job->engine, L, std::move(job->keeper));
  if (watch == nullptr) return luaL_error(L, "not enough memory");
  *held = watch;
  lua_rawset(L, LUA_REGISTRYINDEX);
  return 0;
}

QuitWatch* watch_of(const Engine& engine) {
  lua_State* L = engine.L();
  return L == nullptr ? nullptr : find_watch(L);
}

}  // namespace

Status install_quit_watch(lua_State* L, const std::weak_ptr<Engine>& engine) {
  const std::shared_ptr<Engine> owner = engine.lock();
  StoreJob job{&engine, owner ? owner->settings_keeper : std::make_shared<SettingsKeeper>()};
  if (owner && !owner->launch_options.suppresses_settings_write()) {
    job.keeper->keep(owner->settings, owner->settings_folder / "quorin.cfg");
  }
  if (lua_cpcall(L, store_watch, &job) != 0) {
    std::string message = lua_isstring(L, -1) ? lua_tostring(L, -1) : "unknown error";
    lua_pop(L, 1);
    return Error("quit watch").with_cause(std::move(message));
  }
  try {
    find_watch(L)->start_watching();
  } catch (const std::system_error& e) {
    return Error("quit watch").with_cause(e.what());
  }
  return {};
}

void arm_last_resort(Engine& engine) {
  if (QuitWatch* watch = watch_of(engine)) watch->bind_to_process();
}

void scripts_ended(Engine& engine) {
  QuitWatch* watch = watch_of(engine);
  if (watch != nullptr) watch->scripts_ended();
  if (engine.save_worker) engine.save_worker->wait_idle();
  if (watch != nullptr) watch->state_closing();
}

}  // namespace quorin
