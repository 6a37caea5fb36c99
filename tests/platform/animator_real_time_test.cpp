#include <gtest/gtest.h>

#include "platform/render.h"
#include "tests/support/harness.h"

using namespace platform;

namespace {

// A popup's clip must finish while the game stands still.
TEST(AnimatorRealTime, AnUnscaledClipEndsAfterItsLengthOfRealTimeAtAnyTimeScale) {
  for (float scale : {0.0f, 0.05f, 1.0f}) {
    testing_support::Harness h;
    Time::setTimeScale(scale);
    auto& anim = Object::create("Anim").addComponent<Animator>();
    anim.unscaledTime = true;
    anim.clipLength = 1.5f;
    anim.setEnabled(false);
    int ends = 0;
    anim.onClipEnd = [&] { ++ends; };
    h.runFor(0.5);
    anim.setEnabled(true);  // the clip starts here, not at creation
    h.runFor(1.45);
    EXPECT_EQ(ends, 0) << scale;
    h.runFor(0.1);
    EXPECT_EQ(ends, 1) << scale;
  }
}

}  // namespace
