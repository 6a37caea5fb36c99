#include "scenes/car_body.h"

#include <string>

#include "gameplay/door_checkers.h"
#include "gameplay/player_car.h"
#include "gameplay/reset_raycast.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "scenes/gameplay_refills.h"
#include "scenes/open_world.h"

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
// left, right, behind, ahead. A probe looks a little past its point.
struct ResetSide {
  const char* name;
  Vec3 direction;
  float reach;
};
constexpr ResetSide kResetSides[] = {{"Left", {-1, 0, 0}, 4},
                                     {"Right", {1, 0, 0}, 4},
                                     {"Back", {0, 0, -1}, 6},
                                     {"Front", {0, 0, 1}, 6}};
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

}  // namespace

int resetProbeLayers() {
  return 1 << 0 | 1 << kBarrierLayer | 1 << kTrafficLayer;
}

void addCarBody(Object& car, PlayerCar& body, int id) {
  doorChecker<LeftChecker>(car, body, "LeftChecker", -kCheckerSide);
  doorChecker<RightChecker>(car, body, "RightChecker", kCheckerSide);
  brakeLights(car, body, id);
  Object& ramp = Object::create("RampSpawnPos", &car);
  ramp.transform().setLocalPosition(kRampPoint);
  body.RampSpawnPos = ramp;

  LeftRaycast* previous = nullptr;
  for (int i = 0; i < static_cast<int>(std::size(kResetSides)); ++i) {
    const ResetSide& side = kResetSides[i];
    Object& point = Object::create(std::string("ResetPos") + side.name, &car);
    point.transform().setLocalPosition(side.direction * side.reach);
    body.ResetPositions.emplace_back(&point);

    Object& probe = Object::create(std::string("ResetProbe") + side.name, &car);
    probe.transform().setLocalPosition({0, kProbeHeight, 0});
    probe.transform().setLocalRotation(Quat::lookRotation(side.direction));
    auto& ray = probe.addComponent<LeftRaycast>();
    ray.distance = side.reach + kProbeMargin;
    ray.layers = resetProbeLayers();
    ray.ResetNumber = i;
    ray.Player = &body;
    probe.setActive(false);  // the reset switches the first one on
    if (previous)
      previous->Next = probe;
    else
      body.LeftResetChecker = probe;
    previous = &ray;
  }
}

}  // namespace scenes
