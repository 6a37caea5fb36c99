#include "platform/traffic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/physics.h"
#include "platform/render.h"
#include "tests/support/harness.h"

using namespace platform;

namespace {

// Two lanes 20 m apart from x = 0 to x = 1200, a waypoint every 20 m.
std::vector<Vec3> longLoop() {
  std::vector<Vec3> loop;
  for (int x = 0; x <= 1200; x += 20) loop.push_back({float(x), 0, 0});
  for (int x = 1200; x >= 0; x -= 20) loop.push_back({float(x), 0, 20});
  return loop;
}

class Traffic : public ::testing::Test {
 protected:
  testing_support::Harness h;
  Camera* near = nullptr;
  Camera* far = nullptr;
  TrafficSpawner* spawner = nullptr;

  void SetUp() override {
    near = &Object::create("Near").addComponent<Camera>();
    near->transform().setPosition({0, 2, 10});
    far = &Object::create("Far").addComponent<Camera>();
    far->transform().setPosition({1000, 2, 10});
    spawner = &Object::create("Traffic").addComponent<TrafficSpawner>();
    spawner->waypoints = longLoop();
    spawner->carTemplates = {Template{[]() -> Object& { return buildTrafficCar("CarA"); }},
                             Template{[]() -> Object& { return buildTrafficCar("CarB"); }}};
    spawner->mainCamera = near;
  }

  int carsBuilt() {
    int n = 0;
    for (const auto& o : h.app().objects())
      if (o->getComponent<TrafficCar>()) ++n;
    return n;
  }

  void expectAllWithin(const Camera& cam) {
    for (const auto& c : spawner->vehicles()) {
      ASSERT_TRUE(c);
      EXPECT_LE(distance(c->transform().position(), cam.transform().position()), spawner->radius);
    }
  }
};

TEST_F(Traffic, FillsTheCapOutOfTheNearViewAndKeepsItWithinTheRadius) {
  h.runFrames(1);
  ASSERT_EQ(spawner->activeVehicles(), 10);
  for (const auto& c : spawner->vehicles())
    EXPECT_GT(distance(c->transform().position(), near->transform().position()),
              spawner->minimumSpawnDistance);
  EXPECT_NE(findObject("CarA"), nullptr);
  EXPECT_NE(findObject("CarB"), nullptr);

  // At 10 m/s most of them drive out of the radius and are replaced.
  for (int i = 0; i < 60; ++i) {
    h.runFor(1);
    EXPECT_EQ(spawner->activeVehicles(), 10);
    expectAllWithin(*near);
  }
}

// Cars left behind are switched off and set down again where they are
// needed: no car is built twice.
TEST_F(Traffic, FollowsASwitchedCameraWithTheSameCars) {
  h.runFrames(1);
  std::vector<Ref<TrafficCar>> old = spawner->vehicles();
  spawner->mainCamera = far;
  h.runFrames(1);
  EXPECT_EQ(spawner->activeVehicles(), 10);
  expectAllWithin(*far);
  EXPECT_EQ(carsBuilt(), 10);
  for (const auto& c : old) {
    ASSERT_TRUE(c);
    EXPECT_TRUE(c->object().activeInHierarchy());
  }
}

TEST_F(Traffic, FewFreeWaypointsLimitTheCount) {
  spawner->radius = 70;  // waypoints from 30 to 70 m of the camera
  h.runFrames(1);
  EXPECT_EQ(spawner->activeVehicles(), 4);
}

// A wreck leaves the count; a car of its kind takes its place, and that car
// is the wreck itself, set down afresh (held no longer).
TEST_F(Traffic, SwitchedOffCarStopsCountingAndComesBackAsAFreshCar) {
  h.runFrames(1);
  Ref<TrafficCar> wrecked = spawner->vehicles().front();
  wrecked->rigidbody()->isKinematic = true;
  wrecked->object().setActive(false);
  h.runFrames(1);
  EXPECT_EQ(spawner->activeVehicles(), 10);
  EXPECT_EQ(spawner->vehicles().size(), 10u);
  EXPECT_EQ(carsBuilt(), 10);
  ASSERT_TRUE(wrecked);
  EXPECT_TRUE(wrecked->object().activeInHierarchy());
  EXPECT_FALSE(wrecked->rigidbody()->isKinematic);
}

TEST_F(Traffic, CarsDriveTheLoopAndHoldStillWhileKinematic) {
  h.runFrames(1);
  TrafficCar* car = spawner->vehicles().front().get();
  const int target = car->nextWaypoint;
  h.runFor(0.5);
  Rigidbody* body = car->rigidbody();
  EXPECT_NEAR(body->velocity.magnitude(), car->cruiseSpeed, 1e-3f);
  Vec3 toTarget = spawner->waypoints[target] - car->transform().position();
  EXPECT_GT(dot(body->velocity.normalized(), toTarget.normalized()), 0.99f);

  body->isKinematic = true;
  h.runFrames(1);
  const Vec3 held = car->transform().position();
  h.runFor(1);
  EXPECT_EQ(car->transform().position(), held);
  EXPECT_EQ(body->velocity, Vec3{});

  body->isKinematic = false;
  h.runFor(0.5);
  EXPECT_GT(distance(car->transform().position(), held), 4);
}

TEST_F(Traffic, CarsTurnAtTheEndOfTheLoop) {
  spawner->mainCamera = far;
  spawner->maximumActiveVehicles = 1;
  spawner->radius = 400;
  h.runFrames(1);
  TrafficCar* car = spawner->vehicles().front().get();
  // Follow it until it is on the way back along the second lane.
  ASSERT_TRUE(h.runUntil([&] { return car->rigidbody()->velocity.x < -9; }, 60));
  EXPECT_NEAR(car->transform().position().z, 20, 2.5f);
}

// A car in a traffic car's way is pushed along ahead of it, and a car driven
// into a traffic car's side stops there without taking it off its line.
TEST_F(Traffic, TrafficPushesWhatItMeetsAndKeepsItsLine) {
  spawner->maximumActiveVehicles = 0;
  Object& traffic = buildTrafficCar("Traffic");
  traffic.transform().setPosition({0, 0, 0});
  auto* driver = traffic.getComponent<TrafficCar>();
  driver->spawner = spawner;
  driver->nextWaypoint = 5;  // 100 m ahead along x
  Object& parked = Object::create("Parked");
  parked.transform().setPosition({8, 0, 0});
  parked.addComponent<Rigidbody>();
  auto& box = parked.addComponent<BoxCollider>();
  box.size = {4.2f, 1.4f, 1.8f};
  box.center = {0, 0.7f, 0};
  h.runFor(3);
  const float ahead = parked.transform().position().x;
  EXPECT_GT(ahead, 20) << "pushed along";
  EXPECT_GT(ahead - traffic.transform().position().x, 2.1f + 1.9f) << "ahead of its bumper";
  EXPECT_NEAR(traffic.transform().position().z, 0, 1e-4f);

  // Into its side while it passes, held on the throttle: each push moves it
  // little, and its path sets it back.
  Object& side = Object::create("Side");
  side.transform().setPosition(traffic.transform().position() + Vec3{0, 0, -2});
  auto& rb = side.addComponent<Rigidbody>();
  side.addComponent<BoxCollider>().center = {0, 0.5f, 0};
  float drift = 0;
  for (int i = 0; i < 12; ++i) {
    rb.velocity = {0, 0, 8};
    h.runFrames(1);
    drift = std::max(drift, std::fabs(traffic.transform().position().z));
  }
  EXPECT_LT(side.transform().position().z, -1) << "stopped at the traffic car's side";
  EXPECT_LT(drift, 0.2f);  // one step of the other car's travel
  h.runFor(1);
  EXPECT_NEAR(traffic.transform().position().z, 0, 1e-4f) << "not shoved off its line";
}

TEST_F(Traffic, NoCameraNoTraffic) {
  spawner->mainCamera = nullptr;
  h.runFrames(2);
  EXPECT_EQ(spawner->activeVehicles(), 0);
}

}  // namespace
