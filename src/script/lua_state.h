// Ownership of the one Lua 5.1 interpreter state.
#pragma once

#include "base/error.h"

#include <cstddef>
#include <memory>

#include <lua.hpp>

namespace quorin {

// What the scripts of a game may hold at once: hundreds of times what a game needs, and well short
// of taking the machine's memory when a script grows a table or a string without end.
inline constexpr size_t LUA_MEMORY_CAP = size_t{1} << 30;

// Owns a lua_State with every standard library open (base and coroutine, table, io, os, string,
// math, debug, package); closes it on destruction. Its allocator refuses any growth past the cap,
// which the script sees as Lua's own "not enough memory" error.
class LuaState {
 public:
  // Fails when the state cannot be allocated or a library fails to open.
  static Result<LuaState> create(size_t memory_cap = LUA_MEMORY_CAP);

  LuaState(LuaState&& other) noexcept;
  LuaState& operator=(LuaState&& other) noexcept;
  LuaState(const LuaState&) = delete;
  LuaState& operator=(const LuaState&) = delete;
  ~LuaState();

  lua_State* get() const { return state_; }

  // Bytes the state holds now.
  size_t memory_used() const;

  struct Budget {
    size_t cap = 0;
    size_t used = 0;
  };

 private:
  LuaState(lua_State* state, std::unique_ptr<Budget> budget) : budget_(std::move(budget)), state_(state) {}
  void close();

  std::unique_ptr<Budget> budget_;  // the allocator's; outlives the state
  lua_State* state_ = nullptr;
};

// A full garbage collection, protected. After a memory error the script's garbage can fill the state
// to its cap until the collector comes round to it; this frees it before the next script runs. A
// state made by LuaState lends the collection a little room past the cap, so it can start, and
// afterwards lowers the collector's pause where its next cycle would not fit within the cap.
void collect_lua_garbage(lua_State* L);

// lua_cpcall that, when memory runs out, collects the garbage and tries once more: a script that
// caught its own memory error and let the data go leaves the state full to its cap, and Lua 5.1
// collects nothing for a failed allocation. `f` must be safe to run twice. Returns the last try's
// status, its error value on the stack as lua_cpcall leaves it.
int lua_cpcall_collecting(lua_State* L, lua_CFunction f, void* ud);

}  // namespace quorin
