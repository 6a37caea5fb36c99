#pragma once

#include <span>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/ref.h"

namespace platform {

// Area masks: bit i stands for area i. Every walkable polygon is area 0.
constexpr int kAllAreas = -1;

// The scene's navigation mesh, built from boxes when the surface starts (or
// when `build()` is called): the top faces of the box colliders under the
// walkable roots are walked on; the box colliders under the obstacle roots
// (solids and trigger volumes alike) cut their world bounds out; the mesh
// keeps `agentRadius` off every cut-out and edge. Anything not listed (cars,
// characters, triggers) stays out. Loads of the same scene share one mesh.
// The mesh is built in square tiles of 32 cells, so an obstacle costs only
// the tiles it overlaps; paths are searched at any angle across them.
class NavMeshSurface : public Component {
 public:
  std::vector<Ref<Object>> walkable;
  std::vector<Ref<Object>> obstacles;
  float agentRadius = 0.5f;  // m
  float agentHeight = 2;     // m of clearance above a walkable face
  float agentClimb = 0.4f;   // m between neighbouring faces
  float cellSize = 0.5f;     // m across; heights go by 0.2 m

  // A mesh baked ahead (by `bake()`), taken in place of a build when it was
  // made from the same boxes and settings; otherwise the mesh is built.
  std::span<const unsigned char> baked;

  // Makes this surface's mesh the one queries use; false (and logged) when
  // nothing under the walkable roots gives a mesh.
  bool build();
  // Builds (or finds) the mesh and writes it as `baked` reads it; empty
  // when there is no mesh.
  std::vector<unsigned char> bake();

  void start() override { build(); }
  void onDestroy() override;
};

// A path result that keeps its buffer between queries.
struct NavMeshPath {
  std::vector<Vec3> corners;
};

struct NavMeshHit {
  Vec3 position;
  float distance = 0;
};

class NavMesh {
 public:
  // The corners from `from` to `to` over the areas of `areaMask`, both ends
  // included. False with no corners when there is no mesh, no polygon within
  // 2 m of an end, or only a partial path.
  static bool calculatePath(Vec3 from, Vec3 to, int areaMask, NavMeshPath& path);
  // The nearest mesh point within `maxDistance` of `point`.
  static bool samplePosition(Vec3 point, NavMeshHit& hit, float maxDistance, int areaMask);
  static bool hasMesh();
};

}  // namespace platform
