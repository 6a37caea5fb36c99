#include "platform/navigation.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "platform/headless/log.h"
#include "platform/headless/navigation.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "tests/support/harness.h"

using namespace platform;

namespace {

Object& box(Object& parent, const std::string& name, Vec3 centre, Vec3 size, bool trigger = false) {
  Object& o = Object::create(name, &parent);
  o.transform().setPosition(centre);
  auto& b = o.addComponent<BoxCollider>();
  b.size = size;
  b.isTrigger = trigger;
  return o;
}

float pathLength(const NavMeshPath& p) {
  float sum = 0;
  for (size_t i = 1; i < p.corners.size(); ++i) sum += distance(p.corners[i - 1], p.corners[i]);
  return sum;
}

// A 40 m square of ground with its top at y = 0, and a wall across it at
// z = 5 from x = -6 to 6.
class NavigationTest : public ::testing::Test {
 protected:
  testing_support::Harness h;
  Object& ground = Object::create("Ground");
  Object& solids = Object::create("Solids");
  NavMeshSurface& surface = Object::create("Surface").addComponent<NavMeshSurface>();
  NavMeshPath path;

  NavigationTest() {
    box(ground, "Floor", {0, -0.5f, 0}, {40, 1, 40});
    box(solids, "Wall", {0, 0.75f, 5}, {12, 1.5f, 1});
    surface.walkable = {ground};
    surface.obstacles = {solids};
    surface.agentRadius = 0.9f;
  }
};

TEST_F(NavigationTest, OpenGroundGivesTheTwoEndsOnTheGround) {
  ASSERT_TRUE(surface.build());
  ASSERT_TRUE(NavMesh::calculatePath({-10, 0, -10}, {-10, 0, 0}, kAllAreas, path));
  ASSERT_EQ(path.corners.size(), 2u);
  EXPECT_NEAR(path.corners[0].x, -10, 1e-3);
  EXPECT_NEAR(path.corners[0].z, -10, 1e-3);
  EXPECT_NEAR(path.corners[1].z, 0, 1e-3);
  for (Vec3 c : path.corners) EXPECT_NEAR(c.y, 0, 0.05);
}

TEST_F(NavigationTest, PathGoesRoundTheWallKeepingTheAgentClear) {
  ASSERT_TRUE(surface.build());
  ASSERT_TRUE(NavMesh::calculatePath({0, 0, 0}, {0, 0, 10}, kAllAreas, path));
  ASSERT_GE(path.corners.size(), 3u);
  EXPECT_GT(pathLength(path), 14);
  for (Vec3 c : path.corners) {
    const bool inWallZone = c.z > 5 - 0.5f - 0.85f && c.z < 5 + 0.5f + 0.85f;
    if (inWallZone) {
      EXPECT_GT(std::abs(c.x), 6 + 0.85f) << c.x << " " << c.z;
    }
  }
}

TEST_F(NavigationTest, TriggerVolumesListedAsObstaclesAreCutOutToo) {
  box(solids, "Lake", {-10, 0.5f, -10}, {6, 1, 6}, true);
  ASSERT_TRUE(surface.build());
  NavMeshHit hit;
  ASSERT_TRUE(NavMesh::samplePosition({-10, 0, -10}, hit, 6, kAllAreas));
  EXPECT_GE(std::max(std::abs(hit.position.x + 10), std::abs(hit.position.z + 10)), 3 + 0.85f);
}

TEST_F(NavigationTest, NoPathToAnIslandNorAreasOutsideTheMask) {
  box(ground, "Island", {60, -0.5f, 0}, {10, 1, 10});
  ASSERT_TRUE(surface.build());
  EXPECT_FALSE(NavMesh::calculatePath({0, 0, 0}, {60, 0, 0}, kAllAreas, path));
  EXPECT_TRUE(path.corners.empty());
  EXPECT_FALSE(NavMesh::calculatePath({-10, 0, -10}, {-10, 0, 0}, ~1, path));
  EXPECT_TRUE(NavMesh::calculatePath({-10, 0, -10}, {-10, 0, 0}, 1, path));
  // Too far off the mesh for an end to find its polygon.
  EXPECT_FALSE(NavMesh::calculatePath({-10, 0, -10}, {-10, 0, 30}, kAllAreas, path));
}

TEST_F(NavigationTest, NearestPointWithinTheRadiusOnly) {
  ASSERT_TRUE(surface.build());
  NavMeshHit hit;
  // The mesh keeps the agent's radius, rounded up to whole cells, inside the edge.
  ASSERT_TRUE(NavMesh::samplePosition({-22, 0, 0}, hit, 5, kAllAreas));
  EXPECT_GE(hit.position.x, -19.1f);
  EXPECT_LE(hit.position.x, -18.4f);
  EXPECT_NEAR(hit.distance, hit.position.x + 22, 0.05f);
  EXPECT_FALSE(NavMesh::samplePosition({-22, 0, 0}, hit, 2, kAllAreas));
  EXPECT_FALSE(NavMesh::samplePosition({0, 0, 0}, hit, 5, 0));
}

TEST_F(NavigationTest, TestControlGivesFoundPathsWithoutCorners) {
  ASSERT_TRUE(surface.build());
  platform::headless::NavMeshControl::setFoundPathsEmpty(true);
  EXPECT_TRUE(NavMesh::calculatePath({-10, 0, -10}, {-10, 0, 0}, kAllAreas, path));
  EXPECT_TRUE(path.corners.empty());
}

TEST_F(NavigationTest, NoMeshUntilBuiltAndNoneAfterTheSurfaceGoes) {
  EXPECT_FALSE(NavMesh::hasMesh());
  EXPECT_FALSE(NavMesh::calculatePath({-10, 0, -10}, {-10, 0, 0}, kAllAreas, path));
  ASSERT_TRUE(surface.build());
  EXPECT_TRUE(NavMesh::hasMesh());
  destroy(surface.object());
  h.runFrames(1);
  EXPECT_FALSE(NavMesh::hasMesh());
}

// A baked mesh stands in for a build only when it was made from the same
// boxes and settings: one of other boxes, or damaged data, leaves the surface
// building its own. Each case bakes the wall's mesh, changes the scene (and
// the shared mesh with it), then builds with the baked bytes.
TEST_F(NavigationTest, ABakedMeshIsTakenOnlyForTheBoxesItWasMadeFrom) {
  ASSERT_TRUE(surface.build());
  ASSERT_TRUE(NavMesh::calculatePath({0, 0, 0}, {0, 0, 10}, kAllAreas, path));
  const std::vector<Vec3> roundTheWall = path.corners;
  const std::vector<unsigned char> bytes = surface.bake();
  ASSERT_FALSE(bytes.empty());
  Object& wall = *solids.findChild("Wall");
  struct Case {
    const char* name;
    float wallX;       // where the wall stands when the baked bytes are offered
    size_t keep;       // bytes of the bake offered
    bool sameAsBaked;  // the paths are those of the baked mesh
  };
  const Case cases[] = {
      {"the same boxes", 0, bytes.size(), true},
      {"the wall moved away", 30, bytes.size(), false},
      {"the data cut short", 0, bytes.size() / 2, true},  // built afresh: the same mesh
      {"no data", 0, 0, true},
  };
  for (const Case& c : cases) {
    wall.transform().setPosition({7, 0.75f, 5});  // some other mesh in between
    ASSERT_TRUE(surface.build()) << c.name;
    wall.transform().setPosition({c.wallX, 0.75f, 5});
    surface.baked = std::span<const unsigned char>(bytes.data(), c.keep);
    ASSERT_TRUE(surface.build()) << c.name;
    ASSERT_TRUE(NavMesh::calculatePath({0, 0, 0}, {0, 0, 10}, kAllAreas, path)) << c.name;
    EXPECT_EQ(path.corners == roundTheWall, c.sameAsBaked) << c.name;
  }
}

TEST_F(NavigationTest, NothingToWalkOnIsAnError) {
  surface.walkable.clear();
  EXPECT_FALSE(surface.build());
  EXPECT_TRUE(platform::headless::LogControl::contains(Log::Level::Error, "nothing to walk on"));
  EXPECT_FALSE(NavMesh::hasMesh());
}

}  // namespace
