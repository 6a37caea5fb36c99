/*
 * Tests the main-thread dispatcher, its worker jobs and the Async results that deliver through it.
 * Queued actions wait for a drain at the start of a frame, ahead of the update pass, whichever
 * thread queued them. Workers are joined before that drain, so what they queue or log appears in
 * the same frame. The tests therefore check state twice: after queuing or resolving, when nothing
 * has run yet, and after runFrames().
 */
#include "platform/dispatcher.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/async.h"
#include "platform/headless/log.h"
#include "platform/log.h"
#include "tests/support/harness.h"

using namespace platform;
using testing_support::Harness;

namespace {

// calls is borrowed and must point to a live list before the first frame, because update() writes
// through it.
struct Updater : Component {
  std::vector<std::string>* calls = nullptr;
  void update() override { calls->push_back("update"); }
};

TEST(Dispatcher, RunsQueuedActionsInOrderAtTheStartOfTheNextFrame) {
  Harness h;
  std::vector<std::string> calls;
  Object::create("U").addComponent<Updater>().calls = &calls;
  h.runFrames(1);
  // Drops the "update" of the warm-up frame, so the expected lists begin with the queued actions.
  calls.clear();

  Dispatcher::main().enqueue([&] { calls.push_back("a"); });
  Dispatcher::main().enqueue([&] {
    calls.push_back("b");
    // Queued in the drain: the frame after.
    Dispatcher::main().enqueue([&] { calls.push_back("c"); });
  });
  EXPECT_TRUE(calls.empty());
  h.runFrames(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "update"}));
  h.runFrames(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "update", "c", "update"}));
}

TEST(Dispatcher, TakesActionsFromOtherThreads) {
  Harness h;
  int runs = 0;
  std::vector<std::thread> threads;
  Dispatcher& main = Dispatcher::main();
  for (int i = 0; i < 4; ++i)
    threads.emplace_back([&] {
      // The increment needs no lock: the threads just queue the action, and the 400 actions run
      // one after another in the drain.
      for (int j = 0; j < 100; ++j) main.enqueue([&] { ++runs; });
    });
  // Joining first makes the pending count final: 4 threads times 100 actions.
  for (auto& t : threads) t.join();
  EXPECT_EQ(main.pending(), 400u);
  h.runFrames(1);
  EXPECT_EQ(runs, 400);
  EXPECT_EQ(main.pending(), 0u);
}

TEST(Async, ContinuationsRunOnTheMainThreadAtTheNextDrainNeverInsideResolve) {
  Harness h;
  Async<int> result;
  std::vector<int> seen;
  result.then([&](const Async<int>& r) { seen.push_back(r.value()); });
  EXPECT_TRUE(result.pending());

  // The first outcome wins. Later resolve() and fail() calls return false and leave the 7 in
  // place.
  EXPECT_TRUE(result.resolve(7));
  EXPECT_FALSE(result.resolve(8));  // one-shot
  EXPECT_FALSE(result.fail({1, "late"}));
  EXPECT_TRUE(seen.empty());
  EXPECT_TRUE(result.done());
  EXPECT_EQ(result.value(), 7);

  // Attached after the result is in: scheduled at once, for the same drain.
  result.then([&](const Async<int>& r) { seen.push_back(r.value() * 10); });
  h.runFrames(1);
  EXPECT_EQ(seen, (std::vector<int>{7, 70}));
}

TEST(Async, AFailureCarriesItsError) {
  Harness h;
  Async<std::string> result;
  std::string message;
  result.then([&](const Async<std::string>& r) {
    // Continuations run for failures too, so failed() is checked before error() is read.
    if (r.failed()) message = r.error().message + " " + std::to_string(r.error().code);
  });
  result.fail({3, "offline"});
  h.runFrames(1);
  EXPECT_EQ(message, "offline 3");
}

TEST(Async, WorkerContinuationsAreJoinedBeforeTheDrainThatRunsWhatTheyQueue) {
  Harness h;
  const auto mainId = std::this_thread::get_id();
  Async<int> result;
  std::thread::id workerId;
  int posted = 0;
  Dispatcher& main = Dispatcher::main();
  result.thenOnWorker([&](const Async<int>& r) {
    workerId = std::this_thread::get_id();
    // The value is copied into the action, which runs later on the main thread, after this
    // callback and its parameter r are gone.
    main.enqueue([&, v = r.value()] { posted = v; });
  });
  result.resolve(5);
  // One frame is enough because the join comes first. With the drain ahead of the join, posted
  // could still be 0 here.
  h.runFrames(1);
  EXPECT_NE(workerId, mainId);
  EXPECT_EQ(posted, 5);
}

// Awaiting yields the finished Async, not its value, so value() is read after resuming; frame
// records when that happened.
struct Waiter : Component {
  Async<int> result;
  int got = 0;
  std::uint64_t frame = 0;
  Routine wait() {
    const Async<int> r = co_await result;
    got = r.value();
    frame = Time::frameCount();
  }
};

TEST(Dispatcher, AWorkersLogLinesAreWrittenAtItsJoinOnTheMainThread) {
  Harness h;
  Log::info("before");
  Dispatcher::main().runOnWorker([] {
    // Keeps the worker busy past the "after" line, so the frame has to wait for it to have a third
    // line.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    Log::info("from the worker");
  });
  Log::info("after");
  h.runFrames(1);
  const auto& lines = platform::headless::LogControl::lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1].text, "after");
  EXPECT_EQ(lines[2].text, "from the worker");
}

TEST(Async, ARoutineAwaitsTheResult) {
  Harness h;
  auto& w = Object::create("W").addComponent<Waiter>();
  h.runFrames(1);
  w.startRoutine(w.wait());
  h.runFrames(3);
  EXPECT_EQ(w.got, 0);
  w.result.resolve(9);
  const auto resolvedAt = Time::frameCount();
  h.runFrames(1);
  EXPECT_EQ(w.got, 9);
  // resolve() was called between frames, so the routine resumes in the next one.
  EXPECT_EQ(w.frame, resolvedAt + 1);

  // A result already in does not suspend.
  auto& ready = Object::create("R").addComponent<Waiter>();
  ready.result.resolve(4);
  h.runFrames(1);
  ready.startRoutine(ready.wait());
  // No frame has run since startRoutine(): the routine went straight through its await.
  EXPECT_EQ(ready.got, 4);
}

TEST(Async, AResultThatOutlivesItsAppDropsItsContinuations) {
  // Declared outside both scopes, so it outlives the app under which its continuation was
  // attached.
  Async<int> result;
  int runs = 0;
  {
    Harness h;
    result.then([&](const Async<int>&) { ++runs; });
  }
  {
    Harness h;
    result.resolve(1);
    // Gives a stray continuation two drains in which to show up.
    h.runFrames(2);
  }
  EXPECT_EQ(runs, 0);
}

}  // namespace
