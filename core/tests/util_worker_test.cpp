#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <stdexcept>
#include <thread>
#include <vector>

#include "pages/view/TaskQueue.h"
#include "util/WorkerThread.h"

namespace {

// Runs one task on the worker and waits for it: everything posted before it
// has run by then.
void Drain(CWorkerThread& w) {
  std::promise<void> done;
  w.Post([&] { done.set_value(); });
  done.get_future().wait();
}

void SpinUntil(const std::function<bool()>& cond) {
  while (!cond()) std::this_thread::yield();
}

TEST(TaskQueue, OrderCloseAndReopen) {
  CTaskQueue q;
  std::vector<int> seen;
  for (int i = 0; i < 3; ++i) q.Push([&seen, i] { seen.push_back(i); });
  for (int i = 0; i < 3; ++i) q.WaitPop()();
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2}));

  q.Close();
  q.Push([] {});
  EXPECT_FALSE(q.WaitPop());  // closed: empty at once, the task stays
  q.Open();
  EXPECT_TRUE(q.WaitPop());

  // A waiter blocked on an empty open queue is released by Close.
  auto waiter = std::async(std::launch::async, [&] { return bool(q.WaitPop()); });
  q.Close();
  EXPECT_FALSE(waiter.get());
}

TEST(WorkerThread, TasksPostedBeforeStartRunInOrder) {
  CWorkerThread w("Test");
  std::vector<int> seen;
  for (int i = 0; i < 5; ++i) w.Post([&seen, i] { seen.push_back(i); });
  w.Start();
  Drain(w);
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4}));
  w.Stop(true);
  EXPECT_FALSE(w.IsRunning());

  // Start again: a new thread runs later tasks.
  std::thread::id first;
  w.Start();
  w.Post([&] { first = std::this_thread::get_id(); });
  Drain(w);
  EXPECT_NE(first, std::thread::id());
  w.Stop(true);
}

TEST(WorkerThread, StopWaitsForTheRunningTaskAndDropsTheRest) {
  CWorkerThread w("Long");
  w.Start();
  std::promise<void> entered, release;
  std::atomic<bool> laterRan{false};
  w.Post([&] {
    entered.set_value();
    release.get_future().wait();
  });
  w.Post([&] { laterRan = true; });
  entered.get_future().wait();
  auto stopper = std::async(std::launch::async, [&] { w.Stop(true); });
  SpinUntil([&] { return !w.IsRunning(); });  // Stop has cleared and closed the queue
  release.set_value();
  stopper.get();
  EXPECT_FALSE(laterRan);

  // An idle worker stops at once.
  CWorkerThread idle("Idle");
  idle.Start();
  idle.Stop(true);
  EXPECT_FALSE(idle.IsRunning());
}

TEST(WorkerThread, ExceptionsOfAnyTypeAreReportedAndTheWorkerGoesOn) {
  CWorkerThread w("Thrower");
  w.Start();
  std::vector<int> seen;
  testing::internal::CaptureStderr();
  w.Post([] { throw std::runtime_error("boom"); });
  w.Post([&] { seen.push_back(1); });
  w.Post([] { throw 42; });
  w.Post([&] { seen.push_back(2); });
  Drain(w);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err, "Thrower boom exception\nThrower unknown exception\n");
  EXPECT_EQ(seen, (std::vector<int>{1, 2}));
  w.Stop(true);
}

TEST(WorkerThread, StopWithoutWaitOutlivesTheWorkerObject) {
  std::promise<void> entered, release, finished;
  {
    CWorkerThread w("Detached");
    w.Start();
    w.Post([&] {
      entered.set_value();
      release.get_future().wait();
      finished.set_value();
    });
    entered.get_future().wait();
    w.Stop(false);
    // Posted after the detach: waits for the next Start, not for the old thread.
    std::atomic<bool> ran{false};
    w.Post([&] { ran = true; });
    w.Start();
    Drain(w);
    EXPECT_TRUE(ran);
  }  // destroyed while the detached thread still runs its task
  release.set_value();
  finished.get_future().wait();
}

TEST(WorkerThread, DestroyingARunningWorkerStopsIt) {
  std::atomic<int> n{0};
  {
    CWorkerThread w("Scoped");
    w.Start();
    w.Post([&] { ++n; });
    Drain(w);
  }
  EXPECT_EQ(n, 1);
}

}  // namespace
