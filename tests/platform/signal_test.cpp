/*
 * Checks who hears a Signal, and in what order, when listeners are disconnected, lose their owner
 * or change the signal while it fires. Listeners append to a vector, so one comparison covers both
 * order and count.
 */
#include "platform/signal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/object.h"
#include "tests/support/harness.h"

using namespace platform;

namespace {

TEST(Signal, ListenersHearInOrderUntilDisconnectedByTheirHandle) {
  Signal<const std::string&> signal;
  std::vector<std::string> heard;
  const Connection trace =
      signal.connect([&](const std::string& s) { heard.push_back("trace " + s); });
  const Connection test =
      signal.connect([&](const std::string& s) { heard.push_back("test " + s); });
  EXPECT_NE(trace.id, test.id);
  signal("a");
  signal.disconnect(trace);
  signal.disconnect(trace);  // a second time does nothing
  // A default Connection matches no listener, so this removes nothing.
  signal.disconnect({});
  signal("b");
  signal.disconnect(test);
  signal("c");
  EXPECT_EQ(heard, (std::vector<std::string>{"trace a", "test a", "test b"}));
  EXPECT_TRUE(signal.empty());
}

TEST(Signal, AListenerWhoseOwnerIsGoneIsSkipped) {
  testing_support::Harness h;
  Object& owner = Object::create("owner");
  Signal<int> signal;
  std::vector<int> heard;
  signal.connect(Ref<Object>(&owner), [&](int v) { heard.push_back(v); });
  signal.connect([&](int v) { heard.push_back(-v); });
  signal(1);
  destroy(owner);
  h.runFrames(1);
  signal(2);
  // The owned listener adds v and the free one -v: both hear 1, only the free one hears 2.
  EXPECT_EQ(heard, (std::vector<int>{1, -1, -2}));
}

TEST(Signal, ChangesWhileFiringTakeEffectInOrder) {
  Signal<> signal;
  std::vector<std::string> heard;
  Connection second;
  bool nested = false;
  signal.connect([&] {
    heard.push_back("first");
    signal.disconnect(second);                         // skipped from this firing on
    signal.connect([&] { heard.push_back("late"); });  // told from the next firing
    if (!nested) {
      nested = true;
      signal();  // a listener may fire the signal again
    }
  });
  second = signal.connect([&] { heard.push_back("second"); });
  signal();
  // One entry from the outer firing and one from the nested. The nested firing does not reach
  // "late" either, although it was connected just before.
  EXPECT_EQ(heard, (std::vector<std::string>{"first", "first"}));
  heard.clear();
  signal();
  // Each earlier run of the first listener added one "late"; the one added during this firing is
  // not heard yet.
  EXPECT_EQ(heard, (std::vector<std::string>{"first", "late", "late"}));
}

}  // namespace
