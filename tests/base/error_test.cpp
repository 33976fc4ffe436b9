/*
 * Checks that an error's full text joins its message and its causes with colons, outermost first,
 * and that a result holds either a value or such an error.
 */
#include "base/error.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace quorin {
namespace {

TEST(Error, ChainsCausesOutermostFirst) {
  Error inner = Error::from_errno("open /g/game.res", ENOENT);
  EXPECT_EQ(inner.full(), "open /g/game.res: No such file or directory");
  Error outer = std::move(inner).context("window was not created");
  EXPECT_EQ(outer.message(), "window was not created");
  EXPECT_EQ(outer.full(), "window was not created: open /g/game.res: No such file or directory");
}

TEST(Error, ResultHoldsValueOrError) {
  Result<int> good = 7;
  ASSERT_TRUE(good.ok());
  EXPECT_EQ(*good, 7);
  Result<int> bad = Error("nope");
  ASSERT_FALSE(bad.ok());
  EXPECT_EQ(bad.error().full(), "nope");
  // A default-constructed Status means success; one made from an Error is a failure.
  Status fine;
  EXPECT_TRUE(fine.ok());
  Status failed = Error("x").with_cause("y");
  EXPECT_EQ(failed.error().full(), "x: y");
}

}  // namespace
}  // namespace quorin
