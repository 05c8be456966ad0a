#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/services/ServiceWorker.h"

namespace {

// The answers of several rounds arrive in the order their jobs were posted, each exactly once,
// however the rounds reuse their queues.
TEST(ServiceWorker, AnswersArriveOnceInOrderRoundAfterRound) {
  ServiceWorker worker;
  std::vector<int> got;
  worker.Deliver();  // nothing yet: nothing runs
  EXPECT_TRUE(got.empty());
  int next = 0;
  for (int round = 0; round < 3; ++round) {
    for (int k = 0; k < 20; ++k) {  // more than one block of the queue
      const int n = next++;
      worker.Post([&got, n] { return std::function<void()>([&got, n] { got.push_back(n); }); });
    }
    worker.WaitIdle();
    worker.Deliver();
    worker.Deliver();  // a second call in the same round hands over nothing again
  }
  ASSERT_EQ(got.size(), 60u);
  for (int i = 0; i < 60; ++i) EXPECT_EQ(got[static_cast<size_t>(i)], i);
}

// An answer may wait for the worker and deliver again from inside a delivery: the answers that
// came meanwhile run inside it, and the outer delivery still runs the rest of its own.
TEST(ServiceWorker, AnAnswerThatDeliversAgainLosesNothing) {
  ServiceWorker worker;
  std::vector<std::string> got;
  const auto answer = [&got](std::string tag) {
    return [&got, tag] { got.push_back(tag); };
  };
  worker.Post([&] {
    return std::function<void()>([&] {
      got.push_back("first");
      worker.Post([&] { return std::function<void()>(answer("inner")); });
      worker.WaitIdle();
      worker.Deliver();
    });
  });
  worker.Post([&] { return std::function<void()>(answer("second")); });
  worker.WaitIdle();
  worker.Deliver();
  worker.WaitIdle();
  worker.Deliver();
  EXPECT_EQ(got, (std::vector<std::string>{"first", "inner", "second"}));
}

}  // namespace
