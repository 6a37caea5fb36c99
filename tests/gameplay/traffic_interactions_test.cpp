/*
 * Checks what becomes of traffic cars: a hard hit by the player's car swaps one for a wreck under
 * an explosion, and a look-ahead ray holds one still while something blocks its way. The hit cases
 * place kinematic boxes inside the traffic car's trigger, so the speeds stay as set, and count
 * wrecks by an analytics event. The blocking cases read the outcome from the car's isKinematic
 * flag.
 */
#include "gameplay/traffic_interactions.h"

#include <gtest/gtest.h>

#include <string>

#include "gameplay/mode_handler.h"
#include "platform/analytics.h"
#include "platform/headless/analytics.h"
#include "platform/headless/log.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/traffic.h"
#include "tests/support/harness.h"

using namespace platform;
using Zorvat::RudezaGame::ModeHandler;

namespace {

constexpr int kPlayerCarLayer = 13;
constexpr int kTrafficLayer = 27;

void step(testing_support::Harness& h, int n = 1) {
  for (int i = 0; i < n; ++i) h.app().step(0.02f);  // one physics step a frame
}

// Each instantiation runs the lambda and so builds a fresh wreck.
Template wreckTemplate() {
  return Template{[]() -> Object& {
    Object& wreck = Object::create("Wreck");
    auto& body = wreck.addComponent<Rigidbody>();
    body.mass = 1500;
    body.useGravity = false;  // so its speed shows the impulse alone
    wreck.addComponent<DestroyedVehicle>();
    return wreck;
  }};
}

// A traffic car held in place with a speed of its own, its trigger a little
// wider than its body, and a mode handler with one wreck and the explosion.
class TrafficHit : public ::testing::Test {
 protected:
  // Members are initialised in declaration order, so the harness has to stand first: the objects
  // below are created in its app.
  testing_support::Harness h;
  ModeHandler& mode = Object::create("ModeHandler").addComponent<ModeHandler>();
  Object& blast = Object::create("Explosion");
  Object& traffic = Object::create("Traffic");
  Rigidbody& trafficBody = traffic.addComponent<Rigidbody>();
  Collisions& collisions = traffic.addComponent<Collisions>();

  TrafficHit() {
    mode.DestroyedVehilces = {wreckTemplate()};
    mode.DestructionParticles = blast;
    // Starts hidden, so finding it active later shows that a hit switched it on.
    blast.setActive(false);
    traffic.setLayer(kTrafficLayer);
    traffic.transform().setPosition({10, 0, 0});
    trafficBody.isKinematic = true;
    traffic.addComponent<BoxCollider>().size = {2, 1.4f, 4};
    auto& zone = traffic.addComponent<BoxCollider>();
    zone.isTrigger = true;
    zone.size = {3, 2, 5};
  }
  // A kinematic box of the player's car in the trigger, off the body.
  Rigidbody& playerCar(Vec3 velocity, int layer = kPlayerCarLayer, Vec3 at = {11.3f, 0, 0}) {
    Object& car = Object::create("PlayerCar");
    car.setLayer(layer);
    // The trigger reaches x = 10 + 1.5 = 11.5 and the body x = 11. A box 0.4 wide at 11.3 spans
    // 11.1 to 11.5, which lies between them.
    car.transform().setPosition(at);
    auto& body = car.addComponent<Rigidbody>();
    body.isKinematic = true;
    body.velocity = velocity;
    car.addComponent<BoxCollider>().size = {0.4f, 1, 1};
    return body;
  }
  // With no mission running a wreck is logged under this event name, so the event count is the
  // number of wrecks.
  int wrecks() {
    return platform::headless::AnalyticsControl::count("Kelvor_CarDestroy_notMission");
  }
};

struct HitCase {
  const char* name;
  Vec3 player, traffic;
  int layer;
  bool wrecks;
};

class HardHit : public TrafficHit, public ::testing::WithParamInterface<HitCase> {};

// The limit is strict and applies to the difference of the two velocities, so neither car has to
// be fast on its own.
TEST_P(HardHit, WrecksAboveFiveMetresASecondOfRelativeSpeed) {
  const HitCase& c = GetParam();
  trafficBody.velocity = c.traffic;
  playerCar(c.player, c.layer);
  step(h, 3);
  EXPECT_EQ(wrecks(), c.wrecks ? 1 : 0);
  EXPECT_EQ(traffic.activeSelf(), !c.wrecks);
}

// HeadOn has 3 and -3, a difference of 6, though each alone is below 5. Layers 13 and 29 count as
// the player's; layer 27 does not, even at 9.
INSTANTIATE_TEST_SUITE_P(
    Collisions, HardHit,
    ::testing::Values(HitCase{"ExactlyFive", {5, 0, 0}, {}, kPlayerCarLayer, false},
                      HitCase{"JustAbove", {5.01f, 0, 0}, {}, kPlayerCarLayer, true},
                      HitCase{"TrafficFaster", {}, {0, 0, -5.01f}, kPlayerCarLayer, true},
                      HitCase{"HeadOn", {0, 0, 3}, {0, 0, -3}, kPlayerCarLayer, true},
                      HitCase{"SecondPlayerLayer", {9, 0, 0}, {}, 29, true},
                      HitCase{"NotThePlayer", {9, 0, 0}, {}, kTrafficLayer, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TrafficHit, TheWreckReplacesTheCarOnceUnderTheExplosion) {
  playerCar({9, 0, 0});
  playerCar({9, 0, 0}, kPlayerCarLayer, {11.3f, 0, 1});  // a second collider in the same step
  // With the car turned, the last check can tell a copied rotation from the identity.
  traffic.transform().setRotation(Quat::euler(0, 90, 0));
  step(h, 3);
  EXPECT_EQ(wrecks(), 1);
  EXPECT_FALSE(traffic.activeSelf());
  EXPECT_TRUE(blast.activeSelf());
  EXPECT_EQ(blast.transform().position(), (Vec3{10, 0, 0}));
  // findObject gives a single match, so a duplicate shows only by counting over the whole object
  // list.
  int made = 0;
  for (const auto& o : h.app().objects()) made += o->name() == "Wreck";
  EXPECT_EQ(made, 1);
  Object* wreck = findObject("Wreck");
  ASSERT_NE(wreck, nullptr);
  EXPECT_EQ(wreck->transform().position().x, 10);  // rising since
  EXPECT_EQ(wreck->transform().position().z, 0);
  EXPECT_LT(angle(wreck->transform().rotation(), traffic.transform().rotation()), 0.01f);
}

TEST_F(TrafficHit, AReusedCarCanBeWreckedAgain) {
  Rigidbody& car = playerCar({9, 0, 0});
  step(h, 3);
  ASSERT_EQ(wrecks(), 1);
  // The player's car goes off and on again with a step between, so that the trigger sees a new
  // entry and not a contact that never ended.
  car.object().setActive(false);
  traffic.setActive(true);
  step(h);
  car.object().setActive(true);
  step(h, 3);
  EXPECT_EQ(wrecks(), 2);
}

TEST_F(TrafficHit, ACarWithoutAWreckIsLoggedAndLeftAlone) {
  // The fixture's list holds one wreck, so there is none for 3. The hit at 9 m/s is hard enough,
  // yet it may leave no trace but the log entry.
  collisions.CarId = 3;
  playerCar({9, 0, 0});
  step(h, 5);
  EXPECT_EQ(wrecks(), 0);
  EXPECT_TRUE(traffic.activeSelf());
  EXPECT_FALSE(blast.activeSelf());
  EXPECT_TRUE(platform::headless::LogControl::contains(Log::Level::Error, "no wreck for car 3"));
}

TEST(DestroyedVehicle, TippedUpByTheImpulseAndGoneAfterSevenSeconds) {
  testing_support::Harness h;
  // A Ref turns false once its object is destroyed, so it can still be asked after the wreck has
  // gone; a plain reference could not.
  Ref<Object> wreck = &instantiate(wreckTemplate(), {0, 0, 0}, Quat::identity());
  h.runFrames(1);
  // An impulse of 5000 on a mass of 1500 gives 3.33 m/s upward.
  EXPECT_NEAR(wreck->getComponent<Rigidbody>()->velocity.y, 5000.0f / 1500, 1e-3f);
  h.runFor(6.9);
  EXPECT_TRUE(wreck);
  h.runFor(0.2);
  EXPECT_FALSE(wreck);
}

// A traffic car with its look-ahead at its front, facing +z.
class Blocked : public ::testing::Test {
 protected:
  testing_support::Harness h;
  Object& car = buildTrafficCar("Traffic");
  AiCollisionCheck& check = Object::create("Check", &car).addComponent<AiCollisionCheck>();

  Blocked() {
    car.setLayer(kTrafficLayer);
    check.object().transform().setLocalPosition({0, 0.7f, 2.2f});
    check.car = car.getComponent<TrafficCar>();
    // The field is a bit mask with one bit a layer, not a layer number.
    check.CollisionLayers = 1 << kTrafficLayer;
  }
  Object& blocker(float gap, int layer = kTrafficLayer) {
    Object& o = Object::create("Blocker");
    o.setLayer(layer);
    // The gap runs to the near face, so half of the box's 1 m depth is added. With 4.9 the centre
    // is at z = 7.6 and the face at 7.1, which is 4.9 from the ray's start at 2.2.
    o.transform().setPosition({0, 0.7f, 2.2f + gap + 0.5f});
    o.addComponent<BoxCollider>();
    return o;
  }
  bool held() { return car.getComponent<Rigidbody>()->isKinematic; }
};

TEST_F(Blocked, HeldWhileSomethingOnTheLayersIsWithinFiveMetres) {
  Object& near = blocker(4.9f);
  h.runFrames(1);
  EXPECT_TRUE(held());
  near.setActive(false);
  h.runFrames(1);
  EXPECT_FALSE(held());
  // This one is on the right layer but 0.1 m out of reach.
  blocker(5.1f);
  blocker(1, 0);  // not a blocking layer
  h.runFrames(1);
  EXPECT_FALSE(held());
}

// Nothing is ahead, so the next frame clears a flag that other code had set: the check writes the
// flag both ways, and not just when its own finding changes.
TEST_F(Blocked, TheRayOverridesEveryOtherWriterEachFrame) {
  car.getComponent<Rigidbody>()->isKinematic = true;
  h.runFrames(1);
  EXPECT_FALSE(held());
}

}  // namespace
