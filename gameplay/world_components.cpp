/*
 * Small independent components for scene objects: one turns towards the player's car, one sets up
 * camera culling and one spins. Only playerLook depends on shared state, taking its target from
 * LevelManager.
 */
#include "gameplay/world_components.h"

#include <utility>

#include "gameplay/level_manager.h"
#include "platform/app.h"
#include "platform/render.h"
#include "platform/vehicle.h"

using namespace platform;
using Zorvat::RudezaGame::LevelManager;

namespace {

// Layer and draw distance; every other layer draws to the far clip plane.
constexpr std::pair<int, float> kCullDistances[] = {{10, 60},  {11, 80},  {12, 100}, {13, 230},
                                                    {14, 300}, {16, 250}, {18, 300}};

}  // namespace

void playerLook::update() {
  Object* target = playerObject.get();
  if (!target) {
    const LevelManager* lm = LevelManager::instance.get();
    // The target is only stored in this frame; turning begins with the next update.
    if (lm && lm->CarEnter && lm->activeCar) playerObject = &lm->activeCar->object();
    return;
  }
  const Vec3 to = target->transform().position() - transform().position();
  // This distance includes height, although the heading below ignores it.
  if (to.magnitude() <= stoppingDistance) return;
  const Vec3 flat{to.x, 0, to.z};
  if (flat.sqrMagnitude() == 0) return;  // straight above or below: no heading
  transform().setRotation(Quat::lookRotation(flat));
}

void CullDistance::start() {
  Camera* camera = getComponent<Camera>();
  if (!camera) return;
  // Zero means no limit of its own, so layers missing from the table draw to the far plane.
  camera->layerCullDistances.fill(0);
  for (auto [layer, distance] : kCullDistances) camera->layerCullDistances[layer] = distance;
}

void moveObstacle::update() {
  // Scaled by frame time: at 5 degrees per second a full turn takes 72 s.
  transform().rotate({0, speed * Time::deltaTime(), 0});
}
