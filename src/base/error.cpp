/*
 * Keeps a failure as one message and a flat list of causes. Adding a cause appends at the inner
 * end; context puts a new message in front and makes the old one the first cause. So "b" caused by
 * "c", given the context "a", reads "a: b: c".
 */
#include "base/error.h"

#include <cstring>

namespace quorin {

Error Error::from_errno(std::string message, int errnum) {
  Error e(std::move(message));
  e.causes_.emplace_back(std::strerror(errnum));
  return e;
}

Error Error::with_cause(std::string cause) && {
  causes_.push_back(std::move(cause));
  return std::move(*this);
}

Error Error::with_cause(const Error& cause) && {
  causes_.push_back(cause.message_);
  causes_.insert(causes_.end(), cause.causes_.begin(), cause.causes_.end());
  return std::move(*this);
}

Error Error::context(std::string outer) && {
  Error e(std::move(outer));
  e.causes_.reserve(causes_.size() + 1);
  e.causes_.push_back(std::move(message_));
  for (auto& c : causes_) e.causes_.push_back(std::move(c));
  return e;
}

// Works on a copy, so the caller's error stays intact.
Error Error::context(std::string outer) const& { return Error(*this).context(std::move(outer)); }

std::string Error::full() const {
  std::string text = message_;
  for (const auto& c : causes_) {
    text += ": ";
    text += c;
  }
  return text;
}

}  // namespace quorin
