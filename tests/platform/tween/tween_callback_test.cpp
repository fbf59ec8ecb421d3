#include "platform/tween/tween_callback.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>

namespace tf {
namespace {

// A capture that counts its live copies, so that a callback holding it is seen to release it.
template <std::size_t Padding>
auto CountingCallable(const std::shared_ptr<int>& calls) {
  return [calls, pad = std::array<char, Padding>{}] { *calls += 1 + pad[0]; };
}

// Small callables live inside the callback and large ones on the heap; both must be called,
// carried by moves and released exactly once.
template <std::size_t Padding>
void CallsMovesAndReleases() {
  auto calls = std::make_shared<int>(0);
  TweenCallback first = CountingCallable<Padding>(calls);
  EXPECT_EQ(calls.use_count(), 2);
  TweenCallback second = std::move(first);
  EXPECT_FALSE(first);  // NOLINT(bugprone-use-after-move): a moved-from callback is empty
  first();              // and calling it does nothing
  second();
  EXPECT_EQ(*calls, 1);
  EXPECT_EQ(calls.use_count(), 2);
  TweenCallback other = CountingCallable<Padding>(calls);
  other = std::move(second);  // the callable it held is released, the moved one carried over
  EXPECT_EQ(calls.use_count(), 2);
  other();
  EXPECT_EQ(*calls, 2);
  other.Reset();
  EXPECT_FALSE(other);
  EXPECT_EQ(calls.use_count(), 1);
}

TEST(TweenCallback, CallsMovesAndReleasesCallablesInsideAndOnTheHeap) {
  {
    SCOPED_TRACE("inside");
    static_assert(sizeof(CountingCallable<8>(nullptr)) <= TweenCallback::InlineSize);
    CallsMovesAndReleases<8>();
  }
  {
    SCOPED_TRACE("on the heap");
    static_assert(sizeof(CountingCallable<64>(nullptr)) > TweenCallback::InlineSize);
    CallsMovesAndReleases<64>();
  }
}

TEST(TweenCallback, EmptyFunctionsGiveAnEmptyCallback) {
  EXPECT_FALSE(TweenCallback(std::function<void()>()));
  EXPECT_FALSE(TweenCallback(nullptr));
  void (*none)() = nullptr;
  EXPECT_FALSE(TweenCallback(none));
  int calls = 0;
  TweenCallback wrapped = std::function<void()>([&] { ++calls; });
  ASSERT_TRUE(wrapped);
  wrapped();
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace tf
