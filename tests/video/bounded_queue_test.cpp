/*
 * Checks the bounded queue between a sender and a receiver: items keep their order, items queued
 * before a close are still delivered before the end is reported, and a send into a full queue
 * blocks until an item is taken or the receiver closes.
 */
#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <thread>
#include <utility>

#include "support/bounded_wait.h"
#include "video/bounded_queue.h"

namespace quorin::video {
namespace {

TEST(BoundedQueue, ItemsArriveInOrderThenTheEndIsReported) {
  auto [tx, rx] = make_bounded_queue<int>(4);
  EXPECT_TRUE(tx.send(1));
  EXPECT_TRUE(tx.send(2));
  auto first = rx.try_receive();
  ASSERT_TRUE(first.item);
  EXPECT_EQ(*first.item, 1);
  tx.close();
  EXPECT_EQ(rx.receive(), 2) << "items sent before the close still arrive";
  auto last = rx.try_receive();
  EXPECT_FALSE(last.item);
  EXPECT_TRUE(last.disconnected);
  EXPECT_FALSE(rx.receive());
}

TEST(BoundedQueue, EmptyIsNotDisconnected) {
  auto [tx, rx] = make_bounded_queue<int>(1);
  auto got = rx.try_receive();
  EXPECT_FALSE(got.item);
  EXPECT_FALSE(got.disconnected);
}

TEST(BoundedQueue, ClosingTheReceiverReleasesABlockedSender) {
  // The detached thread shares ownership of the queue and the promise, so if send never returned,
  // the test would fail at its time bound instead of hanging in a join, and neither object would
  // be destroyed under the thread.
  auto queue = std::make_shared<std::pair<QueueSender<int>, QueueReceiver<int>>>(make_bounded_queue<int>(1));
  auto& [tx, rx] = *queue;
  ASSERT_TRUE(tx.send(1));
  EXPECT_FALSE(rx.sender_waiting()) << "a send into room does not wait";
  auto second = std::make_shared<std::promise<bool>>();
  std::future<bool> sent = second->get_future();
  std::thread([queue, second] { second->set_value(queue->first.send(2)); }).detach();
  ASSERT_TRUE(testing::wait_until([&rx = rx] { return rx.sender_waiting(); })) << "the sender never blocked";
  rx.close();
  ASSERT_EQ(sent.wait_for(testing::HANG_BOUND), std::future_status::ready) << "the sender is still blocked";
  EXPECT_FALSE(sent.get());
  EXPECT_FALSE(tx.send(3));
}

TEST(BoundedQueue, ABlockedSenderResumesWhenAnItemIsTaken) {
  auto [tx, rx] = make_bounded_queue<int>(1);
  std::thread sender([&tx = tx] {
    for (int i = 0; i < 100; ++i) ASSERT_TRUE(tx.send(i));
    // Without this close the receive loop below would wait forever after item 99.
    tx.close();
  });
  int expected = 0;
  while (auto item = rx.receive()) EXPECT_EQ(*item, expected++);
  sender.join();
  EXPECT_EQ(expected, 100);
}

}  // namespace
}  // namespace quorin::video
