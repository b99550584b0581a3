/*
 * Checks how cancelling travels from a source to its tokens, their callbacks and the sources
 * linked to them. A callback runs once on cancel, or at once if it is registered too late,
 * provided its registration is still held. Linked sources pass a cancel down from parent to child
 * but not up. The last test races registering against cancelling on several threads.
 */
#include "async/cancellation.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "base/brindlet_error.h"

namespace brindlet {
namespace {

TEST(Cancellation, DefaultTokenIsNeverCancelled) {
  // A token without a source has nothing that could cancel it, yet registering on it must work.
  CancellationToken token;
  int calls = 0;
  auto registration = token.onCancel([&] { ++calls; });
  EXPECT_FALSE(token.isCancelled());
  EXPECT_NO_THROW(token.checkCancelled());
  EXPECT_EQ(calls, 0);
}

TEST(Cancellation, CancelCallsEachCallbackOnceAndTokensThrowAfterwards) {
  CancellationSource source;
  const CancellationToken token = source.token();
  int first = 0;
  int second = 0;
  auto a = token.onCancel([&] { ++first; });
  auto b = token.onCancel([&] { ++second; });
  EXPECT_NO_THROW(token.checkCancelled());

  source.cancel();
  // The repeated cancel must not run the callbacks again, so both counts stay at 1.
  source.cancel();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
  EXPECT_TRUE(token.isCancelled());
  EXPECT_TRUE(source.isCancelled());
  EXPECT_THROW(token.checkCancelled(), CancelledError);
}

TEST(Cancellation, LateCallbackRunsAtOnceAndDroppedOneNever) {
  CancellationSource source;
  int dropped = 0;
  { auto registration = source.token().onCancel([&] { ++dropped; }); }
  // The registration ended with its block above, which withdrew the callback before this cancel.
  source.cancel();
  EXPECT_EQ(dropped, 0);

  int late = 0;
  auto registration = source.token().onCancel([&] { ++late; });
  EXPECT_EQ(late, 1);
}

TEST(Cancellation, LinkedSourceFollowsItsParentButNotTheOtherWay) {
  CancellationSource parent;
  CancellationSource child(parent.token());
  CancellationSource grandchild(child.token());
  CancellationSource independent;

  child.cancel();
  EXPECT_FALSE(parent.isCancelled());
  EXPECT_TRUE(grandchild.isCancelled());

  // Linked after child was cancelled, and still live, because that cancel did not reach the
  // parent.
  CancellationSource sibling(parent.token());
  parent.cancel();
  EXPECT_TRUE(sibling.isCancelled());
  EXPECT_FALSE(independent.isCancelled());
  // A source linked to a parent that is already cancelled starts out cancelled.
  EXPECT_TRUE(CancellationSource(parent.token()).isCancelled());
}

TEST(Cancellation, ChainHoldsWhenTheMiddleSourceIsGone) {
  CancellationSource root;
  CancellationToken leaf;
  {
    CancellationSource middle(root.token());
    // The inner source is a temporary that dies with this statement, and middle dies with the
    // block. Only the leaf token is left to carry the link to root.
    leaf = CancellationSource(middle.token()).token();
  }
  int calls = 0;
  auto registration = leaf.onCancel([&] { ++calls; });
  root.cancel();
  EXPECT_TRUE(leaf.isCancelled());
  EXPECT_EQ(calls, 1);
}

TEST(Cancellation, EveryCallbackRunsOnceWhenRegisteringRacesWithCancel) {
  CancellationSource source;
  std::atomic<int> calls = 0;
  std::atomic<int> registered = 0;
  // Declared outside the threads so the registrations outlive them; destroying one early would
  // withdraw its callback and lower the count.
  std::vector<std::vector<CancellationRegistration>> kept(4);
  std::vector<std::thread> threads;
  for (auto& mine : kept) {
    threads.emplace_back([&] {
      for (int i = 0; i < 200; ++i) {
        // The linked source dies at once, so the kept registration alone must hold the chain to
        // the shared source.
        mine.push_back(CancellationSource(source.token()).token().onCancel([&] { ++calls; }));
        { auto dropped = source.token().onCancel([] {}); }
        ++registered;
      }
    });
  }
  // Cancelling waits for 300 of the 800 rounds, so callbacks are registered before, around and
  // possibly after it.
  threads.emplace_back([&] {
    while (registered < 300) std::this_thread::yield();
    source.cancel();
  });
  for (auto& thread : threads) thread.join();
  // 4 threads with 200 callbacks each make 800: a lost callback would give less, a repeated one
  // more.
  EXPECT_EQ(calls.load(), 800);
}

}  // namespace
}  // namespace brindlet
