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

}  // namespace

void collect_lua_garbage(lua_State* L) {
  void* ud = nullptr;
  auto* budget = lua_getallocf(L, &ud) == budgeted_alloc ? static_cast<LuaState::Budget*>(ud) : nullptr;
  const size_t cap = budget ? budget->cap : 0;
  if (budget) budget->cap = std::max(cap, budget->used) + COLLECTION_ROOM;
  // Protected: a finalizer may raise.
  if (lua_cpcall(L, collect_all, nullptr) != 0) lua_pop(L, 1);
  if (budget) budget->cap = cap;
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
