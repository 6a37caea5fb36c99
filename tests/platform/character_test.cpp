/*
 * Walks a character over an empty world by target or by stick and checks where it ends up. Each
 * test starts from the origin after one frame, and standing still is tested by comparing positions
 * a second apart.
 */
#include "platform/character.h"

#include <gtest/gtest.h>

#include "platform/physics.h"
#include "tests/support/harness.h"

using namespace platform;

namespace {

class Walking : public ::testing::Test {
 protected:
  testing_support::Harness h;
  WalkingCharacter* walker = nullptr;
  void SetUp() override {
    walker = buildWalkingCharacter("Walker").getComponent<WalkingCharacter>();
    h.runFrames(1);
  }
  Vec3 position() const { return walker->transform().position(); }
};

TEST_F(Walking, ReachesTheTargetAtWalkingSpeedAndStops) {
  EXPECT_TRUE(walker->object().compareTag("Player"));
  // The way is sqrt(12 * 12 + 5 * 5) = 13 m, and arriving after 3 s but within 4 s holds the speed
  // to roughly 3.2 to 4.3 m/s.
  walker->moveTo({12, 0, 5});  // 13 m away
  h.runFor(3);
  EXPECT_FALSE(walker->arrived());
  ASSERT_TRUE(h.runUntil([&] { return walker->arrived(); }, 1));
  EXPECT_LE(distance(position(), {12, 0, 5}), walker->arriveDistance);
  const Vec3 there = position();
  h.runFor(1);
  EXPECT_EQ(position(), there);
  // Facing along the walk gives 12 / 13 = 0.92 for x.
  EXPECT_GT(walker->transform().forward().x, 0.9f);
}

TEST_F(Walking, StickMovesAlongWorldAxesUntilReleased) {
  // The stick's second axis drives world z, so -1 held for a second covers walkSpeed metres toward
  // negative z.
  walker->setStick(0, -1);
  h.runFor(1);
  EXPECT_NEAR(position().z, -walker->walkSpeed, 0.1f);
  EXPECT_NEAR(position().x, 0, 1e-4f);
  walker->setStick(0, 0);
  const Vec3 there = position();
  h.runFor(1);
  EXPECT_EQ(position(), there);
}

TEST_F(Walking, KinematicBodyHoldsTheCharacter) {
  walker->rigidbody()->isKinematic = true;
  walker->moveTo({10, 0, 0});
  h.runFor(1);
  EXPECT_EQ(position(), Vec3{});
  // The target outlives the hold: the walk goes on without a second moveTo().
  walker->rigidbody()->isKinematic = false;
  h.runFor(1);
  EXPECT_GT(position().x, 3);
}

TEST_F(Walking, StopEndsAWalk) {
  walker->moveTo({10, 0, 0});
  h.runFor(0.5);
  walker->stop();
  h.runFrames(1);
  const Vec3 there = position();
  h.runFor(1);
  EXPECT_EQ(position(), there);
  // Stopping short of the target does not count as arriving.
  EXPECT_FALSE(walker->arrived());
}

}  // namespace
