/*
 * Tests a hold-to-press button whose input moves between 0 and 1 by degrees instead of jumping.
 * The cases run in a small scene whose object carries both a Button and the TouchInputButton, and
 * drive it by simulated pointer events. After an event the harness has to run time forward, since
 * the value rises and falls with game time.
 */
#include "gameplay/touch_input_button.h"

#include <gtest/gtest.h>

#include "platform/headless/ui.h"
#include "platform/ui.h"
#include "tests/support/harness.h"

namespace {

using namespace platform;

class HoldButton : public ::testing::Test {
 protected:
  void SetUp() override {
    scenes_.add("Controls", 0, [this] {
      Object& o = Object::create("Throttle");
      widget_ = o.addComponent<Button>();
      hold_ = o.addComponent<TouchInputButton>();
    });
    h_ = std::make_unique<testing_support::Harness>(&scenes_);
    h_->app().loadSceneNow("Controls");
    h_->runFrames(1);
  }
  TouchInputButton& hold() { return *hold_; }
  Object& object() { return hold_->object(); }

  SceneRegistry scenes_;
  std::unique_ptr<testing_support::Harness> h_;
  Ref<Button> widget_;
  Ref<TouchInputButton> hold_;
};

TEST_F(HoldButton, RisesWhileHeldAndFallsWhenReleasedAtItsRates) {
  ASSERT_TRUE(platform::headless::pointerDown(object()));
  h_->runFor(0.1);
  // Both rates are 5 a second: 0.1 s gives 0.5, and a further 0.5 s would give 3 but stops at 1.
  // The fall mirrors this and stops at 0.
  EXPECT_NEAR(hold().input, 0.5f, 0.01f);
  h_->runFor(0.5);
  EXPECT_EQ(hold().input, 1);
  EXPECT_EQ(hold().holdValue(), 1);
  platform::headless::pointerUp(object());
  h_->runFor(0.1);
  EXPECT_NEAR(hold().input, 0.5f, 0.01f);
  h_->runFor(0.5);
  EXPECT_EQ(hold().input, 0);
}

TEST_F(HoldButton, TheInputFollowsGameTime) {
  platform::headless::pointerDown(object());
  Time::setTimeScale(0);
  h_->runFor(1);
  EXPECT_EQ(hold().input, 0);
}

TEST_F(HoldButton, ANonInteractableButtonReadsZeroWhateverThePointerDoes) {
  platform::headless::pointerDown(object());
  h_->runFor(0.5);
  widget_->interactable = false;
  h_->runFrames(1);
  EXPECT_EQ(hold().input, 0);
  EXPECT_FALSE(hold().isPressing);
  // A new press while the button is off must not register either.
  platform::headless::pointerDown(object());
  h_->runFor(0.5);
  EXPECT_EQ(hold().input, 0);
  EXPECT_FALSE(hold().isPressing);
}

TEST_F(HoldButton, WithoutAButtonWidgetItStillWorks) {
  Object& bare = Object::create("Left");
  auto& hold = bare.addComponent<TouchInputButton>();
  platform::headless::pointerDown(bare);
  h_->runFor(0.5);
  EXPECT_EQ(hold.input, 1);
}

TEST_F(HoldButton, SwitchingItsObjectOffOrOnReleasesIt) {
  platform::headless::pointerDown(object());
  h_->runFor(0.5);
  object().setActive(false);
  EXPECT_EQ(hold().input, 0);
  EXPECT_FALSE(hold().isPressing);
  object().setActive(true);
  // The pointer was never lifted, so a remembered press would raise the input again here.
  h_->runFor(0.2);
  EXPECT_EQ(hold().input, 0);
}

}  // namespace
