#include "platform/traffic.h"

#include <algorithm>

#include "platform/log.h"
#include "platform/physics.h"
#include "platform/render.h"

namespace platform {

namespace {

constexpr float kWaypointReach = 2;  // m, horizontal

Vec3 flat(Vec3 v) {
  return {v.x, 0, v.z};
}

}  // namespace

Rigidbody* TrafficCar::rigidbody() const {
  return getComponent<Rigidbody>();
}

void TrafficCar::onEnable() {
  onPath_ = false;
}

void TrafficCar::fixedUpdate() {
  Rigidbody* rb = rigidbody();
  if (!rb) return;
  if (rb->isKinematic) {
    rb->velocity = {};  // held in place
    onPath_ = false;    // and it goes on from there
    return;
  }
  TrafficSpawner* sp = spawner.get();
  if (!sp || sp->waypoints.empty()) return;
  Vec3 at = transform().position();
  if (onPath_ && (at.x != pathPoint_.x || at.z != pathPoint_.z)) {
    at.x = pathPoint_.x;  // pushed aside: back on the line
    at.z = pathPoint_.z;
    transform().setPosition(at);
  }
  onPath_ = false;
  const auto& loop = sp->waypoints;
  const int n = static_cast<int>(loop.size());
  nextWaypoint = ((nextWaypoint % n) + n) % n;
  Vec3 to = flat(loop[nextWaypoint] - at);
  if (to.magnitude() < kWaypointReach) {
    nextWaypoint = (nextWaypoint + 1) % n;
    to = flat(loop[nextWaypoint] - at);
  }
  const Vec3 dir = to.normalized();
  if (dir == Vec3{}) return;
  transform().setRotation(Quat::lookRotation(dir));
  rb->velocity = dir * cruiseSpeed + Vec3::up() * rb->velocity.y;
  // Where the physics step takes it, if nothing pushes it.
  const float dt = Time::fixedDeltaTime();
  pathPoint_ = at + rb->velocity * (dt / (1 + std::max(rb->drag, 0.0f) * dt));
  onPath_ = true;
}

int TrafficSpawner::activeVehicles() const {
  int count = 0;
  for (const auto& c : cars_)
    if (c && c->object().activeInHierarchy()) ++count;
  return count;
}

void TrafficSpawner::update() {
  // Wrecked (switched off) and vanished cars leave the count.
  std::erase_if(cars_, [](const Ref<TrafficCar>& c) {
    if (!c) return true;
    if (c->object().activeInHierarchy()) return false;
    destroy(c->object());
    return true;
  });

  Camera* cam = mainCamera.get();
  if (!cam || waypoints.empty()) return;
  const Vec3 eye = cam->transform().position();

  std::erase_if(cars_, [&](const Ref<TrafficCar>& c) {
    if (distance(c->transform().position(), eye) <= radius) return false;
    destroy(c->object());
    return true;
  });

  if (carTemplates.empty()) return;
  const int n = static_cast<int>(waypoints.size());
  while (static_cast<int>(cars_.size()) < maximumActiveVehicles) {
    // The nearest free waypoint out of the near view, first in the loop on a tie.
    int best = -1;
    float bestDistance = 0;
    for (int i = 0; i < n; ++i) {
      const float d = distance(waypoints[i], eye);
      if (d <= minimumSpawnDistance || d > radius) continue;
      if (best >= 0 && d >= bestDistance) continue;
      bool taken = false;
      for (const auto& c : cars_)
        if (distance(c->transform().position(), waypoints[i]) < spacing) {
          taken = true;
          break;
        }
      if (taken) continue;
      best = i;
      bestDistance = d;
    }
    if (best < 0) return;

    const Template& tpl = carTemplates[nextTemplate_ % carTemplates.size()];
    nextTemplate_ = (nextTemplate_ + 1) % static_cast<int>(carTemplates.size());
    if (!tpl) {
      Log::error("TrafficSpawner: empty car template");
      return;
    }
    const int next = (best + 1) % n;
    Vec3 heading = flat(waypoints[next] - waypoints[best]).normalized();
    if (heading == Vec3{}) heading = Vec3::forward();
    Object& car = instantiate(tpl, waypoints[best], Quat::lookRotation(heading), &object());
    auto* traffic = car.getComponentInChildren<TrafficCar>(true);
    if (!traffic) {
      Log::error("TrafficSpawner: '" + car.name() + "' has no TrafficCar");
      destroy(car);
      return;
    }
    traffic->spawner = this;
    traffic->nextWaypoint = next;
    cars_.push_back(traffic);
  }
}

Object& buildTrafficCar(const std::string& name, Vec3 size) {
  Object& car = Object::create(name);
  car.addComponent<Rigidbody>();
  auto& box = car.addComponent<BoxCollider>();
  box.size = size;
  box.center = {0, size.y * 0.5f, 0};
  car.addComponent<TrafficCar>();
  return car;
}

}  // namespace platform
