#pragma once

#include <vector>

#include "platform/navigation.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/ref.h"
#include "platform/render.h"
#include "platform/run_state.h"

// The scene's one ground-following route line between two objects, over the
// navigation mesh; hidden while they stand within `stopDistance`.
class MapLine : public platform::Component {
 public:
  static inline platform::Slot<MapLine> Instance;  // the live line; a second one removes itself

  platform::Ref<platform::LineRenderer> lineRenderer;  // else its own
  platform::Ref<platform::Object> endPoint;
  platform::Ref<platform::Object> startPoint;
  platform::Vec3 position;      // only y: the height its own object is held at
  float textureSpeed = 0.5f;    // texture units per second of physics steps
  int interpolationFactor = 5;  // points per path segment
  float stopDistance = 2;
  float navMeshSearchDistance = 10;
  int groundLayer = 1 << 0;
  int navMeshAreaMask = platform::kAllAreas;
  platform::NavMeshPath navMeshPath;
  float textureOffset = 0;
  bool isLineActive = true;

  void awake() override;
  void start() override;
  void fixedUpdate() override;

  void UpdatePath();
  // The nearest mesh point within `radius`, or the point itself.
  platform::Vec3 GetNearestNavMeshPoint(platform::Vec3 point, float radius) const;
  // The point at `heightOffset` over the ground under it, or unchanged.
  platform::Vec3 GetPointAboveGround(platform::Vec3 point, float heightOffset) const;
  // Points `factor` to a segment, each over the ground; the last corner ends
  // the list. The result is a buffer reused by the next call.
  const std::vector<platform::Vec3>& InterpolatePath(const std::vector<platform::Vec3>& corners,
                                                     int factor);

 private:
  void setPointCount(int count);
  std::vector<platform::Vec3> interpolated_;
  std::vector<platform::Vec3> points_;
};
