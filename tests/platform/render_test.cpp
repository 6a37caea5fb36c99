/*
 * Checks Animator clips, parameters and the main-camera lookup inside a Harness, which each test
 * creates before its objects and then advances by seconds or frames. The clip tests count
 * onClipEnd calls and check the count just before and just after the moment the clip should end.
 * runFor takes real seconds, so the time scale decides how much of a clip they cover.
 */
#include "platform/render.h"

#include <gtest/gtest.h>

#include "tests/support/harness.h"

using namespace platform;

namespace {

struct ClipCase {
  const char* name;
  float timeScale;
  double notYet;  // real seconds after which it has not fired
  double fired;   // real seconds after which it has fired
};

class ClipEnd : public ::testing::TestWithParam<ClipCase> {};

TEST_P(ClipEnd, FiresOnceAfterTheClipLengthOfGameTime) {
  const ClipCase& c = GetParam();
  testing_support::Harness h;
  Time::setTimeScale(c.timeScale);
  auto& anim = Object::create("Anim").addComponent<Animator>();
  anim.clipLength = 0.5f;
  int ends = 0;
  anim.onClipEnd = [&] { ++ends; };
  EXPECT_TRUE(anim.playing());
  h.runFor(c.notYet);
  EXPECT_EQ(ends, 0);
  // runFor adds to the time already run, so only the difference is passed.
  h.runFor(c.fired - c.notYet);
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(anim.playing());
  h.runFor(3);
  EXPECT_EQ(ends, 1);
}

INSTANTIATE_TEST_SUITE_P(Animator, ClipEnd,
                         ::testing::Values(ClipCase{"FullSpeed", 1, 0.45, 0.55},
                                           ClipCase{"HalfSpeed", 0.5f, 0.95, 1.05}),
                         [](const auto& info) { return std::string(info.param.name); });

// The clip keeps its default length, so the last check needs that to be within 1.05 s.
TEST(AnimatorClip, StandsStillAtTimeScaleZero) {
  testing_support::Harness h;
  auto& anim = Object::create("Anim").addComponent<Animator>();
  int ends = 0;
  anim.onClipEnd = [&] { ++ends; };
  Time::setTimeScale(0);
  h.runFor(3);
  EXPECT_EQ(ends, 0);
  Time::setTimeScale(1);
  h.runFor(1.05);
  EXPECT_EQ(ends, 1);
}

TEST(AnimatorClip, PlayAndReEnablingRestartTheClip) {
  testing_support::Harness h;
  auto& anim = Object::create("Anim").addComponent<Animator>();
  anim.clipLength = 1;
  int ends = 0;
  anim.onClipEnd = [&] { ++ends; };
  h.runFor(0.6);
  anim.play();
  // Without the restart 1.2 s would have passed and the 1 s clip would have ended.
  h.runFor(0.6);
  EXPECT_EQ(ends, 0);
  h.runFor(0.5);
  EXPECT_EQ(ends, 1);

  anim.play();
  h.runFor(0.5);
  anim.setEnabled(false);
  EXPECT_FALSE(anim.playing());
  h.runFor(2);
  EXPECT_EQ(ends, 1);
  anim.play();  // disabled: nothing to play
  h.runFor(2);
  EXPECT_EQ(ends, 1);
  anim.setEnabled(true);
  // Enabling starts from zero: had the 0.5 s from before the disabling been kept, the end would
  // fall inside this 0.9 s.
  h.runFor(0.9);
  EXPECT_EQ(ends, 1);
  h.runFor(0.2);
  EXPECT_EQ(ends, 2);
}

TEST(AnimatorClip, InactiveObjectHoldsTheClip) {
  testing_support::Harness h;
  auto& anim = Object::create("Anim").addComponent<Animator>();
  int ends = 0;
  anim.onClipEnd = [&] { ++ends; };
  h.runFor(0.5);
  anim.object().setActive(false);
  h.runFor(2);
  EXPECT_EQ(ends, 0);
}

TEST(AnimatorParameters, BoolsAndTriggers) {
  testing_support::Harness h;
  auto& anim = Object::create("Anim").addComponent<Animator>();
  EXPECT_FALSE(anim.getBool("Down"));
  anim.setBool("Down", true);
  anim.setBool("Up", false);
  EXPECT_TRUE(anim.getBool("Down"));
  EXPECT_FALSE(anim.getBool("Up"));
  anim.setTrigger("BallThrow");
  // Setting a trigger twice does not queue it twice; one consume clears it.
  anim.setTrigger("BallThrow");
  EXPECT_TRUE(anim.consumeTrigger("BallThrow"));
  EXPECT_FALSE(anim.consumeTrigger("BallThrow"));
}

TEST(MainCamera, FirstActiveEnabledCameraTaggedMainCamera) {
  testing_support::Harness h;
  EXPECT_EQ(Camera::main(), nullptr);
  auto& untagged = Object::create("Plain").addComponent<Camera>();
  auto& hidden = Object::create("Hidden").addComponent<Camera>();
  hidden.object().setTag("MainCamera");
  hidden.object().setActive(false);
  auto& off = Object::create("Off").addComponent<Camera>();
  off.object().setTag("MainCamera");
  off.setEnabled(false);
  auto& live = Object::create("Live").addComponent<Camera>();
  live.object().setTag("MainCamera");
  (void)untagged;
  EXPECT_EQ(Camera::main(), &live);
  // This camera was created before the live one, so it wins as soon as it is active.
  hidden.object().setActive(true);
  EXPECT_EQ(Camera::main(), &hidden);
  destroy(hidden.object());
  h.runFrames(1);
  EXPECT_EQ(Camera::main(), &live);
}

}  // namespace
