#include <gtest/gtest.h>

#include <thread>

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
  auto [tx, rx] = make_bounded_queue<int>(1);
  ASSERT_TRUE(tx.send(1));
  bool second = true;
  std::thread sender([&, &tx = tx] { second = tx.send(2); });  // blocks: the queue is full
  rx.close();
  sender.join();
  EXPECT_FALSE(second);
  EXPECT_FALSE(tx.send(3));
}

TEST(BoundedQueue, ABlockedSenderResumesWhenAnItemIsTaken) {
  auto [tx, rx] = make_bounded_queue<int>(1);
  std::thread sender([&tx = tx] {
    for (int i = 0; i < 100; ++i) ASSERT_TRUE(tx.send(i));
    tx.close();
  });
  int expected = 0;
  while (auto item = rx.receive()) EXPECT_EQ(*item, expected++);
  sender.join();
  EXPECT_EQ(expected, 100);
}

}  // namespace
}  // namespace quorin::video
