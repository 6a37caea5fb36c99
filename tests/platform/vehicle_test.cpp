#include "platform/vehicle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/headless/log.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "tests/support/harness.h"

using namespace platform;

namespace {

// A button whose pressure the test sets directly. It hands the value on unclamped, which lets a
// test feed in more than 1.
struct Hold : Component, HoldInput {
  float value = 0;
  float holdValue() const override { return value; }
};

// The harness is declared first, so it is built before SetUp() creates anything. The pointers do
// not own their targets: the components belong to objects in the harness's app and are gone when
// it is.
class Driving : public ::testing::Test {
 protected:
  testing_support::Harness h;
  Hold* throttle = nullptr;
  Hold* brake = nullptr;
  Hold* handbrake = nullptr;
  Hold* left = nullptr;
  Hold* right = nullptr;
  TouchControls* controls = nullptr;
  VehicleController* car = nullptr;

  // Puts one Hold in each slot of the controls, builds the car, then runs a frame so that tests
  // start from a car the loop has already seen.
  void SetUp() override {
    Object& ui = Object::create("Controls");
    controls = &ui.addComponent<TouchControls>();
    auto button = [&](const char* name) { return &Object::create(name, &ui).addComponent<Hold>(); };
    throttle = button("Throttle");
    brake = button("Brake");
    handbrake = button("Handbrake");
    left = button("Left");
    right = button("Right");
    controls->throttle = throttle;
    controls->brake = brake;
    controls->handbrake = handbrake;
    controls->steerLeft = left;
    controls->steerRight = right;
    car = buildArcadeCar("Car").getComponent<VehicleController>();
    h.runFrames(1);
  }

  // Holds full throttle until the speed is reached, for at most 30 s, then lets go, so the caller
  // gets a coasting car. Other inputs stay as the caller left them. It returns nothing because
  // ASSERT_TRUE needs a void function.
  void driveTo(float kmh) {
    throttle->value = 1;
    ASSERT_TRUE(h.runUntil([&] { return car->speed >= kmh; }, 30));
    throttle->value = 0;
  }
  // Heading in degrees, 0 along +z and growing toward +x: a forward of (1, 0, 0) gives 90. Turning
  // right is therefore positive and left negative, within -180 to 180.
  float yaw() const {
    Vec3 f = car->transform().forward();
    return std::atan2(f.x, f.z) * kRad2Deg;
  }
  Vec3 position() const { return car->transform().position(); }
};

// The upper bound is much tighter than the lower one: the car may settle up to 1 km/h short of its
// maximum but may overshoot by no more than 0.01. The x check shows it keeps straight without
// steering.
TEST_F(Driving, ThrottleReachesTopSpeedAndNoFurther) {
  throttle->value = 1;
  h.runFor(40);
  EXPECT_NEAR(car->speed, car->maximumSpeed, 1.0f);
  EXPECT_LE(car->speed, car->maximumSpeed + 0.01f);
  EXPECT_GT(position().z, 100);
  EXPECT_NEAR(position().x, 0, 1e-3f);
  EXPECT_TRUE(car->isGrounded());
}

TEST_F(Driving, StoppedEngineGivesNoDriveAndRollsOut) {
  car->engine()->engineRunning = false;
  throttle->value = 1;
  h.runFor(2);
  EXPECT_EQ(car->speed, 0);
  // Compared exactly: with the engine off the car may not creep at all, even under full throttle.
  EXPECT_EQ(position(), Vec3{});

  car->engine()->engineRunning = true;
  driveTo(60);
  car->engine()->engineRunning = false;
  throttle->value = 1;  // still pressed
  const float before = car->speed;
  h.runFor(1);
  // Rolling out is gradual. After one second the car is slower but still moving, unlike with the
  // handbrake, which brings the same 60 km/h to 0 in that time.
  EXPECT_LT(car->speed, before);
  EXPECT_GT(car->speed, 0);
}

// The game stops a car with drag 2 and releases it with 0.01, engine off both times.
TEST_F(Driving, DragTwoStopsTheCarDragOfOneHundredthHardlyDoes) {
  driveTo(100);
  car->engine()->engineRunning = false;
  car->rigidbody()->drag = 0.01f;
  h.runFor(3);
  // With drag 0.01 less than 20 of the 100 km/h may go in 3 s; with drag 2 the same time has to
  // take nearly all of the rest.
  EXPECT_GT(car->speed, 80);

  car->rigidbody()->drag = 2;
  h.runFor(3);
  EXPECT_LT(car->speed, 1);
}

// The brake is held throughout: it first slows the car, then drives it backward. The position is
// noted just after the speed turns negative, so a smaller z later proves real backward travel and
// not only a negative reading.
TEST_F(Driving, BrakeStopsThenReversesToTheReverseTopSpeed) {
  driveTo(50);
  brake->value = 1;
  h.runUntil([&] { return car->speed < 0; }, 5);
  EXPECT_LT(car->speed, 0);
  const float zAtStop = position().z;
  h.runFor(20);
  EXPECT_NEAR(car->speed, -car->maximumReverseSpeed, 0.5f);
  EXPECT_GE(car->speed, -car->maximumReverseSpeed - 0.01f);
  EXPECT_LT(position().z, zAtStop);
}

TEST_F(Driving, HandbrakeStopsHarderThanRolling) {
  driveTo(60);
  handbrake->value = 1;
  h.runFor(1);
  EXPECT_EQ(car->speed, 0);
}

// Steering a standing car must not turn it on the spot. The right button is still held while
// driveTo() speeds up, so the angle checked afterwards includes the turn made on the way to 40
// km/h.
TEST_F(Driving, SteeringTurnsOnlyWhileMoving) {
  right->value = 1;
  h.runFor(2);
  EXPECT_NEAR(yaw(), 0, 1e-3f);

  driveTo(40);
  right->value = 1;
  h.runFor(0.5);
  EXPECT_GT(yaw(), 5);  // to the right
  right->value = 0;
  left->value = 1;
  const float turned = yaw();
  h.runFor(0.5);
  EXPECT_LT(yaw(), turned);
  // The body goes where the car points.
  Vec3 v = car->rigidbody()->velocity;
  Vec3 f = car->transform().forward();
  // The dot product of two unit vectors is 1 only when they point the same way, so the car may not
  // slide sideways after steering.
  EXPECT_NEAR(dot(v.normalized(), f), 1, 1e-3f);
}

// The wheel points left while the right button is pressed. A heading below -5 shows that the wheel
// decides and the button is ignored under this scheme.
TEST_F(Driving, WheelSchemesSteerWithTheWheelNotTheButtons) {
  VehicleSettings::instance().mobileController = MobileController::SteeringWheel;
  controls->steeringWheel = -1;
  right->value = 1;
  driveTo(40);
  controls->steeringWheel = -1;
  h.runFor(0.5);
  EXPECT_LT(yaw(), -5);
}

TEST_F(Driving, NoControlMeansNoInput) {
  car->canControl = false;
  throttle->value = 1;
  h.runFor(1);
  EXPECT_EQ(car->speed, 0);
}

// The throttle is down from the start, so a speed of 0 in the air means that drive is withheld
// without ground contact. Once the car has landed, the same unchanged input moves it.
TEST_F(Driving, AirborneCarFallsBackAndOnlyThenDrives) {
  car->transform().setPosition({0, 3, 0});
  throttle->value = 1;
  h.runFrames(2);
  EXPECT_FALSE(car->isGrounded());
  EXPECT_EQ(car->speed, 0);
  ASSERT_TRUE(h.runUntil([&] { return car->isGrounded(); }, 2));
  h.runFor(1);
  EXPECT_GT(car->speed, 10);
}

// VelocityChange ignores mass and adds 10 m/s, which is 10 * 3.6 = 36 km/h. The frames let the car
// refresh its speed from the body.
TEST_F(Driving, ImpulseShowsInSpeed) {
  car->rigidbody()->addForce({0, 0, 10}, ForceMode::VelocityChange);
  h.runFrames(2);
  EXPECT_NEAR(car->speed, 36, 1);
}

struct NosCase {
  const char* name;
  float nosInput;
  float throttle;
  bool engine;
  bool burns;
};

// Adds a parameter to the driving fixture, so each case gets its own car and a full tank.
class NosBurn : public Driving, public ::testing::WithParamInterface<NosCase> {};

// One second of burning takes burnRate off a full amount of 1, with 0.02 allowed for frame steps.
// Without burning the amount must stay exactly 1.
TEST_P(NosBurn, BurnsOnlyWithNosThrottleAndEngine) {
  const NosCase& c = GetParam();
  VehicleNos* nos = car->nos();
  ASSERT_NE(nos, nullptr);
  TouchControls::nosInput = c.nosInput;
  throttle->value = c.throttle;
  car->engine()->engineRunning = c.engine;
  h.runFor(1);
  if (c.burns) {
    EXPECT_NEAR(nos->amount, 1 - nos->burnRate, 0.02f);
  } else {
    EXPECT_EQ(nos->amount, 1);
  }
}

// Every case after the first spoils one condition and leaves the others met. LightThrottle shows
// that a throttle above zero is not enough: 0.05 still burns nothing.
INSTANTIATE_TEST_SUITE_P(Nos, NosBurn,
                         ::testing::Values(NosCase{"All", 1, 1, true, true},
                                           NosCase{"NoNosInput", 0, 1, true, false},
                                           NosCase{"LightThrottle", 1, 0.05f, true, false},
                                           NosCase{"NoThrottle", 1, 0, true, false},
                                           NosCase{"EngineOff", 1, 1, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Global so that the hook needs no capture. It outlives a single test, hence the clear() before
// use.
std::vector<float> g_nosSeen;

TEST_F(Driving, NosRefillsToExactlyOneAndReportsEveryFrame) {
  VehicleNos* nos = car->nos();
  VehicleNos::onNosUpdated = [](VehicleNos& n) { g_nosSeen.push_back(n.amount); };
  g_nosSeen.clear();
  // Read after the hook is set and before any frame runs, so the difference in frame counts equals
  // the number of reports expected. Frames in which the amount rests at 0 or 1 count too.
  const auto firstFrame = Time::frameCount();
  TouchControls::nosInput = 1;
  throttle->value = 1;
  h.runFor(10);
  // Exact comparisons on purpose: emptying has to stop at 0 and refilling at 1, with no remainder
  // from the frame steps.
  EXPECT_EQ(nos->amount, 0);

  TouchControls::nosInput = 0;
  h.runFor(12);
  // Taken off again because the hook is static and would go on reporting into later tests.
  VehicleNos::onNosUpdated = nullptr;
  EXPECT_EQ(nos->amount, 1.0f);
  EXPECT_EQ(g_nosSeen.size(), Time::frameCount() - firstFrame);
  EXPECT_EQ(g_nosSeen.back(), 1.0f);
}

// Throttle stays down throughout, so only the boost explains the extra 10 km/h or more. After its
// release the car has to come back down to its normal maximum by itself.
TEST_F(Driving, BurningNosLiftsTheTopSpeedUntilItEnds) {
  throttle->value = 1;
  h.runFor(40);
  TouchControls::nosInput = 1;
  h.runFor(2);
  EXPECT_GT(car->speed, car->maximumSpeed + 10);
  TouchControls::nosInput = 0;
  h.runFor(30);
  EXPECT_NEAR(car->speed, car->maximumSpeed, 1.0f);
}

TEST_F(Driving, NosAddedAfterTheCarStartedBoostsIt) {
  CarSetup setup;
  setup.nos = false;
  auto* late = buildArcadeCar("Late", setup).getComponent<VehicleController>();
  // Set 20 units to the side, clear of the fixture's car, which obeys the same controls and drives
  // off as well.
  late->transform().setPosition({20, 0, 0});
  throttle->value = 1;
  TouchControls::nosInput = 1;
  h.runFor(40);
  EXPECT_EQ(late->nos(), nullptr);
  EXPECT_NEAR(late->speed, late->maximumSpeed, 1.0f);

  // The boost input has been on all along without effect. Once the component is added the car has
  // to find it while running, so nos() may not keep an earlier null result.
  auto& nos = late->object().addComponent<VehicleNos>();
  h.runFor(2);
  EXPECT_EQ(late->nos(), &nos);
  EXPECT_LT(nos.amount, 1);
  EXPECT_GT(late->speed, late->maximumSpeed + 10);
}

// The first solid, active and enabled collider of the car's own decides, as
// they are added, switched and made triggers.
TEST(VehicleGrounding, FollowsTheFirstSolidColliderAsTheyChange) {
  testing_support::Harness h;
  Object& o = Object::create("Car");
  o.transform().setPosition({0, 2, 0});
  auto& car = o.addComponent<VehicleController>();
  EXPECT_FALSE(car.isGrounded());

  auto& high = o.addComponent<BoxCollider>();  // bottom at 1.5
  auto& low = o.addComponent<SphereCollider>();
  low.center = {0, -2, 0};  // reaches below the ground
  EXPECT_FALSE(car.isGrounded());
  high.setEnabled(false);
  EXPECT_TRUE(car.isGrounded());
  high.isTrigger = true;
  high.setEnabled(true);
  EXPECT_TRUE(car.isGrounded());
  high.isTrigger = false;
  EXPECT_FALSE(car.isGrounded());

  // Over a roof only a box grips: a sphere of the same place does not.
  auto& roof = Object::create("Roof").addComponent<BoxCollider>();
  roof.size = {10, 1, 10};
  // The roof spans 1 - 0.5 to 1 + 0.5, and its top meets the underside of the car's box at 2 - 0.5
  // = 1.5.
  roof.center = {0, 1, 0};  // top at 1.5
  EXPECT_TRUE(car.isGrounded());
  Object& ball = Object::create("Ball");
  ball.transform().setPosition({0, 2, 0});
  auto& rolling = ball.addComponent<VehicleController>();
  ball.addComponent<SphereCollider>();
  EXPECT_FALSE(rolling.isGrounded());
}

TEST(VehicleCameraRig, SitsBehindAndAboveThePlayerCar) {
  testing_support::Harness h;
  Object& car = buildArcadeCar("Car");
  // A yaw of 90 makes the car face +x, so behind it means a smaller x: 10 - 5 = 5. Height is 0 + 3
  // and z stays 10.
  car.transform().setPositionAndRotation({10, 0, 10}, Quat::euler(0, 90, 0));
  // The rig is never given a car; it follows the registered player vehicle, so this has to happen
  // before the frame runs.
  VehicleRegistry::registerPlayerVehicle(*car.getComponent<VehicleController>());
  auto& rig = Object::create("Rig").addComponent<VehicleCamera>();
  rig.TPSDistance = 5;
  rig.TPSHeight = 3;
  h.runFrames(1);
  Vec3 p = rig.transform().position();
  EXPECT_NEAR(p.x, 5, 1e-3f);
  EXPECT_NEAR(p.y, 3, 1e-3f);
  EXPECT_NEAR(p.z, 10, 1e-3f);
  EXPECT_GT(dot(rig.transform().forward(), Vec3::right()), 0.9f);
  EXPECT_LT(rig.transform().forward().y, 0);  // pitched down
}

// Engine and frame number for each start, so a test can check which engine started, how often and
// when.
std::vector<std::pair<VehicleEngine*, std::uint64_t>> g_started;

// Records engine starts through a static hook. TearDown() has to remove it, or later tests would
// keep writing into the list.
class Spawning : public ::testing::Test {
 protected:
  testing_support::Harness h;
  Template carTemplate{[]() -> Object& { return buildArcadeCar("Drivable"); }};
  void SetUp() override {
    g_started.clear();
    VehicleEngine::onEngineStart = [](VehicleEngine& e) {
      g_started.emplace_back(&e, Time::frameCount());
    };
  }
  void TearDown() override { VehicleEngine::onEngineStart = nullptr; }
};

// The first flag decides on registration, the other two set control and engine. The second spawn
// is not registered, so the first car must remain the active one.
TEST_F(Spawning, RegistersPositionsAndSetsFlags) {
  const Quat turn = Quat::euler(0, 45, 0);
  VehicleController* c = SpawnPlayerVehicle(carTemplate, {3, 0, 4}, turn, true, false, false);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(VehicleRegistry::activePlayerVehicle.get(), c);
  EXPECT_EQ(c->transform().position(), (Vec3{3, 0, 4}));
  EXPECT_LT(angle(c->transform().rotation(), turn), 0.01f);
  EXPECT_FALSE(c->canControl);
  EXPECT_FALSE(c->engine()->engineRunning);

  VehicleController* other = SpawnPlayerVehicle(carTemplate, {}, Quat{}, false, true, true);
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(VehicleRegistry::activePlayerVehicle.get(), c);
  EXPECT_TRUE(other->canControl);
  EXPECT_TRUE(other->engine()->engineRunning);
}

// The template has already made its object when the controller turns out to be missing. The spawn
// must therefore log the name, leave the registry empty despite the flag, and remove the object,
// which is gone after a frame.
TEST_F(Spawning, TemplateWithoutControllerGivesNullAndAnError) {
  Template bare{[]() -> Object& { return Object::create("Bare"); }};
  EXPECT_EQ(SpawnPlayerVehicle(bare, {}, Quat{}, true, true, true), nullptr);
  EXPECT_TRUE(platform::headless::LogControl::contains(Log::Level::Error, "Bare"));
  EXPECT_FALSE(VehicleRegistry::activePlayerVehicle);
  h.runFrames(1);
  EXPECT_EQ(findObject("Bare"), nullptr);
}

// The hook must not run inside the spawn call, which leaves the caller time to act on the new car
// first. It runs once, in the next frame, and the two further frames show it does not repeat.
TEST_F(Spawning, EngineHookRunsInTheFirstFrameAfterTheSpawn) {
  h.runFrames(1);
  VehicleController* c = SpawnPlayerVehicle(carTemplate, {}, Quat{}, true, true, true);
  const std::uint64_t spawnedIn = Time::frameCount();
  EXPECT_TRUE(g_started.empty());
  h.runFrames(3);
  ASSERT_EQ(g_started.size(), 1u);
  EXPECT_EQ(g_started[0].first, c->engine());
  EXPECT_EQ(g_started[0].second, spawnedIn + 1);
}

// The inner scope ends the first harness before the second is built. Everything dirtied in there
// is static and would otherwise carry over, so the second run has to find it all at its defaults.
TEST(VehicleRun, PerRunStateStartsAtDefaults) {
  {
    testing_support::Harness h;
    TouchControls::nosInput = 1;
    VehicleSettings::instance().mobileController = MobileController::Gyro;
    VehicleRegistry::registerPlayerVehicle(
        *buildArcadeCar("Car").getComponent<VehicleController>());
    Object::create("Controls").addComponent<TouchControls>();
    EXPECT_TRUE(TouchControls::instance);
  }
  testing_support::Harness h;
  EXPECT_EQ(TouchControls::nosInput, 0);
  EXPECT_EQ(VehicleSettings::instance().mobileController, MobileController::TouchScreen);
  EXPECT_FALSE(VehicleRegistry::activePlayerVehicle);
  EXPECT_FALSE(TouchControls::instance);
}

// A slot accepts any component, so one that is no HoldInput can end up in it; it reads 0, as does
// the empty handbrake slot. A value of 3 is cut to 1, for the throttle and for steering.
TEST(VehicleInputs, SlotsThatAreNoHoldInputReadZeroAndValuesClamp) {
  testing_support::Harness h;
  Object& ui = Object::create("Controls");
  auto& controls = ui.addComponent<TouchControls>();
  auto& plain = Object::create("Plain", &ui).addComponent<VehicleEngine>();
  auto& strong = Object::create("Strong", &ui).addComponent<Hold>();
  strong.value = 3;
  controls.brake = &plain;
  controls.throttle = &strong;
  EXPECT_EQ(controls.brakeInput(), 0);
  EXPECT_EQ(controls.handbrakeInput(), 0);
  EXPECT_EQ(controls.throttleInput(), 1);
  controls.steerRight = &strong;
  EXPECT_EQ(controls.steerInput(), 1);
}

TEST(VehicleInputs, SlotsReadTheirCurrentComponentWhenSetAgainOrDestroyed) {
  testing_support::Harness h;
  Object& ui = Object::create("Controls");
  auto& controls = ui.addComponent<TouchControls>();
  auto& plain = Object::create("Plain", &ui).addComponent<VehicleEngine>();
  Object& first = Object::create("First", &ui);
  first.addComponent<Hold>().value = 0.5f;
  controls.throttle = first.getComponent<Hold>();
  EXPECT_EQ(controls.throttleInput(), 0.5f);
  controls.throttle = &plain;
  EXPECT_EQ(controls.throttleInput(), 0);
  controls.throttle = first.getComponent<Hold>();
  EXPECT_EQ(controls.throttleInput(), 0.5f);

  destroy(first);
  h.runFrames(1);
  // The slot still refers to the destroyed button and has to read 0 instead of touching it.
  EXPECT_EQ(controls.throttleInput(), 0);
  Object& second = Object::create("Second", &ui);
  second.addComponent<Hold>().value = 0.25f;
  controls.throttle = second.getComponent<Hold>();
  EXPECT_EQ(controls.throttleInput(), 0.25f);
  // This object also carries a Hold, yet the slot reads 0: it looks at the component it was given,
  // not at others beside it.
  controls.throttle = &second.addComponent<VehicleEngine>();
  EXPECT_EQ(controls.throttleInput(), 0);
}

}  // namespace
