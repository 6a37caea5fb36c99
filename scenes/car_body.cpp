#include "scenes/car_body.h"

#include <string>

#include "gameplay/door_checkers.h"
#include "gameplay/player_car.h"
#include "gameplay/reset_raycast.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "shell/world.h"

using namespace platform;
using Zorvat::RudezaGame::PlayerCar;

namespace scenes {

namespace {

// Beside each door, covering its exit point (the car body is 1.8 m wide).
constexpr Vec3 kCheckerSize{1.4f, 1.2f, 2.4f};
constexpr float kCheckerSide = 2.2f;
constexpr float kCheckerHeight = 0.7f;
constexpr Vec3 kRampPoint{0, 0, 9};

// Reset points and the probes that look toward them, in the chain's order:
// left, right, behind, ahead, then the two rear corners. A probe looks a
// little past its point.
struct ResetSide {
  const char* name;
  Vec3 direction;
  float reach;
};
constexpr ResetSide kResetSides[] = {{"Left", {-1, 0, 0}, 4},
                                     {"Right", {1, 0, 0}, 4},
                                     {"Back", {0, 0, -1}, 6},
                                     {"Front", {0, 0, 1}, 6}};
// A car boxed in on all four sides may still back out past a corner; these
// probes move the car's own object to their own point.
constexpr ResetSide kResetCorners[] = {{"BackLeft", {-0.6f, 0, -0.8f}, 5},
                                       {"BackRight", {0.6f, 0, -0.8f}, 5}};
constexpr float kProbeMargin = 1;
constexpr float kProbeHeight = 0.7f;

// Car 2 keeps its brake light in the third material of its light renderer;
// cars from 6 up switch a plain light object.
constexpr int kThirdMaterialCar = 2;
constexpr int kFirstPlainLightCar = 6;

template <class Checker>
void doorChecker(Object& car, PlayerCar& body, const char* name, float side) {
  Object& o = Object::create(name, &car);
  o.setLayer(kIgnoreRaycastLayer);  // the car's own probes look through it
  o.transform().setLocalPosition({side, kCheckerHeight, 0});
  auto& zone = o.addComponent<BoxCollider>();
  zone.isTrigger = true;
  zone.size = kCheckerSize;
  o.addComponent<Checker>().car = &body;
}

void brakeLights(Object& car, PlayerCar& body, int id) {
  Object& lights = Object::create("Carlights", &car);
  body.Carlights = lights;
  if (id >= kFirstPlainLightCar) {
    lights.setActive(false);
    return;
  }
  auto& renderer = lights.addComponent<Renderer>();
  if (id == kThirdMaterialCar) renderer.materials.resize(3);
}

Object& resetPoint(Object& car, const ResetSide& side) {
  Object& point = Object::create(std::string("ResetPos") + side.name, &car);
  point.transform().setLocalPosition(side.direction * side.reach);
  return point;
}

// Off until the chain reaches it.
Object& resetProbe(Object& car, const ResetSide& side) {
  Object& probe = Object::create(std::string("ResetProbe") + side.name, &car);
  probe.transform().setLocalPosition({0, kProbeHeight, 0});
  probe.transform().setLocalRotation(Quat::lookRotation(side.direction));
  probe.setActive(false);
  return probe;
}

}  // namespace

int resetProbeLayers() {
  return 1 << world::kDefaultLayer | 1 << world::kBarrierLayer | 1 << world::kTrafficLayer;
}

void addCarBody(Object& car, PlayerCar& body, int id) {
  doorChecker<LeftChecker>(car, body, "LeftChecker", -kCheckerSide);
  doorChecker<RightChecker>(car, body, "RightChecker", kCheckerSide);
  brakeLights(car, body, id);
  Object& ramp = Object::create("RampSpawnPos", &car);
  ramp.transform().setLocalPosition(kRampPoint);
  body.RampSpawnPos = ramp;

  // The reset switches the first probe on; each hands over to the next.
  Ref<Object>* link = &body.LeftResetChecker;
  for (const ResetSide& side : kResetSides) {
    Object& point = resetPoint(car, side);
    Object& probe = resetProbe(car, side);
    auto& ray = probe.addComponent<LeftRaycast>();
    ray.distance = side.reach + kProbeMargin;
    ray.layers = resetProbeLayers();
    ray.ResetNumber = static_cast<int>(body.ResetPositions.size());
    ray.Player = &body;
    body.ResetPositions.emplace_back(&point);
    *link = probe;
    link = &ray.Next;
  }
  for (const ResetSide& corner : kResetCorners) {
    Object& point = resetPoint(car, corner);
    Object& probe = resetProbe(car, corner);
    auto& ray = probe.addComponent<ResetRaycastCheck>();
    ray.distance = corner.reach + kProbeMargin;
    ray.layers = resetProbeLayers();
    ray.Player = car;
    ray.ResetPos = point;
    *link = probe;
    link = &ray.Next;
  }

  // The direction reset: public for a scene binding; the reset button runs
  // the probe chain.
  Object& sides = Object::create("RaycastChecking", &car);
  sides.transform().setLocalPosition({0, kProbeHeight, 0});
  sides.addComponent<RaycastChecking>().obstacleLayer = resetProbeLayers();
}

}  // namespace scenes
