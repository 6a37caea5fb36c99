#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "platform/app.h"
#include "platform/navigation.h"
#include "scenes/registry.h"
#include "tests/support/harness.h"

using namespace platform;

namespace {

// The open world's routes, as its map line and mission path draw them: from
// where the player starts, from where the default run's mission path starts
// and from the far side of the town, to the map line's end, the missions'
// destinations, the collection's drop-offs and the home slots. Each length is
// that of the mesh built as one tile over the whole world, with the search
// over polygon edges: a route may come out shorter, never longer by more
// than 1 % or 0.5 m, whichever is more.
struct Route {
  Vec3 from, to;
  float length;  // m
};
constexpr Route kRoutes[] = {
    {{-19.38f, 0.05f, -21.88f}, {-130.00f, 0.00f, 150.00f}, 217.489f},
    {{-19.38f, 0.05f, -21.88f}, {-150.00f, 0.00f, -120.00f}, 163.368f},
    {{-19.38f, 0.05f, -21.88f}, {0.00f, 0.00f, 180.00f}, 254.514f},
    {{-19.38f, 0.05f, -21.88f}, {10.00f, 0.00f, -30.00f}, 30.481f},
    {{-19.38f, 0.05f, -21.88f}, {100.00f, 0.00f, -100.00f}, 153.324f},
    {{-19.38f, 0.05f, -21.88f}, {100.00f, 0.00f, 100.00f}, 170.618f},
    {{-19.38f, 0.05f, -21.88f}, {16.00f, 0.00f, -30.00f}, 36.300f},
    {{-19.38f, 0.05f, -21.88f}, {22.00f, 0.00f, -30.00f}, 48.520f},
    {{-19.38f, 0.05f, -21.88f}, {28.00f, 0.00f, -30.00f}, 53.308f},
    {{-19.38f, 0.05f, -21.88f}, {34.00f, 0.00f, -30.00f}, 58.498f},
    {{-19.38f, 0.05f, -21.88f}, {6.00f, 0.00f, 14.00f}, 44.223f},
    {{-60.00f, 0.00f, 40.00f}, {-130.00f, 0.00f, 150.00f}, 130.384f},
    {{-60.00f, 0.00f, 40.00f}, {-150.00f, 0.00f, -120.00f}, 183.673f},
    {{-60.00f, 0.00f, 40.00f}, {0.00f, 0.00f, 180.00f}, 152.315f},
    {{-60.00f, 0.00f, 40.00f}, {10.00f, 0.00f, -30.00f}, 101.121f},
    {{-60.00f, 0.00f, 40.00f}, {100.00f, 0.00f, -100.00f}, 212.622f},
    {{-60.00f, 0.00f, 40.00f}, {100.00f, 0.00f, 100.00f}, 170.880f},
    {{-60.00f, 0.00f, 40.00f}, {16.00f, 0.00f, -30.00f}, 103.766f},
    {{-60.00f, 0.00f, 40.00f}, {22.00f, 0.00f, -30.00f}, 107.819f},
    {{-60.00f, 0.00f, 40.00f}, {28.00f, 0.00f, -30.00f}, 112.446f},
    {{-60.00f, 0.00f, 40.00f}, {34.00f, 0.00f, -30.00f}, 117.201f},
    {{-60.00f, 0.00f, 40.00f}, {6.00f, 0.00f, 14.00f}, 70.937f},
    {{0.00f, 0.00f, 0.00f}, {-130.00f, 0.00f, 150.00f}, 231.250f},
    {{0.00f, 0.00f, 0.00f}, {-150.00f, 0.00f, -120.00f}, 192.094f},
    {{0.00f, 0.00f, 0.00f}, {0.00f, 0.00f, 180.00f}, 180.000f},
    {{0.00f, 0.00f, 0.00f}, {10.00f, 0.00f, -30.00f}, 31.648f},
    {{0.00f, 0.00f, 0.00f}, {100.00f, 0.00f, -100.00f}, 141.421f},
    {{0.00f, 0.00f, 0.00f}, {100.00f, 0.00f, 100.00f}, 141.421f},
    {{0.00f, 0.00f, 0.00f}, {16.00f, 0.00f, -30.00f}, 34.000f},
    {{0.00f, 0.00f, 0.00f}, {22.00f, 0.00f, -30.00f}, 37.202f},
    {{0.00f, 0.00f, 0.00f}, {28.00f, 0.00f, -30.00f}, 41.037f},
    {{0.00f, 0.00f, 0.00f}, {34.00f, 0.00f, -30.00f}, 45.343f},
    {{0.00f, 0.00f, 0.00f}, {6.00f, 0.00f, 14.00f}, 15.232f},
};

float routeLength(Vec3 from, Vec3 to) {
  NavMeshHit a, b;
  if (!NavMesh::samplePosition(from, a, 10, kAllAreas) ||
      !NavMesh::samplePosition(to, b, 10, kAllAreas))
    return -1;
  NavMeshPath path;
  if (!NavMesh::calculatePath(a.position, b.position, kAllAreas, path)) return -1;
  float sum = 0;
  for (size_t i = 1; i < path.corners.size(); ++i)
    sum += distance(path.corners[i - 1], path.corners[i]);
  return sum;
}

TEST(RouteLines, NoRouteOfTheOpenWorldIsLongerThanOnTheWholeWorldMesh) {
  testing_support::Harness h(&scenes::registry());
  ASSERT_TRUE(h.app().loadSceneNow("GamePlay"));
  h.runFrames(1);
  ASSERT_TRUE(NavMesh::hasMesh());
  for (const Route& r : kRoutes) {
    const float length = routeLength(r.from, r.to);
    char name[96];
    std::snprintf(name, sizeof name, "(%.2f, %.2f) to (%.2f, %.2f)", r.from.x, r.from.z, r.to.x,
                  r.to.z);
    ASSERT_GT(length, 0) << name;
    EXPECT_LE(length, r.length + std::max(0.01f * r.length, 0.5f)) << name;
  }
}

}  // namespace
