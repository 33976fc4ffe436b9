// Error values with a chain of causes, and Result<T> for functions that can fail.
//
// An error reads as its message followed by each cause, each preceded by ": ", e.g.
// "startup failed: window was not created" or "open /g/game.res: No such file or directory".
#pragma once

#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace quorin {

class Error {
 public:
  explicit Error(std::string message) : message_(std::move(message)) {}

  // Builds an error for errno-style failures: the message, caused by strerror(errnum).
  static Error from_errno(std::string message, int errnum);

  // Appends a cause (and, for an Error, its own causes) after the existing ones.
  Error with_cause(std::string cause) &&;
  Error with_cause(const Error& cause) &&;

  // Wraps this error as the cause of a new outer message.
  Error context(std::string outer) &&;
  Error context(std::string outer) const&;

  const std::string& message() const { return message_; }
  const std::vector<std::string>& causes() const { return causes_; }

  // The message followed by ": cause" for every cause.
  std::string full() const;

 private:
  std::string message_;
  std::vector<std::string> causes_;  // outermost first
};

// Holds a T or an Error. Result<void> holds nothing or an Error.
template <typename T>
class [[nodiscard]] Result {
 public:
  Result(T value) : v_(std::move(value)) {}
  Result(Error error) : v_(std::move(error)) {}

  bool ok() const { return v_.index() == 0; }
  explicit operator bool() const { return ok(); }

  T& value() & { return std::get<0>(v_); }
  const T& value() const& { return std::get<0>(v_); }
  T&& value() && { return std::get<0>(std::move(v_)); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }

  const Error& error() const& { return std::get<1>(v_); }
  Error&& error() && { return std::get<1>(std::move(v_)); }

 private:
  std::variant<T, Error> v_;
};

template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Error error) : error_(std::move(error)), failed_(true) {}

  bool ok() const { return !failed_; }
  explicit operator bool() const { return ok(); }
  const Error& error() const& { return error_; }
  Error&& error() && { return std::move(error_); }

 private:
  Error error_{""};
  bool failed_ = false;
};

using Status = Result<void>;

}  // namespace quorin
