// A bounded single-producer queue whose ends notice when the other end is gone, so the video thread
// never blocks on a player that was dropped and the player sees when the thread has finished.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace quorin::video {

namespace detail {

template <typename T>
struct QueueState {
  explicit QueueState(std::size_t cap) : capacity(cap) {}
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<T> items;
  std::size_t capacity;
  std::size_t senders_waiting = 0;
  bool sender_open = true;
  bool receiver_open = true;
};

}  // namespace detail

template <typename T>
class QueueSender {
 public:
  QueueSender() = default;
  explicit QueueSender(std::shared_ptr<detail::QueueState<T>> state) : state_(std::move(state)) {}
  QueueSender(QueueSender&&) noexcept = default;
  QueueSender& operator=(QueueSender&& other) noexcept {
    if (this != &other) {
      close();
      state_ = std::move(other.state_);
    }
    return *this;
  }
  ~QueueSender() { close(); }

  // Blocks while the queue is full. False (and `item` dropped) when the receiver is gone.
  bool send(T item) {
    if (!state_) return false;
    std::unique_lock lock(state_->mutex);
    ++state_->senders_waiting;
    state_->changed.wait(lock, [&] { return !state_->receiver_open || state_->items.size() < state_->capacity; });
    --state_->senders_waiting;
    if (!state_->receiver_open) return false;
    state_->items.push_back(std::move(item));
    state_->changed.notify_all();
    return true;
  }

  void close() {
    if (!state_) return;
    {
      std::lock_guard lock(state_->mutex);
      state_->sender_open = false;
    }
    state_->changed.notify_all();
    state_.reset();
  }

 private:
  std::shared_ptr<detail::QueueState<T>> state_;
};

template <typename T>
struct TryReceived {
  std::optional<T> item;
  bool disconnected = false;  // no item, and the sender is gone: nothing more will come
};

template <typename T>
class QueueReceiver {
 public:
  QueueReceiver() = default;
  explicit QueueReceiver(std::shared_ptr<detail::QueueState<T>> state) : state_(std::move(state)) {}
  QueueReceiver(QueueReceiver&&) noexcept = default;
  QueueReceiver& operator=(QueueReceiver&& other) noexcept {
    if (this != &other) {
      close();
      state_ = std::move(other.state_);
    }
    return *this;
  }
  ~QueueReceiver() { close(); }

  // Blocks until an item arrives; empty once the sender is gone and the queue is drained.
  std::optional<T> receive() {
    if (!state_) return std::nullopt;
    std::unique_lock lock(state_->mutex);
    state_->changed.wait(lock, [&] { return !state_->sender_open || !state_->items.empty(); });
    return pop_locked();
  }

  TryReceived<T> try_receive() {
    if (!state_) return {std::nullopt, true};
    std::lock_guard lock(state_->mutex);
    auto item = pop_locked();
    const bool disconnected = !item && !state_->sender_open;
    return {std::move(item), disconnected};
  }

  // True while a sender is blocked waiting for room in the full queue.
  bool sender_waiting() const {
    if (!state_) return false;
    std::lock_guard lock(state_->mutex);
    return state_->senders_waiting > 0;
  }

  // Wakes a sender blocked on a full queue; its send then fails.
  void close() {
    if (!state_) return;
    {
      std::lock_guard lock(state_->mutex);
      state_->receiver_open = false;
      state_->items.clear();
    }
    state_->changed.notify_all();
    state_.reset();
  }

 private:
  std::optional<T> pop_locked() {
    if (state_->items.empty()) return std::nullopt;
    std::optional<T> item(std::move(state_->items.front()));
    state_->items.pop_front();
    state_->changed.notify_all();
    return item;
  }

  std::shared_ptr<detail::QueueState<T>> state_;
};

template <typename T>
std::pair<QueueSender<T>, QueueReceiver<T>> make_bounded_queue(std::size_t capacity) {
  auto state = std::make_shared<detail::QueueState<T>>(capacity < 1 ? 1 : capacity);
  return {QueueSender<T>(state), QueueReceiver<T>(state)};
}

}  // namespace quorin::video
