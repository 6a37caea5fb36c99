/*
 * Lays arrows along a smooth curve through the waypoints and manages their visibility. start()
 * launches a routine that walks the curve in small parameter steps and collects arrows in
 * `building_`; the finished list is then copied to `spawnedArrows`. Until that copy update() has
 * nothing to do, so a half-built trail gets no visibility pass. Afterwards update() switches
 * arrows by their distance from `cameraPos`, and UpdateArrowAppearance sets their alpha from the
 * main camera's pose.
 */
#include "missions/advanced_curved_path_arrow_spawner.h"

#include <algorithm>

#include "gameplay/level_manager.h"
#include "platform/log.h"
#include "platform/render.h"

using namespace platform;
using Zorvat::RudezaGame::LevelManager;

namespace {

constexpr float kStep = 0.01f;          // curve parameter step while building
constexpr float kArrowLift = 0.1f;      // over the curve
constexpr float kSamePoint = 0.00001f;  // points this near give no direction

Vec3 direction(Vec3 from, Vec3 to) {
  const Vec3 d = to - from;
  const float m = d.magnitude();
  return m > kSamePoint ? d / m : Vec3{};
}

}  // namespace

void AdvancedCurvedPathArrowSpawner::onEnable() {
  LevelManager* lm = LevelManager::instance.get();
  if (lm && lm->activeCar && lm->_carCamera) cameraPos = lm->_carCamera;
}

void AdvancedCurvedPathArrowSpawner::start() {
  if (waypoints.size() < 2) {
    Log::warning("At least 2 waypoints are required.");
    return;
  }
  startRoutine(SpawnCurvedArrowsGradually());
}

// A cubic Hermite curve from p1 (t = 0) to p2 (t = 1); p0 and p3 only shape the slopes at those
// ends. Neighbouring segments share the slope at their common point, so the trail has no kink
// there.
Vec3 AdvancedCurvedPathArrowSpawner::GetCatmullRomPosition(float t, Vec3 p0, Vec3 p1, Vec3 p2,
                                                           Vec3 p3) const {
  const float s = 1 - curveTension;
  // Higher tension shortens both slopes: the factor is 0.5 at tension 0 and 0.25 at the default
  // 0.5.
  const Vec3 m1 = (p2 - p0) * (s / 2), m2 = (p3 - p1) * (s / 2);
  const float t2 = t * t, t3 = t2 * t;
  return p1 * (2 * t3 - 3 * t2 + 1) + m1 * (t3 - 2 * t2 + t) + p2 * (-2 * t3 + 3 * t2) +
         m2 * (t3 - t2);
}

// The derivative of GetCatmullRomPosition with respect to t, normalised. Both must build m1 and m2
// alike, or the arrows would no longer point along the curve.
Vec3 AdvancedCurvedPathArrowSpawner::GetCatmullRomTangent(float t, Vec3 p0, Vec3 p1, Vec3 p2,
                                                          Vec3 p3) const {
  const float s = 1 - curveTension;
  const Vec3 m1 = (p2 - p0) * (s / 2), m2 = (p3 - p1) * (s / 2);
  const float t2 = t * t;
  const Vec3 d = p1 * (6 * t2 - 6 * t) + m1 * (3 * t2 - 4 * t + 1) + p2 * (-6 * t2 + 6 * t) +
                 m2 * (3 * t2 - 2 * t);
  const float m = d.magnitude();
  return m > kSamePoint ? d / m : Vec3{};
}

Routine AdvancedCurvedPathArrowSpawner::SpawnCurvedArrowsGradually() {
  std::vector<Vec3> points;
  for (const Ref<Object>& w : waypoints) points.push_back(w ? w->transform().position() : Vec3{});
  // Counted before the two extra end points are added, because the loop below relies on the number
  // of real waypoints.
  const size_t n = points.size();
  const Vec3 in = direction(points[0], points[1]);
  const Vec3 out = direction(points[n - 2], points[n - 1]);
  // The first and last segments also need an outer neighbour, so the trail is extended straight by
  // `spacing` at each end. Three waypoints become five points and give two segments.
  points.insert(points.begin(), points.front() - in * spacing);
  points.push_back(points.back() + out * spacing);

  building_.clear();
  for (size_t i = 0; i + 1 < n; ++i) {
    const Vec3 p0 = points[i], p1 = points[i + 1], p2 = points[i + 2], p3 = points[i + 3];
    // Starts again for each segment, so a leftover is not carried over: with a spacing of 2, a 5 m
    // segment gets arrows near 2 m and 4 m, and the last metre is dropped.
    float travelled = 0;
    Vec3 last = GetCatmullRomPosition(0, p0, p1, p2, p3);
    for (float t = kStep; t <= 1; t += kStep) {
      const Vec3 at = GetCatmullRomPosition(t, p0, p1, p2, p3);
      travelled += distance(last, at);
      last = at;
      if (travelled < spacing) continue;
      // A zero tangent looks nowhere: the arrow keeps no turn.
      const Quat facing = Quat::lookRotation(GetCatmullRomTangent(t, p0, p1, p2, p3));
      building_.emplace_back(
          &instantiate(arrowTemplate, at + Vec3::up() * kArrowLift, facing, &object()));
      travelled = 0;
      // Spreads the cost of instantiating over frames; steps that place no arrow do not wait.
      co_await nextFrame();
    }
  }
  spawnedArrows = building_;
}

// Once per arrow per frame: inlined into the pass.
inline void AdvancedCurvedPathArrowSpawner::UpdateArrowAppearance(Object& arrow, Shown& cache,
                                                                  const CameraPose& camera) const {
  if (arrow.children().empty()) return;
  Object& shown = *arrow.children().front();
  if (cache.child.get() != &shown) cache = {shown, shown.getComponent<Renderer>()};
  Renderer* renderer = cache.renderer.get();
  if (!renderer || renderer->materials.empty() ||
      !renderer->materials.front().hasProperty(kMainColor))
    return;
  Color& colour = renderer->materials.front().color;
  const Vec3 toArrow = shown.transform().position() - camera.position;
  // Zero or less means level with the camera or behind it, where the arrow is made fully
  // transparent.
  if (dot(toArrow, camera.forward) <= 0) {
    colour.a = 0;
    return;
  }
  if (!fadeArrows) return;
  const float span = fadeEndDistance - fadeStartDistance;
  // Equal fade distances would divide by zero, so the arrow then counts as near and stays opaque.
  const float f =
      span == 0 ? 0 : std::clamp((toArrow.magnitude() - fadeStartDistance) / span, 0.0f, 1.0f);
  // Opaque up to the start distance and clear from the end distance on: with the defaults, an
  // arrow 15 m away gets alpha 0.5.
  colour.a = 1 - f;
}

void AdvancedCurvedPathArrowSpawner::update() {
  if (spawnedArrows.empty() || !cameraPos) return;
  const Vec3 eye = cameraPos->transform().position();
  const float reach = fadeEndDistance + DesiredView;
  const Camera* main = Camera::main();
  CameraPose camera;
  if (main) camera = {main->transform().position(), main->transform().forward()};
  // Keeps one cache entry per arrow, since both lists are read with the same index.
  if (shown_.size() != spawnedArrows.size()) shown_.resize(spawnedArrows.size());
  for (size_t i = 0; i < spawnedArrows.size(); ++i) {
    Object* arrow = spawnedArrows[i].get();
    if (!arrow) continue;
    // Uses `cameraPos`, while the fade uses the main camera; without a main camera the arrows are
    // still switched on and off.
    const bool on = distance(eye, arrow->transform().position()) <= reach;
    if (arrow->activeSelf() != on) arrow->setActive(on);
    if (main) UpdateArrowAppearance(*arrow, shown_[i], camera);
  }
}
