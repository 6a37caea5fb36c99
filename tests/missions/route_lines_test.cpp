/*
 * Checks two components that draw a route between two objects with a LineRenderer: MapLine, which
 * splits the way into evenly spaced points above the ground, and PathDrawer, which draws the
 * path's corners and then the destination. RouteLines supplies the ground, the two ends and the
 * harness; a test places the ends, builds the mesh and then steps the app, since the lines are
 * updated by the frame. Without a path the two part ways: MapLine empties its line, while
 * PathDrawer keeps the last one. Both scroll a texture offset, which shows whether a step did its
 * work.
 */
#include <gtest/gtest.h>

#include <string>

#include "missions/map_line.h"
#include "missions/path_drawer.h"
#include "platform/headless/navigation.h"
#include "platform/navigation.h"
#include "platform/physics.h"
#include "tests/support/harness.h"

using namespace platform;

namespace {

Object& box(Object& parent, const std::string& name, Vec3 centre, Vec3 size) {
  Object& o = Object::create(name, &parent);
  o.transform().setPosition(centre);
  o.addComponent<BoxCollider>().size = size;
  return o;
}

Object& at(const std::string& name, Vec3 p) {
  Object& o = Object::create(name);
  o.transform().setPosition(p);
  return o;
}

// A 40 m square of ground (top at y = 0), a wall that can be put across it,
// an island apart from it, and the mesh over them.
class RouteLines : public ::testing::Test {
 protected:
  // Declared first because members are initialised in order, and the objects below are created
  // while the harness is up.
  testing_support::Harness h;
  Object& ground = Object::create("Ground");
  Object& solids = Object::create("Solids");
  Object& start = at("Start", {0, 0, -5});
  Object& end = at("End", {0, 0, 5});

  RouteLines() {
    // The floor reaches to x = 20 and the island starts at x = 55, so the mesh has a gap of 35 m
    // that no path crosses.
    box(ground, "Floor", {0, -0.5f, 0}, {40, 1, 40});
    box(ground, "Island", {60, -0.5f, 0}, {10, 1, 10});
  }
  void buildMesh(bool wall = false) {
    // Spans x from -6 to 6 and z from -0.5 to 0.5, right across the straight way between the ends.
    // It has to stand before build() for the mesh to leave it out.
    if (wall) box(solids, "Wall", {0, 0.75f, 0}, {12, 1.5f, 1});
    auto& surface = Object::create("Surface").addComponent<NavMeshSurface>();
    surface.walkable = {ground};
    surface.obstacles = {solids};
    surface.agentRadius = 0.9f;
    ASSERT_TRUE(surface.build());
  }
  void step(int n = 1) {
    for (int i = 0; i < n; ++i) h.app().step(0.02f);  // one physics step a frame
  }
};

class MapLineTest : public RouteLines {
 protected:
  Object& lineObject = Object::create("MapLine");
  LineRenderer& renderer = lineObject.addComponent<LineRenderer>();
  MapLine& line = lineObject.addComponent<MapLine>();
  MapLineTest() {
    line.startPoint = start;
    line.endPoint = end;
  }
};

TEST_F(MapLineTest, StraightTenMetresGivesFivePointsASegmentAndBothEnds) {
  buildMesh();
  step();
  // The two ends stand on the mesh, so each is entered on its own too.
  const float z[] = {-5, -5, -3, -1, 1, 3, 5, 5};
  // The 10 m segment is cut in five, giving points 2 m apart from -5 to 3; the last corner at 5
  // makes six, and the two ends' own entries make eight.
  ASSERT_EQ(renderer.positionCount(), 8);
  for (int i = 0; i < 8; ++i) {
    EXPECT_NEAR(renderer.getPosition(i).z, z[i], 0.01f) << i;
    EXPECT_NEAR(renderer.getPosition(i).y, 0.2f, 1e-4f) << i;
  }
  EXPECT_FLOAT_EQ(line.textureOffset, 0.01f);
  EXPECT_FLOAT_EQ(renderer.material().mainTextureOffset.x, 0.01f);
}

TEST_F(MapLineTest, EndOffTheMeshEndsAtTheMeshWithoutItsOwnEntry) {
  end.transform().setPosition({0, 0, 22});
  buildMesh();
  step();
  // 0.9 m (rounded up to cells) inside the edge at z = 20; no entry of its own.
  const int n = renderer.positionCount();
  ASSERT_GE(n, 6);
  // The ground ends at z = 20, and 20 - 0.9 = 19.1 is the furthest the agent's centre can go.
  EXPECT_LT(renderer.getPosition(n - 1).z, 19.2f);
  EXPECT_NEAR(renderer.getPosition(0).z, -5, 0.01f);
}

TEST_F(MapLineTest, GoesRoundAWallBetweenTheEnds) {
  buildMesh(true);
  step();
  const int n = renderer.positionCount();
  // A straight way gives 8 points, so more than that means the path has gained a corner.
  ASSERT_GT(n, 8);
  // A point clears the wall if it is outside the wall's depth or beyond its width; being outside
  // one of the two is enough.
  for (Vec3 p : renderer.positions())
    EXPECT_TRUE(std::abs(p.z) >= 0.5f || std::abs(p.x) > 6) << p.x << " " << p.z;
}

TEST_F(MapLineTest, HiddenAtExactlyStopDistanceAndShownAgainWhenApart) {
  buildMesh();
  // From z = -5 to -3 is exactly 2 m, a distance that floats hold without rounding, so this tests
  // the limit itself. The later -2.9 makes it 2.1 m.
  end.transform().setPosition({0, 0, -3});
  step();
  EXPECT_EQ(renderer.positionCount(), 0);
  EXPECT_FALSE(line.isLineActive);
  end.transform().setPosition({0, 0, -2.9f});
  step();
  EXPECT_TRUE(line.isLineActive);
  EXPECT_GT(renderer.positionCount(), 0);
}

TEST_F(MapLineTest, NoPathEmptiesTheLineAndAPathWithoutCornersKeepsIt) {
  buildMesh();
  step();
  ASSERT_EQ(renderer.positionCount(), 8);
  const float offset = line.textureOffset;
  // Paths are now found but have no corners. That counts as nothing new to draw: the eight points
  // stay and the texture does not move.
  platform::headless::NavMeshControl::setFoundPathsEmpty(true);
  step();
  EXPECT_EQ(renderer.positionCount(), 8);
  EXPECT_FLOAT_EQ(line.textureOffset, offset);
  // Switched back first, so that the empty line below comes from the unreachable island and not
  // from this setting.
  platform::headless::NavMeshControl::setFoundPathsEmpty(false);
  end.transform().setPosition({60, 0, 0});
  step();
  EXPECT_EQ(renderer.positionCount(), 0);
}

TEST_F(MapLineTest, HoldsItsObjectAtItsHeightAndASecondLineRemovesItself) {
  line.position = {0, 7, 0};
  lineObject.transform().setPosition({3, 0, 4});
  step();
  // Only the height is taken from line.position; x and z stay where the object was put.
  EXPECT_EQ(lineObject.transform().position(), (Vec3{3, 7, 4}));
  // A Ref turns false once its object is destroyed, which is how the removal can be seen after the
  // step.
  Ref<Object> second = &Object::create("SecondLine");
  second->addComponent<MapLine>();
  step();
  EXPECT_FALSE(second);
  EXPECT_EQ(MapLine::Instance.get(), &line);
}

TEST_F(MapLineTest, InterpolationFactorOfZeroLeavesTheLastCorner) {
  buildMesh();
  const std::vector<Vec3> corners = {{0, 0, 0}, {0, 0, 10}};
  // Each segment adds as many points as the factor, and the last corner is added once at the end:
  // 0 + 1 = 1 here, 5 + 1 = 6 below.
  EXPECT_EQ(line.InterpolatePath(corners, 0).size(), 1u);
  EXPECT_EQ(line.InterpolatePath(corners, 5).size(), 6u);
  // Nothing under it: a point off the ground stays as it is.
  EXPECT_EQ(line.GetPointAboveGround({100, 3, 0}, 0.2f), (Vec3{100, 3, 0}));
}

class PathDrawerTest : public RouteLines {
 protected:
  Object& lineObject = Object::create("Path");
  LineRenderer& renderer = lineObject.addComponent<LineRenderer>();
  PathDrawer& drawer = lineObject.addComponent<PathDrawer>();
  PathDrawerTest() {
    drawer.player = start;
    drawer.destination = end;
    drawer.pathMaterial.shader = "Route";
  }
};

TEST_F(PathDrawerTest, DrawsTheCornersAndTheDestinationWithItsOffset) {
  buildMesh();
  step();
  EXPECT_EQ(renderer.material().shader, "Route");
  // Two corners of a straight path plus the destination itself. Each is shifted by 0.1 on every
  // axis, so the destination (0, 0, 5) is drawn at (0.1, 0.1, 5.1).
  ASSERT_EQ(renderer.positionCount(), 3);
  EXPECT_NEAR(renderer.getPosition(0).z, -5 + 0.1f, 1e-3f);
  EXPECT_NEAR(renderer.getPosition(0).y, 0.1f, 0.01f);
  EXPECT_EQ(renderer.getPosition(2), (Vec3{0.1f, 0.1f, 5.1f}));
  EXPECT_FLOAT_EQ(drawer.ofset, -0.01f);
}

TEST_F(PathDrawerTest, TextureFallsAStepOrTwiceWithBothFlagsFarOff) {
  buildMesh();
  end.transform().setPosition({0, 0, 1});  // within the factor: drawn all the same
  step(3);
  EXPECT_NEAR(drawer.ofset, -0.03f, 1e-6f);
  // With both flags on and the end 20 m away, a step takes off 0.02 in place of 0.01: -0.03 - 2 *
  // 0.02 = -0.07.
  drawer.UseDistanceFactor = drawer.RemoveAfterReach = true;
  end.transform().setPosition({0, 0, 15});
  step(2);
  EXPECT_NEAR(drawer.ofset, -0.07f, 1e-6f);
  EXPECT_TRUE(renderer.enabled());
}

TEST_F(PathDrawerTest, ExactlyTheFactorAwayHidesAndReachedSticks) {
  buildMesh();
  drawer.UseDistanceFactor = drawer.RemoveAfterReach = true;
  end.transform().setPosition({0, 0, 5.0f});  // 10 m from the start
  step();
  EXPECT_FALSE(renderer.enabled());
  EXPECT_TRUE(drawer.IsReached);
  // 20 m is far enough to be drawn in the test above, so it is IsReached that keeps the line
  // hidden here.
  end.transform().setPosition({0, 0, 15});
  step(2);
  EXPECT_FALSE(renderer.enabled());
  EXPECT_TRUE(drawer.IsReached);
}

TEST_F(PathDrawerTest, NoPathKeepsTheLastLine) {
  buildMesh();
  step();
  const std::vector<Vec3> before = renderer.positions();
  end.transform().setPosition({60, 0, 0});
  step();
  EXPECT_EQ(renderer.positions(), before);
  // The texture goes on scrolling over the kept line: two steps, one with a path and one without,
  // give -0.02.
  EXPECT_FLOAT_EQ(drawer.ofset, -0.02f);
}

TEST_F(PathDrawerTest, DoesNothingWithoutBothEnds) {
  buildMesh();
  drawer.destination.reset();
  step(2);
  EXPECT_EQ(renderer.positionCount(), 0);
  // The step ends before the texture is moved, unlike one that merely finds no path.
  EXPECT_FLOAT_EQ(drawer.ofset, 0);
}

}  // namespace
