/*
 * Redraws a navigation route on physics steps as a line laid just over the ground. fixedUpdate()
 * decides by the distance between the two objects whether UpdatePath() runs; that snaps both ends
 * to the mesh, asks for a path, subdivides it and hands the points to the line renderer. The point
 * buffers are members reused from step to step, and a point count of zero is what hides the line.
 */
#include "missions/map_line.h"

#include "platform/app.h"

using namespace platform;

namespace {

constexpr float kLift = 0.2f;   // the line's height over the ground
constexpr float kRayStart = 5;  // above the point
constexpr float kRayLength = 10;
constexpr float kOnMesh = 0.1f;  // an end this near its mesh point is drawn to it

}  // namespace

void MapLine::awake() {
  if (Instance && Instance.get() != this) {
    destroy(object());
    return;
  }
  Instance = this;
}

void MapLine::start() {
  if (!lineRenderer) lineRenderer = getComponent<LineRenderer>();
  navMeshPath = {};
}

void MapLine::setPointCount(int count) {
  if (LineRenderer* line = lineRenderer.get()) line->setPositionCount(count);
}

void MapLine::fixedUpdate() {
  if (!startPoint || !endPoint) {
    setPointCount(0);
  } else {
    const float d = distance(startPoint->transform().position(), endPoint->transform().position());
    if (d > stopDistance) {
      isLineActive = true;
      UpdatePath();
    } else if (isLineActive) {
      // isLineActive starts true, so the line is cleared even if the objects begin close together;
      // after that the clear runs once per approach.
      setPointCount(0);
      isLineActive = false;
    }
  }
  const Vec3 p = transform().position();
  transform().setPosition({p.x, position.y, p.z});
}

void MapLine::UpdatePath() {
  const Vec3 from = startPoint->transform().position();
  const Vec3 to = endPoint->transform().position();
  const Vec3 a = GetNearestNavMeshPoint(from, navMeshSearchDistance);
  const Vec3 b = GetNearestNavMeshPoint(to, navMeshSearchDistance);
  if (!NavMesh::calculatePath(a, b, navMeshAreaMask, navMeshPath)) {
    setPointCount(0);
    return;
  }
  // A path without corners has nothing to draw: the last line stays.
  if (navMeshPath.corners.empty()) return;
  const std::vector<Vec3>& middle = InterpolatePath(navMeshPath.corners, interpolationFactor);
  points_.clear();
  if (distance(from, a) <= kOnMesh) points_.push_back(GetPointAboveGround(a, kLift));
  points_.insert(points_.end(), middle.begin(), middle.end());
  if (distance(to, b) <= kOnMesh) points_.push_back(GetPointAboveGround(b, kLift));
  // Moves on only when a path is drawn, so the texture resumes where it stopped after the line was
  // hidden.
  textureOffset += Time::fixedDeltaTime() * textureSpeed;
  if (LineRenderer* line = lineRenderer.get()) {
    line->setPositions(points_);
    line->material().mainTextureOffset = {textureOffset, 0};
  }
}

Vec3 MapLine::GetNearestNavMeshPoint(Vec3 point, float radius) const {
  NavMeshHit hit;
  return NavMesh::samplePosition(point, hit, radius, navMeshAreaMask) ? hit.position : point;
}

Vec3 MapLine::GetPointAboveGround(Vec3 point, float heightOffset) const {
  RaycastHit hit;
  // The ray covers 5 above to 5 below the point; ground outside that span leaves the point at its
  // own height, without the lift.
  if (!Physics::raycast(point + Vec3::up() * kRayStart, -Vec3::up(), hit, kRayLength, groundLayer))
    return point;
  return {point.x, hit.point.y + heightOffset, point.z};
}

const std::vector<Vec3>& MapLine::InterpolatePath(const std::vector<Vec3>& corners, int factor) {
  interpolated_.clear();
  if (corners.empty()) return interpolated_;
  for (size_t i = 0; i + 1 < corners.size(); ++i)
    for (int j = 0; j < factor; ++j) {
      // t stops short of 1 because the next segment starts on that corner: factor 5 gives 0, 0.2,
      // 0.4, 0.6 and 0.8, and 3 corners give 2 * 5 + 1 = 11 points.
      const float t = static_cast<float>(j) / static_cast<float>(factor);
      interpolated_.push_back(GetPointAboveGround(lerp(corners[i], corners[i + 1], t), kLift));
    }
  interpolated_.push_back(GetPointAboveGround(corners.back(), kLift));
  return interpolated_;
}
