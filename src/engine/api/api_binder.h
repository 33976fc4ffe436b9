// Turns an operation into a qr function: `bind<&switch_view, Int, Text>` reads the script's
// arguments in the named kinds, hands the operation the part of the engine its first parameter
// asks for, and gives the script what the operation returns. A failed Status or Result is logged
// as "{qr name}: {message}" and the script gets 0.
#pragma once

#include "base/error.h"
#include "engine/api/api_value.h"
#include "engine/state/engine.h"
#include "engine/state/report_failure.h"

#include <array>
#include <cstddef>
#include <string>
#include <type_traits>
#include <utility>

namespace quorin {

// Argument kinds. `width` is how many script arguments a kind takes; the next kind reads on from there.
namespace arg_kind {

struct Int {
  static constexpr int width = 1;
  static int32_t read(const ApiArgs& args, int at) { return args.integer(at); }
};
struct Count {  // max(int, 0): channels and journal ids
  static constexpr int width = 1;
  static uint32_t read(const ApiArgs& args, int at) { return args.count(at); }
};
struct Flag {
  static constexpr int width = 1;
  static bool read(const ApiArgs& args, int at) { return args.flag(at); }
};
struct Number {  // unrounded
  static constexpr int width = 1;
  static double read(const ApiArgs& args, int at) { return args.number(at); }
};
struct Text {
  static constexpr int width = 1;
  static std::string read(const ApiArgs& args, int at) { return args.text(at); }
};
struct Both {  // the argument as number and as text, for values whose meaning depends on the key
  static constexpr int width = 1;
  static ApiArg read(const ApiArgs& args, int at) { return ApiArg{args.number(at), args.string(at)}; }
};
template <size_t N>
struct Texts {
  static constexpr int width = static_cast<int>(N);
  static std::array<std::string, N> read(const ApiArgs& args, int at) {
    std::array<std::string, N> texts;
    for (size_t i = 0; i < N; ++i) texts[i] = args.text(at + static_cast<int>(i));
    return texts;
  }
};
template <auto VALUE>
struct Fixed {  // a value of the row itself, no script argument
  static constexpr int width = 0;
  static auto read(const ApiArgs&, int) { return VALUE; }
};

}  // namespace arg_kind

using arg_kind::Both;
using arg_kind::Count;
using arg_kind::Fixed;
using arg_kind::Flag;
using arg_kind::Int;
using arg_kind::Number;
using arg_kind::Text;
using arg_kind::Texts;

namespace binder_detail {

// The part of the engine an operation works on, named by its first parameter.
template <typename Part>
Part& part_of(Engine& engine) {
  using Plain = std::remove_const_t<Part>;
  if constexpr (std::is_same_v<Plain, World>) {
    return engine.world;
  } else if constexpr (std::is_same_v<Plain, EngineFlags>) {
    return engine.engine_flags;
  } else if constexpr (std::is_same_v<Plain, JournalState>) {
    return engine.journal_state;
  } else if constexpr (std::is_same_v<Plain, MenuState>) {
    return engine.menu_state;
  } else if constexpr (std::is_same_v<Plain, SubtitleCues>) {
    return engine.subtitle_cues;
  } else {
    static_assert(std::is_same_v<Plain, GameState> || std::is_same_v<Plain, Engine>,
                  "an operation takes the engine, the game state or a part of it");
    return engine;
  }
}

template <typename F>
struct FirstParameter;
template <typename R, typename P, typename... A>
struct FirstParameter<R (*)(P&, A...)> {
  using type = P;
};

// Where each kind's first argument sits (arguments are numbered from 1).
template <typename... Kinds>
constexpr std::array<int, sizeof...(Kinds)> positions() {
  std::array<int, sizeof...(Kinds)> at{};
  [[maybe_unused]] int next = 1;  // unread when there are no arguments
  size_t i = 0;
  ((at[i++] = next, next += Kinds::width), ...);
  return at;
}

template <typename R>
ApiValue finish(std::string_view name, R&& result) {
  if constexpr (std::is_same_v<std::decay_t<R>, ApiValue>) {
    return std::forward<R>(result);
  } else if constexpr (std::is_same_v<std::decay_t<R>, Status>) {
    report_failure(name, result);
    return {};
  } else {
    if (!result) report_failure(name, Status(result.error()));  // a Result<T> whose value scripts never see
    return {};
  }
}

template <auto Fn, typename... Kinds, size_t... I>
ApiValue call(Engine& engine, std::string_view name, const ApiArgs& args, std::index_sequence<I...>) {
  constexpr std::array<int, sizeof...(Kinds)> at = positions<Kinds...>();
  auto& part = part_of<typename FirstParameter<decltype(Fn)>::type>(engine);
  if constexpr (std::is_void_v<decltype(Fn(part, Kinds::read(args, at[I])...))>) {
    Fn(part, Kinds::read(args, at[I])...);
    return {};
  } else {
    return finish(name, Fn(part, Kinds::read(args, at[I])...));
  }
}

template <auto Fn, typename... Kinds>
ApiValue bound(Engine& engine, std::string_view name, const ApiArgs& args) {
  return call<Fn, Kinds...>(engine, name, args, std::index_sequence_for<Kinds...>{});
}

}  // namespace binder_detail

template <auto Fn, typename... Kinds>
inline constexpr ApiHandler bind = &binder_detail::bound<Fn, Kinds...>;

}  // namespace quorin
