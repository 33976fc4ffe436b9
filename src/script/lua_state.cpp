#include "script/lua_state.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace quorin {
namespace {

int open_libraries(lua_State* L) {
  luaL_openlibs(L);
  return 0;
}

// Lua's own allocator with a budget: a block may always shrink or be freed, and may grow only
// while the total stays under the cap.
void* budgeted_alloc(void* ud, void* block, size_t old_size, size_t new_size) {
  auto* budget = static_cast<LuaState::Budget*>(ud);
  if (new_size == 0) {
    std::free(block);
    budget->used -= old_size;
    return nullptr;
  }
  // `used` may stand above the cap after a collection that was lent room.
  const size_t room = budget->cap > budget->used ? budget->cap - budget->used : 0;
  if (new_size > old_size && new_size - old_size > room) return nullptr;
  void* moved = std::realloc(block, new_size);
  if (moved == nullptr) return nullptr;
  budget->used = budget->used - old_size + new_size;
  return moved;
}

// What luaL_newstate sets: an error outside any protected call says why before Lua aborts.
int report_panic(lua_State* L) {
  const char* message = lua_tostring(L, -1);
  std::fprintf(stderr, "PANIC: unprotected error in call to Lua API (%s)\n", message ? message : "?");
  return 0;
}

int collect_all(lua_State* L) {
  lua_gc(L, LUA_GCCOLLECT, 0);
  return 0;
}

// Enough for the protected call's own closure and what a finalizer might need.
constexpr size_t COLLECTION_ROOM = size_t{64} << 10;

// A cycle at every allocation: below this the collector would start before anything has grown.
constexpr size_t MIN_PAUSE = 100;

// After a collection Lua waits for the state to grow to `pause` percent of what survived before it
// starts the next cycle, which then runs step by step beside the script's allocations. Where the
// cycle would start past the cap, or could not end before it, the garbage stays until an allocation
// fails. So the pause is lowered until the next cycle fits within the cap where it can, and the
// collector is restarted, as the threshold the collection just set still uses the old pause.
void keep_next_cycle_within(lua_State* L, size_t live, size_t cap) {
  const int pause = lua_gc(L, LUA_GCSETPAUSE, 0);
  lua_gc(L, LUA_GCSETPAUSE, pause);
  const int stepmul = lua_gc(L, LUA_GCSETSTEPMUL, 0);
  lua_gc(L, LUA_GCSETSTEPMUL, stepmul);
  // A cycle marks about stepmul / 100 bytes of the survivors for each byte the script allocates,
  // and counts more than it allocates: twice the documented room is held back for it.
  const size_t hundredth = std::max<size_t>(live / 100, 1);
  const size_t during_cycle = stepmul > 0 ? 2 * hundredth * 100 * 100 / static_cast<size_t>(stepmul) : 0;
  const size_t start_by = cap > during_cycle ? cap - during_cycle : 0;
  const auto planned = static_cast<size_t>(std::max(pause, 0));
  if (hundredth * planned <= start_by) return;
  const size_t fitting = std::min(std::max(start_by / hundredth, MIN_PAUSE), planned);
  lua_gc(L, LUA_GCSETPAUSE, static_cast<int>(fitting));
  lua_gc(L, LUA_GCRESTART, 0);
}

}  // namespace

void collect_lua_garbage(lua_State* L) {
  void* ud = nullptr;
  auto* budget = lua_getallocf(L, &ud) == budgeted_alloc ? static_cast<LuaState::Budget*>(ud) : nullptr;
  const size_t cap = budget ? budget->cap : 0;
  if (budget) budget->cap = std::max(cap, budget->used) + COLLECTION_ROOM;
  // Protected: a finalizer may raise.
  if (lua_cpcall(L, collect_all, nullptr) != 0) lua_pop(L, 1);
  if (budget) {
    budget->cap = cap;
    keep_next_cycle_within(L, budget->used, cap);
  }
}

int lua_cpcall_collecting(lua_State* L, lua_CFunction f, void* ud) {
  const int status = lua_cpcall(L, f, ud);
  if (status != LUA_ERRMEM) return status;
  lua_pop(L, 1);
  collect_lua_garbage(L);
  return lua_cpcall(L, f, ud);
}

Result<LuaState> LuaState::create(size_t memory_cap) {
  auto budget = std::make_unique<Budget>(Budget{memory_cap, 0});
  lua_State* L = lua_newstate(budgeted_alloc, budget.get());
  if (L == nullptr) return Error("lua: cannot create the interpreter state");
  lua_atpanic(L, report_panic);
  LuaState state(L, std::move(budget));
  // Opening the libraries allocates and may raise: run it protected.
  if (lua_cpcall(L, open_libraries, nullptr) != 0) {
    const char* message = lua_tostring(L, -1);
    return Error("lua: cannot open the standard libraries").with_cause(message != nullptr ? message : "unknown error");
  }
  lua_settop(L, 0);
  return state;
}

size_t LuaState::memory_used() const { return budget_ ? budget_->used : 0; }

void LuaState::close() {
  if (state_ != nullptr) lua_close(std::exchange(state_, nullptr));
  budget_.reset();
}

LuaState::LuaState(LuaState&& other) noexcept
    : budget_(std::move(other.budget_)), state_(std::exchange(other.state_, nullptr)) {}

LuaState& LuaState::operator=(LuaState&& other) noexcept {
  if (this != &other) {
    close();
    budget_ = std::move(other.budget_);
    state_ = std::exchange(other.state_, nullptr);
  }
  return *this;
}

LuaState::~LuaState() { close(); }

}  // namespace quorin
