/*
 * Builds an arrow trail along waypoints in a headless harness, advancing it frame by frame and
 * reading back the arrows' positions, on/off state and material alpha. The spawner hangs its
 * arrows under the trail object one a frame and fills spawnedArrows only once the trail is
 * complete, so tests that look at the published arrows build first and then run another frame for
 * the view and fade steps. Two separate viewpoints feed those steps: the eye object decides which
 * arrows are on, the tagged main camera how opaque they are.
 */
#include <gtest/gtest.h>

#include <string>

#include "missions/advanced_curved_path_arrow_spawner.h"
#include "platform/headless/log.h"
#include "platform/log.h"
#include "platform/render.h"
#include "tests/support/harness.h"

using namespace platform;

namespace {

Object& at(const std::string& name, Vec3 p) {
  Object& o = Object::create(name);
  o.transform().setPosition(p);
  return o;
}

// The renderer sits on a child, not on the arrow itself, because alpha() reads the arrow's first
// child.
Template arrowTemplate() {
  return Template{[]() -> Object& {
    Object& arrow = Object::create("Arrow");
    Object::create("Mesh", &arrow).addComponent<Renderer>();
    return arrow;
  }};
}

float alpha(const Ref<Object>& arrow) {
  return arrow->children().front()->getComponent<Renderer>()->material().color.a;
}

class GuideArrows : public ::testing::Test {
 protected:
  testing_support::Harness h;
  Object& trail = Object::create("Trail");
  AdvancedCurvedPathArrowSpawner& spawner = trail.addComponent<AdvancedCurvedPathArrowSpawner>();
  // Eye and camera start at the same place but move independently, so a test can shift one step's
  // viewpoint without disturbing the other's.
  Object& eye = at("Eye", {0, 0, -5});
  Camera& camera = at("MainCamera", {0, 0, -5}).addComponent<Camera>();

  GuideArrows() {
    camera.object().setTag("MainCamera");
    spawner.arrowTemplate = arrowTemplate();
    spawner.cameraPos = eye;
  }
  void waypoints(std::initializer_list<Vec3> points) {
    for (Vec3 p : points) spawner.waypoints.emplace_back(&at("Waypoint", p));
  }
  // Builds the trail and runs until it is published.
  void build() {
    // A failed ASSERT in a helper leaves only the helper; the calling test goes on.
    ASSERT_TRUE(h.runUntil([&] { return !spawner.spawnedArrows.empty(); }, 2));
  }
};

TEST_F(GuideArrows, TenMetresGiveFourArrowsOneAFramePublishedWhenComplete) {
  waypoints({{0, 0, 0}, {0, 0, 10}});
  for (int frame = 1; frame <= 4; ++frame) {
    h.runFrames(1);
    EXPECT_EQ(trail.children().size(), static_cast<size_t>(frame));
    EXPECT_TRUE(spawner.spawnedArrows.empty());
  }
  // The fourth arrow completes the trail, but the list is filled a frame later. At the same step a
  // fifth arrow would fall near 10.4, past the last waypoint at 10.
  h.runFrames(1);
  ASSERT_EQ(spawner.spawnedArrows.size(), 4u);
  const float along[] = {2.1f, 4.2f, 6.2f, 8.3f};
  for (int i = 0; i < 4; ++i) {
    const Transform& t = spawner.spawnedArrows[i]->transform();
    EXPECT_NEAR(t.position().z, along[i], 0.06f) << i;
    EXPECT_NEAR(t.position().y, 0.1f, 1e-5f);
    EXPECT_NEAR(t.forward().z, 1, 1e-4f);
    EXPECT_EQ(spawner.spawnedArrows[i]->parent(), &trail);
  }
}

TEST_F(GuideArrows, WaypointsCloserThanTheSpacingGiveNoArrow) {
  // The path is 3 long in all, beyond the 2.1 where a ten-metre trail has its first arrow, yet
  // none appears: distance is not carried across a waypoint.
  waypoints({{0, 0, 0}, {0, 0, 1.5f}, {0, 0, 3}});
  h.runFrames(5);
  EXPECT_TRUE(trail.children().empty());
}

TEST_F(GuideArrows, AnArrowStandsWhereTheDistanceReachesTheSpacingExactly) {
  // Straight segments: the end tangents vanish, so the lead-in plays no part.
  spawner.curveTension = 1;
  const Vec3 a{0, 0, 0}, b{0, 0, 10};
  // The spacing is set to exactly the first curve step, from 0 to 0.01, so the comparison has to
  // include equality; a strict one would put the arrow a step later.
  spawner.spacing = distance(spawner.GetCatmullRomPosition(0, a, a, b, b),
                             spawner.GetCatmullRomPosition(0.01f, a, a, b, b));
  waypoints({a, b});
  h.runFrames(1);
  ASSERT_EQ(trail.children().size(), 1u);
  EXPECT_NEAR(trail.children().front()->transform().position().z,
              spawner.GetCatmullRomPosition(0.01f, a, a, b, b).z, 1e-6f);
}

TEST_F(GuideArrows, OnUpToFadeEndPlusDesiredViewFromTheCameraPosition) {
  waypoints({{0, 0, 0}, {0, 0, 10}});
  build();
  spawner.DesiredView = 5;
  const Vec3 first = spawner.spawnedArrows[0]->transform().position();
  // Shifted along x only, the eye is exactly 25 from the first arrow: 20 of fade end plus 5 of
  // view, still on. The last arrow, 6.2 further along z, is about 25.8 away and off.
  eye.transform().setPosition(first + Vec3{25, 0, 0});
  h.runFrames(1);
  EXPECT_TRUE(spawner.spawnedArrows[0]->activeSelf());
  EXPECT_FALSE(spawner.spawnedArrows[3]->activeSelf());
  eye.transform().setPosition(first + Vec3{25.01f, 0, 0});
  h.runFrames(1);
  EXPECT_FALSE(spawner.spawnedArrows[0]->activeSelf());
}

TEST_F(GuideArrows, AlphaFadesInFrontAndIsZeroAtTheCameraPlane) {
  waypoints({{0, 0, 0}, {0, 0, 10}});
  build();
  h.runFrames(1);
  // From z = -5: 7.1 to 13.3 away; the last fades by a third.
  EXPECT_FLOAT_EQ(alpha(spawner.spawnedArrows[0]), 1);
  // Fading runs linearly from 10 to 20: at 13.3 away, (13.3 - 10) / 10 = 0.33 is lost.
  EXPECT_NEAR(alpha(spawner.spawnedArrows[3]), 1 - 0.33f, 0.01f);
  camera.transform().setPosition(spawner.spawnedArrows[1]->transform().position());
  h.runFrames(1);
  EXPECT_EQ(alpha(spawner.spawnedArrows[0]), 0);  // behind
  EXPECT_EQ(alpha(spawner.spawnedArrows[1]), 0);  // in its plane
  EXPECT_FLOAT_EQ(alpha(spawner.spawnedArrows[2]), 1);
}

TEST_F(GuideArrows, EqualFadeDistancesLeaveEveryArrowInFrontOpaque) {
  waypoints({{0, 0, 0}, {0, 0, 10}});
  // The fade range is zero here, so there is nothing to divide by; the last two arrows, about 11.2
  // and 13.3 away, must still come out at 1.
  spawner.fadeStartDistance = spawner.fadeEndDistance = 10;
  build();
  h.runFrames(1);
  for (const Ref<Object>& a : spawner.spawnedArrows) EXPECT_FLOAT_EQ(alpha(a), 1);
}

TEST_F(GuideArrows, AlphaStepWaitsForAMainCameraAndTheColourProperty) {
  waypoints({{0, 0, 0}, {0, 0, 10}});
  build();
  camera.object().setActive(false);
  spawner.spawnedArrows[3]->children().front()->getComponent<Renderer>()->material().hasColor =
      false;
  h.runFrames(1);
  EXPECT_FLOAT_EQ(alpha(spawner.spawnedArrows[3]), 1);
  camera.object().setActive(true);
  h.runFrames(1);
  EXPECT_FLOAT_EQ(alpha(spawner.spawnedArrows[3]), 1);
  // Skipping the arrow without the property must not stop the others: this one, about 11.2 away,
  // drops to roughly 0.88.
  EXPECT_LT(alpha(spawner.spawnedArrows[2]), 1);
}

// The look is cached per place in the trail: a new first child, and a child
// moved to another arrow, are faded as their arrow's.
TEST_F(GuideArrows, AnArrowsNewFirstChildIsTheOneFaded) {
  waypoints({{0, 0, 0}, {0, 0, 10}});
  build();
  h.runFrames(1);
  Object& far = *spawner.spawnedArrows[3];
  Object& near = *spawner.spawnedArrows[0];
  const float farAlpha = alpha(spawner.spawnedArrows[3]);
  // The two alphas must differ, or a look taken from the wrong arrow would go unnoticed.
  ASSERT_LT(farAlpha, alpha(spawner.spawnedArrows[0]));
  destroy(*far.children().front());
  Object& fresh = Object::create("Fresh", &far);
  fresh.transform().setLocalPosition({});
  fresh.addComponent<Renderer>().material().color.a = 0.5f;
  Renderer& moved = *near.children().front()->getComponent<Renderer>();
  // Added after the fresh child, the moved one is not first under its new arrow, so its 0.25 has
  // to stay untouched.
  moved.object().setParent(&far);
  moved.material().color.a = 0.25f;
  Object::create("Mesh", &near).addComponent<Renderer>().material().color.a = 0.5f;
  h.runFrames(2);  // the destroyed child leaves at the end of the first
  ASSERT_EQ(far.children().front(), &fresh);
  EXPECT_FLOAT_EQ(alpha(spawner.spawnedArrows[3]), farAlpha);
  EXPECT_FLOAT_EQ(alpha(spawner.spawnedArrows[0]), 1);
  EXPECT_FLOAT_EQ(moved.material().color.a, 0.25f);
}

TEST_F(GuideArrows, SwitchedOffMidBuildTheTrailStaysIncompleteForGood) {
  waypoints({{0, 0, 0}, {0, 0, 10}});
  h.runFrames(2);
  // Two of the four arrows exist by now. Switching the trail off ends the build, and switching it
  // on again neither resumes nor restarts it.
  trail.setActive(false);
  h.runFrames(2);
  trail.setActive(true);
  h.runFrames(5);
  EXPECT_EQ(trail.children().size(), 2u);
  EXPECT_TRUE(spawner.spawnedArrows.empty());
}

TEST_F(GuideArrows, FewerThanTwoWaypointsWarnAndBuildNothing) {
  waypoints({{0, 0, 0}});
  h.runFrames(3);
  EXPECT_TRUE(platform::headless::LogControl::contains(Log::Level::Warning,
                                                       "At least 2 waypoints are required."));
  EXPECT_TRUE(trail.children().empty());
}

}  // namespace
