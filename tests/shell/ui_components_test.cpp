/*
 * Tries small shell components one at a time on objects created in a bare scene. Each test builds
 * its objects, runs frames so the components can act, and then reads visibility, scale or
 * direction.
 */
#include <gtest/gtest.h>

#include "platform/ui.h"
#include "shell/active_delay.h"
#include "shell/auto_off.h"
#include "shell/continue_active.h"
#include "shell/game_on.h"
#include "shell/look_at.h"
#include "tests/support/harness.h"

using namespace platform;
using testing_support::Harness;

namespace {

// An empty scene to put the objects under test in.
class UiComponentsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scenes.add("Menu", 0, [] { Object::create("Canvas"); });
    h.app().loadSceneNow("Menu");
  }
  double now() { return h.app().time.unscaledTime; }
  // Steps whole frames, so the result can be slightly late; callers allow 0.05 s. Fails if the
  // object is still active after 10 s.
  double secondsUntilHidden(Object& o) {
    const double from = now();
    EXPECT_TRUE(h.runUntil([&] { return !o.activeSelf(); }, 10));
    return now() - from;
  }

  SceneRegistry scenes;
  // Built before SetUp adds the scene, which works because it holds a pointer to the registry and
  // loads only afterwards.
  Harness h{&scenes};
};

TEST_F(UiComponentsTest, AutoOffCountsOnlyWhileShownAndCarriesOverAHiding) {
  Object& toast = Object::create("Toast");
  toast.addComponent<AutoOff>();
  h.runFor(2);
  toast.setActive(false);  // hidden by something else
  h.runFor(5);
  toast.setActive(true);
  // Two of the 3 s were used before the hiding and the 5 hidden seconds do not count, so 1 s is
  // left. Once that runs out, the next showing gets a full 3 s.
  EXPECT_NEAR(secondsUntilHidden(toast), 1, 0.05);
  toast.setActive(true);
  EXPECT_NEAR(secondsUntilHidden(toast), 3, 0.05);
}

TEST_F(UiComponentsTest, ActiveDelayLeavesItsObjectAtScaleZeroWithTheImageOff) {
  Object& popup = Object::create("Popup");
  auto& image = popup.addComponent<Image>();
  popup.addComponent<ActiveDelay>();
  h.runFrames(1);
  popup.setActive(false);
  EXPECT_EQ(popup.transform().localScale(), Vec3::zero());
  // Showing the popup again does not bring back its scale or its image, even after a frame.
  popup.setActive(true);
  h.runFrames(1);
  EXPECT_EQ(popup.transform().localScale(), Vec3::zero());
  EXPECT_FALSE(image.enabled());
}

TEST_F(UiComponentsTest, GameOnShowsItsObjectOnceAtStart) {
  Object& game = Object::create("Game");
  game.setActive(false);
  Object::create("Starter").addComponent<GameOn>().Game = game;
  h.runFrames(1);
  EXPECT_TRUE(game.activeSelf());
  game.setActive(false);
  // Ten more frames show that the object is not switched on again after its one showing.
  h.runFrames(10);
  EXPECT_FALSE(game.activeSelf());
}

TEST_F(UiComponentsTest, ContinueOnShowsTheButton) {
  Object& button = Object::create("ContinueBtn");
  button.setActive(false);
  auto& shower = Object::create("Result").addComponent<ContinueActive>();
  shower.ContinueBtn = button;
  shower.ContinueOn();
  EXPECT_TRUE(button.activeSelf());
}

TEST_F(UiComponentsTest, LookAtFollowsAMovingTarget) {
  Object& target = Object::create("Target");
  Object& marker = Object::create("Marker");
  marker.transform().setPosition({1, 2, 3});
  marker.addComponent<LookAt>().Target = target;
  for (Vec3 p : {Vec3{10, 2, 3}, Vec3{1, 2, -7}, Vec3{4, 6, 3}}) {
    target.transform().setPosition(p);
    h.runFrames(1);
    // Both vectors have length 1, so a dot product of 1 means the same direction. The last target
    // is offset by (3, 4, 0), which gives (0.6, 0.8, 0).
    const Vec3 want = (p - marker.transform().position()).normalized();
    EXPECT_NEAR(dot(marker.transform().forward(), want), 1, 1e-4);
  }
}

}  // namespace
