#pragma once

#include <string>
#include <vector>

#include "platform/app.h"
#include "platform/math.h"
#include "platform/ref.h"

namespace platform {

class Rigidbody;
class Camera;
class TrafficSpawner;

// Drives its rigid body round the spawner's waypoint loop; stands still while
// the body is kinematic. Its path sets its pose each step, so a push from
// another car does not take it off its line.
class TrafficCar : public Component {
 public:
  float cruiseSpeed = 10;  // m/s
  Ref<TrafficSpawner> spawner;
  int nextWaypoint = 0;

  Rigidbody* rigidbody() const;
  void awake() override;
  void onEnable() override;  // set down afresh where it stands
  void fixedUpdate() override;

 private:
  friend class TrafficSpawner;
  int model_ = -1;             // the spawner's template it was built from
  Rigidbody* body_ = nullptr;  // on its own object, found once
  Vec3 heading_{};             // as last set, so an unchanged one is not set again
  bool onPath_ = false;
  Vec3 pathPoint_{};  // where the path has it after the coming physics step
};

// Keeps up to `maximumActiveVehicles` traffic cars on the loop within
// `radius` of `mainCamera`. Cars further away are switched off; a car whose
// object has been switched off (wrecked) stops counting. Both wait to be set
// down again, so that traffic builds no car twice from one template while
// one of it waits.
class TrafficSpawner : public Component {
 public:
  int maximumActiveVehicles = 10;
  float radius = 250;
  float minimumSpawnDistance = 30;  // out of the camera's near view
  float spacing = 12;               // no spawn at a waypoint with a car this close
  Ref<Camera> mainCamera;
  std::vector<Vec3> waypoints;  // a closed loop
  std::vector<Template> carTemplates;

  int activeVehicles() const;
  const std::vector<Ref<TrafficCar>>& vehicles() const { return cars_; }

  void update() override;

 private:
  TrafficCar* reuse(int model, Vec3 position, Quat rotation);
  std::vector<Ref<TrafficCar>> cars_;
  std::vector<Ref<TrafficCar>> idle_;  // switched off, in the order they left
  int nextTemplate_ = 0;
};

// A traffic car for scenes and tests: rigid body, box collider and TrafficCar.
Object& buildTrafficCar(const std::string& name, Vec3 size = {1.8f, 1.4f, 4.2f});

}  // namespace platform
