/*
 * Frees a stuck car or object by looking for a clear spot and moving it there. The probes work as
 * a chain of objects: an active one casts a ray in its update, then either moves its target or
 * switches Next on, and goes off in both cases. RaycastChecking needs no chain and tries four
 * directions in one call.
 */
#include "gameplay/reset_raycast.h"

#include <cstdio>
#include <string>

#include "gameplay/level_manager.h"
#include "gameplay/player_car.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/tween.h"
#include "platform/vehicle.h"

using namespace platform;
using Zorvat::RudezaGame::LevelManager;
using Zorvat::RudezaGame::PlayerCar;

namespace {

constexpr float kCarResetTween = 0.2f;
constexpr float kObjectResetTween = 0.3f;
constexpr float kFreeProbeRadius = 0.1f;
// With the default distance of 5 this is 0.5 units.
constexpr float kResetLift = 0.1f;  // of resetDistance: set down a little above the road

// Clear along the probe's forward, or hands over to the next probe.
bool rayIsClear(const Component& probe, float distance, int layers) {
  return !Physics::raycast(probe.transform().position(), probe.transform().forward(), distance,
                           layers);
}

std::string vectorText(Vec3 v) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "(%.1f, %.1f, %.1f)", v.x, v.y, v.z);
  return buffer;
}

}  // namespace

void LeftRaycast::update() {
  if (rayIsClear(*this, distance, layers)) {
    if (PlayerCar* car = Player.get()) {
      const auto& points = car->ResetPositions;
      // A wrong number is logged and ends the chain here: the ray was clear, so Next is not tried.
      if (ResetNumber < 0 || ResetNumber >= static_cast<int>(points.size())) {
        Log::error("reset probe " + object().name() + " has no reset point " +
                   std::to_string(ResetNumber));
      } else {
        car->ResetPos = points[static_cast<size_t>(ResetNumber)];
        LevelManager* level = LevelManager::instance.get();
        if (level && level->activeCar && car->ResetPos)
          tweens::move(level->activeCar->object(), car->ResetPos->transform().position(),
                       kCarResetTween);
      }
    }
  } else {
    setActive(Next, true);
  }
  // Without this, update would cast again and start a new move each frame. If the last probe is
  // blocked and has no Next, the chain ends with the car where it stands.
  object().setActive(false);
}

void ResetRaycastCheck::update() {
  if (rayIsClear(*this, distance, layers)) {
    if (Player && ResetPos)
      tweens::move(*Player, ResetPos->transform().position(), kObjectResetTween)
          .setEase(Ease::Linear);
  } else {
    setActive(Next, true);
  }
  object().setActive(false);
}

void RaycastChecking::ResetCarPosition() {
  // Spelt out: negating a zero component would print as "-0.0" in the log.
  const Vec3 directions[] = {{-1, 0, 0}, {1, 0, 0}, {0, 0, -1}, {0, 0, 1}};
  const Vec3 from = transform().position();
  // The order is the preference: -x, +x, -z, +z, and the first free one wins.
  for (Vec3 direction : directions) {
    if (!Physics::overlapSphere(from + direction * resetDistance, kFreeProbeRadius, obstacleLayer)
             .empty())
      continue;
    LevelManager* level = LevelManager::instance.get();
    // For the first direction and a distance of 5, the vector passed is (-5, 0.5, 0).
    if (level && level->activeCar)
      level->activeCar->transform().translate({direction.x * resetDistance,
                                               (direction.y + kResetLift) * resetDistance,
                                               direction.z * resetDistance});
    Log::info("Car reset to the " + vectorText(direction));
    // One move is enough. If all four spots are taken, the loop runs out with nothing moved or
    // logged.
    return;
  }
}
