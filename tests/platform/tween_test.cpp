/*
 * Runs tweens in a Harness and checks their values, completions and active count at chosen
 * moments. A tween is started by a free function, adjusted through the handle it returns, and then
 * advanced as the harness runs. The tests rest on completion actions running in a step, not in the
 * call that starts the tween, so an action can be attached to the handle afterwards. Easing curves
 * are checked on their own, without a harness.
 */
#include "platform/tween.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/ui.h"
#include "tests/support/harness.h"

using namespace platform;

namespace {

void expectNear(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-3f);
  EXPECT_NEAR(a.y, b.y, 1e-3f);
  EXPECT_NEAR(a.z, b.z, 1e-3f);
}

// Each kind runs 0..10 along one number, so one table checks them all.
struct KindCase {
  const char* name;
  float end;
  // Starting and reading are functions so that one test body can serve tweens that act on
  // different properties.
  std::function<Tween(Object&, float end, float duration)> start;
  std::function<float(Object&)> read;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const KindCase& c, std::ostream* os) {
  *os << c.name;
}

class TweenKinds : public ::testing::TestWithParam<KindCase> {};

TEST_P(TweenKinds, DefaultEasingIsThreeQuartersAtHalfTimeAndEndsExactly) {
  testing_support::Harness h;
  Object& parent = Object::create("Parent");
  // The offset makes world and local z differ: Move aims at world z 5 and LocalMove at local z 0,
  // the same place for this child.
  parent.transform().setPosition({0, 0, 5});
  Object& o = Object::create("Target", &parent);
  // Fill amount and scale x start at 0 to match the 0 to end range of the table.
  o.addComponent<Image>().setFillAmount(0);
  o.transform().setLocalScale({0, 1, 1});
  const float end = GetParam().end;
  int completions = 0;
  GetParam().start(o, end, 1).onComplete([&] { ++completions; });

  h.runFor(0.5);
  // The tolerance scales with the end value, because Fill ends at 1 and the others at 10.
  EXPECT_NEAR(GetParam().read(o), 0.75f * end, 1e-3f * end);
  EXPECT_EQ(completions, 0);
  h.runFor(0.5);
  // Exact equality: the last step has to land on the end value, not merely near it.
  EXPECT_EQ(GetParam().read(o), end);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(tweens::activeCount(), 0);
}

// A value tween has no property to read back, so its setter writes here. The case resets it to 0
// before starting, as it is a global.
float g_value = 0;

INSTANTIATE_TEST_SUITE_P(
    AllKinds, TweenKinds,
    ::testing::Values(KindCase{"Move", 10,
                               [](Object& o, float e, float d) {
                                 return tweens::move(o, {e, 0, 5}, d);
                               },
                               [](Object& o) { return o.transform().position().x; }},
                      KindCase{"LocalMove", 10,
                               [](Object& o, float e, float d) {
                                 return tweens::localMove(o, {e, 0, 0}, d);
                               },
                               [](Object& o) { return o.transform().localPosition().x; }},
                      KindCase{"Scale", 10,
                               [](Object& o, float e, float d) {
                                 return tweens::scale(o, {e, 1, 1}, d);
                               },
                               [](Object& o) { return o.transform().localScale().x; }},
                      KindCase{"Fill", 1,
                               [](Object& o, float e, float d) {
                                 return tweens::fill(*o.getComponent<Image>(), e, d);
                               },
                               [](Object& o) { return o.getComponent<Image>()->fillAmount(); }},
                      KindCase{"Value", 10,
                               [](Object& o, float e, float d) {
                                 g_value = 0;
                                 return tweens::value(
                                     0, e, d, [](float v) { g_value = v; }, &o);
                               },
                               [](Object&) { return g_value; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Tween, RotateTakesTheShortestWay) {
  testing_support::Harness h;
  Object& o = Object::create("Cam");
  tweens::rotate(o, Quat::euler(0, 270, 0), 1).setEase(Ease::Linear);
  h.runFor(0.5);
  // 270 degrees one way is 90 the other: half way is 45 degrees off.
  EXPECT_NEAR(angle(o.transform().rotation(), Quat::identity()), 45, 0.1f);
  // The short way runs backwards through 0, so 45 degrees off reads as 360 - 45 = 315.
  EXPECT_NEAR(o.transform().eulerAngles().y, 315, 0.1f);
  h.runFor(0.5);
  EXPECT_NEAR(angle(o.transform().rotation(), Quat::euler(0, 270, 0)), 0, 0.01f);
}

TEST(Tween, StartValueIsTakenWhenTheDelayEnds) {
  testing_support::Harness h;
  Object& o = Object::create("Car");
  tweens::move(o, {10, 0, 0}, 1).setDelay(0.5f).setEase(Ease::Linear);
  h.runFor(0.25);
  EXPECT_EQ(o.transform().position().x, 0);
  o.transform().setPosition({6, 0, 0});  // moved while the tween waits
  // One second has passed in all: 0.5 s of delay and half of the tween. From 6 to 10, half way is
  // 8; a start value taken at the call would have given 5.
  h.runFor(0.75);
  EXPECT_NEAR(o.transform().position().x, 8, 1e-3f);
}

TEST(Tween, ZeroDurationAppliesAtOnceOnAnInactiveObjectAndCompletesAtTheNextStep) {
  testing_support::Harness h;
  Object& o = Object::create("Popup");
  o.setActive(false);
  int completions = 0;
  Tween t = tweens::scale(o, Vec3::zero(), 0);
  EXPECT_EQ(o.transform().localScale(), Vec3::zero());
  t.onComplete([&] { ++completions; });  // attached after the value landed
  EXPECT_EQ(completions, 0);
  EXPECT_TRUE(t.active());
  // The completion comes with the step even though the object is inactive, and the next frame does
  // not repeat it.
  h.runFrames(1);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(t.active());
  h.runFrames(1);
  EXPECT_EQ(completions, 1);
}

TEST(Tween, KillByTargetSkipsCompletionAndSparesOtherTargets) {
  testing_support::Harness h;
  Object& a = Object::create("A");
  Object& b = Object::create("B");
  std::vector<std::string> done;
  tweens::move(a, {10, 0, 0}, 1).onComplete([&] { done.push_back("a move"); });
  // Has zero duration, so it completes in the first step, well before the kill at 0.5 s. That is
  // why "a scale" is still in the final list.
  tweens::scale(a, {2, 2, 2}, 0).onComplete([&] { done.push_back("a scale"); });
  tweens::move(b, {10, 0, 0}, 1).onComplete([&] { done.push_back("b"); });
  h.runFor(0.5);
  float stoppedAt = a.transform().position().x;
  tweens::kill(a);
  EXPECT_EQ(tweens::activeCount(), 1);
  h.runFor(1);
  EXPECT_EQ(a.transform().position().x, stoppedAt);
  EXPECT_EQ(done, (std::vector<std::string>{"a scale", "b"}));
}

TEST(Tween, KilledZeroDurationTweenNeverCompletes) {
  testing_support::Harness h;
  Object& o = Object::create("Cross");
  bool completed = false;
  // Killed before any step has run, so the completion is lost, but the scale was already applied
  // by the call that started the tween.
  tweens::scale(o, Vec3::zero(), 0).onComplete([&] { completed = true; }).kill();
  h.runFrames(2);
  EXPECT_FALSE(completed);
  EXPECT_EQ(o.transform().localScale(), Vec3::zero());
}

TEST(Tween, TargetDestroyedEndsQuietly) {
  testing_support::Harness h;
  Object& car = Object::create("Car");
  Image& bar = Object::create("Bar").addComponent<Image>();
  int completions = 0;
  tweens::move(car, {10, 0, 0}, 1).onComplete([&] { ++completions; });
  tweens::fill(bar, 0, 1).onComplete([&] { ++completions; });
  // The last argument ties the call to the car, so destroying the car cancels it.
  tweens::delayedCall(
      1, [&] { ++completions; }, &car);
  // Has no target, so it outlives both destroyed objects and is the one tween still counted below.
  Tween free = tweens::value(0, 1, 1, [](float) {});
  h.runFor(0.5);
  destroy(car);
  destroy(bar.object());
  EXPECT_EQ(tweens::activeCount(), 1);  // gone from the moment of the call
  h.runFor(1);
  EXPECT_EQ(completions, 0);
  EXPECT_FALSE(free.active());
  EXPECT_EQ(tweens::activeCount(), 0);
}

TEST(Tween, DelayedCallRunsInRealTimeWhileGameTimeStands) {
  testing_support::Harness h;
  Object& o = Object::create("Gauge");
  Time::setTimeScale(0);
  int calls = 0;
  tweens::delayedCall(1, [&] { ++calls; });
  tweens::move(o, {10, 0, 0}, 0.5f);
  Object& other = Object::create("Real");
  // Same length as the move above, but on real time, so it finishes while the other has not left
  // its start.
  tweens::move(other, {10, 0, 0}, 0.5f).setUnscaled();
  h.runFor(0.9);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(o.transform().position(), Vec3::zero());
  EXPECT_EQ(other.transform().position(), Vec3(10, 0, 0));
  h.runFor(0.2);
  EXPECT_EQ(calls, 1);
}

TEST(Tween, TweensStartedByACompletionActionRunFromTheNextStep) {
  testing_support::Harness h;
  Object& o = Object::create("Coin");
  std::vector<std::string> calls;
  std::function<void()> chain = [&] {
    calls.push_back("first done");
    // These start inside a running step, so the set of active tweens grows while it is being
    // worked through.
    for (int i = 0; i < 20; ++i) tweens::value(0, 1, 0, [](float) {});
    tweens::scale(o, {3, 3, 3}, 0.5f).onComplete([&] { calls.push_back("second done"); });
  };
  tweens::scale(o, {2, 2, 2}, 0.5f).onComplete(chain);
  h.runFor(0.5);
  EXPECT_EQ(calls, (std::vector<std::string>{"first done"}));
  // Still at the first tween's end value, so the second tween has not moved the scale in the step
  // that started it.
  expectNear(o.transform().localScale(), {2, 2, 2});
  h.runFor(0.5);
  EXPECT_EQ(calls, (std::vector<std::string>{"first done", "second done"}));
  EXPECT_EQ(tweens::activeCount(), 0);
}

TEST(Ease, EveryCurveRunsFromZeroToOne) {
  for (Ease e : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::OutCubic,
                 Ease::OutBack, Ease::OutFlash}) {
    EXPECT_NEAR(evaluate(e, 0), 0, 1e-6f) << static_cast<int>(e);
    EXPECT_NEAR(evaluate(e, 1), 1, 1e-6f) << static_cast<int>(e);
    // Input past 1 is held at the end of the curve, so a step that overshoots the duration cannot
    // carry the value further.
    EXPECT_EQ(evaluate(e, 2), evaluate(e, 1));
  }
  EXPECT_EQ(evaluate(Ease::OutQuad, 0.5f), 0.75f);
  EXPECT_EQ(evaluate(Ease::InOutQuad, 0.5f), 0.5f);
  // OutBack passes its end value before settling on it, so results between the ends are not
  // limited to 0 to 1.
  EXPECT_GT(evaluate(Ease::OutBack, 0.8f), 1);
}

}  // namespace
