#include "platform/traffic.h"

#include <algorithm>

#include "platform/log.h"
#include "platform/physics.h"
#include "platform/render.h"

namespace platform {

namespace {

constexpr float kWaypointReach = 2;        // m, horizontal
constexpr float kSameHeading = 1 - 1e-6f;  // cosine: about a tenth of a degree

Vec3 flat(Vec3 v) {
  return {v.x, 0, v.z};
}

}  // namespace

Rigidbody* TrafficCar::rigidbody() const {
  return body_ ? body_ : getComponent<Rigidbody>();
}

void TrafficCar::awake() {
  body_ = getComponent<Rigidbody>();
}

void TrafficCar::onEnable() {
  onPath_ = false;
  heading_ = {};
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
  // Along a straight leg the heading differs only by rounding.
  if (dot(dir, heading_) < kSameHeading) {
    heading_ = dir;
    transform().setRotation(Quat::lookRotation(dir));
  }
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
  // Wrecked (switched off) cars leave the count and wait to be used again;
  // vanished ones are forgotten.
  std::erase_if(idle_, [](const Ref<TrafficCar>& c) { return !c; });
  std::erase_if(cars_, [this](const Ref<TrafficCar>& c) {
    if (!c) return true;
    if (c->object().activeInHierarchy()) return false;
    idle_.push_back(c);
    return true;
  });

  Camera* cam = mainCamera.get();
  if (!cam || waypoints.empty()) return;
  const Vec3 eye = cam->transform().position();

  std::erase_if(cars_, [&](const Ref<TrafficCar>& c) {
    if (distance(c->transform().position(), eye) <= radius) return false;
    c->object().setActive(false);
    idle_.push_back(c);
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

    const int model = nextTemplate_ % static_cast<int>(carTemplates.size());
    const Template& tpl = carTemplates[model];
    nextTemplate_ = (nextTemplate_ + 1) % static_cast<int>(carTemplates.size());
    if (!tpl) {
      Log::error("TrafficSpawner: empty car template");
      return;
    }
    const int next = (best + 1) % n;
    Vec3 heading = flat(waypoints[next] - waypoints[best]).normalized();
    if (heading == Vec3{}) heading = Vec3::forward();
    const Quat facing = Quat::lookRotation(heading);
    TrafficCar* traffic = reuse(model, waypoints[best], facing);
    if (!traffic) {
      Object& car = instantiate(tpl, waypoints[best], facing, &object());
      traffic = car.getComponentInChildren<TrafficCar>(true);
      if (!traffic) {
        Log::error("TrafficSpawner: '" + car.name() + "' has no TrafficCar");
        destroy(car);
        return;
      }
      traffic->model_ = model;
    }
    traffic->spawner = this;
    traffic->nextWaypoint = next;
    cars_.push_back(traffic);
  }
}

// A waiting car built from that template, set down afresh at the pose.
TrafficCar* TrafficSpawner::reuse(int model, Vec3 position, Quat rotation) {
  for (size_t i = 0; i < idle_.size(); ++i) {
    TrafficCar* car = idle_[i].get();
    if (!car || car->model_ != model) continue;
    idle_.erase(idle_.begin() + static_cast<std::ptrdiff_t>(i));
    Object& o = car->object();
    o.transform().setPositionAndRotation(position, rotation);
    if (Rigidbody* body = car->rigidbody()) {
      body->velocity = {};
      body->angularVelocity = {};
      body->isKinematic = false;  // held only while something is in its way
    }
    o.setActive(true);
    return car;
  }
  return nullptr;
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
