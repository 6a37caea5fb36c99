/*
 * Draws the navmesh route from the player to a destination on physics steps, scrolling the line's
 * texture as it goes. fixedUpdate() decides whether the line is drawn and visible, and DrawPath()
 * computes and fills it.
 */
#include "missions/path_drawer.h"

#include "platform/log.h"

using namespace platform;

namespace {

constexpr float kScrollPerDraw = 0.01f;

}  // namespace

void PathDrawer::start() {
  lineRenderer = getComponent<LineRenderer>();
  if (!lineRenderer) {
    Log::warning("PathDrawer '" + object().name() + "' has no line renderer");
    return;
  }
  lineRenderer->material() = pathMaterial;
}

void PathDrawer::show(bool on) {
  if (LineRenderer* line = lineRenderer.get()) line->setEnabled(on);
}

void PathDrawer::fixedUpdate() {
  if (!player || !destination || !lineRenderer) return;
  auto apart = [&] {
    return distance(player->transform().position(), destination->transform().position());
  };
  if (UseDistanceFactor) {
    const bool far = apart() > DistanceFactor;
    if (far) DrawPath();
    show(far);
  } else {
    DrawPath();
  }
  if (!RemoveAfterReach) return;
  // This comes after the distance block, so a reached line stays hidden even when the player is
  // far away again.
  if (IsReached) {
    show(false);
  } else if (UseDistanceFactor) {
    if (apart() > DistanceFactor) {
      DrawPath();
      show(true);
    } else {
      show(false);
      IsReached = true;
    }
  }
}

void PathDrawer::DrawPath() {
  LineRenderer* line = lineRenderer.get();
  if (!line || !player || !destination) return;
  ofset -= kScrollPerDraw;
  line->material().mainTextureOffset = {ofset, 0};
  const Vec3 end = destination->transform().position();
  if (!NavMesh::calculatePath(player->transform().position(), end, kAllAreas, path_)) return;
  const int n = static_cast<int>(path_.corners.size());
  // One extra point ends the line at the destination itself, where the path may stop short: 3
  // corners give 4 points, the last at index 3.
  line->setPositionCount(n + 1);
  for (int i = 0; i < n; ++i) line->setPosition(i, path_.corners[i] + offset);
  line->setPosition(n, end + offset);
}
