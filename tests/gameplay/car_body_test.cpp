/*
 * Seats the player in a car of the open world and checks what can happen to it: collision damage,
 * stunt triggers, brake lights, the exit point, the resets and the camera toggle. Except for the
 * standalone probe test, the tests start with drive(), which opens the scene and holds the car
 * still. They then place boxes or press HUD controls, let frames or physics steps run, and read
 * the outcome from lm(), the car or the camera rig. Damage and its grace period follow game time
 * while the reset cool-down follows real time, so waits under slow motion are scaled in the one
 * and not in the other.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "gameplay/player_car.h"
#include "gameplay/reset_raycast.h"
#include "missions/jump_missions.h"
#include "platform/headless/log.h"
#include "platform/headless/ui.h"
#include "platform/log.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "scenes/gameplay_refills.h"
#include "shell/world.h"
#include "tests/gameplay/car_body_fixture.h"

namespace gameplay_tests {
namespace {

constexpr int kBarrier = world::kBarrierLayer;  // 23
constexpr int kTraffic = world::kTrafficLayer;  // 27

// Collision damage ---------------------------------------------------------------------

struct HitCase {
  const char* name;
  int layer;
  float speed;
  // Fill of the damage bar after the hit, where 1 is an undamaged car.
  float damageLeft;
};

class CollisionDamage : public CarBody, public ::testing::WithParamInterface<HitCase> {};

// The bar and the driven car's own DamageAmount must agree after a hit, so both are read. The cost
// does not grow with speed: other tests hit at 8 and 10 m/s and lose the same 0.15.
TEST_P(CollisionDamage, CostsAFixedShareAboveFiveMetresPerSecondOnDamagingLayers) {
  const HitCase& c = GetParam();
  drive();
  hit(c.layer, c.speed);
  EXPECT_NEAR(damage(), c.damageLeft, 1e-6);
  EXPECT_NEAR(lm().drivenDummyCar->DamageAmount, c.damageLeft, 1e-6);
}

// The limit is exclusive: 5.0 m/s leaves 1.0 while 5.1 leaves 1 - 0.15 = 0.85. The two cases at 20
// m/s show that on other layers even a fast hit is free, so the layer decides before the speed
// does.
INSTANTIATE_TEST_SUITE_P(Hits, CollisionDamage,
                         ::testing::Values(HitCase{"BarrierAtFive", kBarrier, 5.0f, 1.0f},
                                           HitCase{"BarrierJustAbove", kBarrier, 5.1f, 0.85f},
                                           HitCase{"TrafficJustAbove", kTraffic, 5.1f, 0.85f},
                                           HitCase{"TrafficAtFive", kTraffic, 5.0f, 1.0f},
                                           HitCase{"HarmlessLayerFast", 0, 20.0f, 1.0f},
                                           HitCase{"PlayerLayerFast", world::kPlayerCarLayer, 20.0f,
                                                   1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// Driven into the scene's barrier on full throttle and held there past the
// grace period: the car stops at the barrier's face, keeps no speed into it,
// and the hit costs once.
TEST_F(CarBody, TheBarrierStopsTheCarAndAHitHeldAgainstItCostsOnce) {
  drive();
  // The other tests move a held car by hand; here the body must be dynamic, or the throttle and
  // the barrier could not act on it.
  body().isKinematic = false;
  body().velocity = {};
  const Object& barrier = named("Barrier");  // its north face at z = -17
  // The car starts 15 m north of the barrier's centre, and the half turn points its nose along -z,
  // straight at the north face.
  car().transform().setPositionAndRotation(barrier.transform().position() + Vec3{0, 0, 15},
                                           Quat::euler(0, 180, 0));
  // The pedal is never released, so the car keeps pushing against the barrier for the whole five
  // seconds.
  ASSERT_TRUE(platform::headless::pointerDown(named("Throttle")));
  h().runFor(5);
  // One hit leaves 0.85. The contact outlasts the two-second grace period, so if staying in
  // contact counted as a new hit the bar would be at 0.70 or lower.
  EXPECT_NEAR(damage(), 0.85f, 1e-6);
  // The car's centre has to stay 2.1 m off the face, at z = -14.9 or more, with a millimetre
  // allowed for the solver.
  EXPECT_GE(car().transform().position().z, -17 + 2.1f - 1e-3f) << "outside the barrier";
  EXPECT_LT(std::fabs(body().velocity.z), 0.5f);
  EXPECT_TRUE(
      Physics::touching(*car().getComponent<Collider>(), *barrier.getComponent<Collider>()));
}

class GracePeriod : public CarBody, public ::testing::WithParamInterface<float> {};

// The parameter is the time scale. Running the same case at normal speed and at 0.05 tells a grace
// period in game time from one in real time.
TEST_P(GracePeriod, LastsTwoSecondsOfGameTime) {
  drive();
  hit(kBarrier, 8);
  ASSERT_NEAR(damage(), 0.85f, 1e-6);
  Time::setTimeScale(GetParam());
  // runFor counts real seconds, so dividing by the scale gives 1.8 s of game time: at 0.05 that
  // takes 36 real seconds.
  h().runFor(1.8 / GetParam());
  hit(kBarrier, 8);
  EXPECT_NEAR(damage(), 0.85f, 1e-6) << "a hit inside the grace period is free";
  // This brings the total to 2.1 s since the first hit but only 0.3 s since the free one. The next
  // hit can cost only if a free hit does not restart the period.
  h().runFor(0.3 / GetParam());
  hit(kBarrier, 8);
  EXPECT_NEAR(damage(), 0.70f, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(TimeScales, GracePeriod, ::testing::Values(1.0f, 0.05f));

TEST_F(CarBody, TheSeventhHitWrecksTheCarAndOpensTheDamagePopupInSlowMotion) {
  drive();
  // Six hits take 6 * 0.15 = 0.9 and leave 0.1. The wait after each one is needed, since a hit
  // inside the grace period would not count.
  for (int i = 0; i < 6; ++i) {
    hit(kBarrier, 10);
    waitOutGrace();
  }
  EXPECT_NEAR(damage(), 0.1f, 1e-5);
  ASSERT_TRUE(lm().lowDamageAnim->enabled());
  lm().lowDamageAnim->setEnabled(false);  // so a second start would show
  EXPECT_FALSE(lm().PopupOn);

  hit(kBarrier, 10);
  // The seventh hit takes 0.15 from 0.1. The bar stops at exactly 0 and does not go negative,
  // which is why this compares for equality.
  EXPECT_EQ(damage(), 0);
  EXPECT_EQ(lm().drivenDummyCar->DamageAmount, 0);
  EXPECT_FALSE(lm().lowDamageAnim->enabled()) << "the blinking starts once";
  EXPECT_FALSE(lm().CarEngine->engineRunning);
  EXPECT_EQ(body().drag, 2);
  // The popup slows the game to 0.05. From here on waitOutGrace() needs 2.1 / 0.05 = 42 real
  // seconds to let the same game time pass.
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.05f);
  EXPECT_TRUE(lm().PopupOn);
  EXPECT_TRUE(shown(lm().AdPannel));
  EXPECT_TRUE(shown(lm().AdPopupDamage));
  EXPECT_FALSE(shown(lm().AdPopupFuel));
  EXPECT_EQ(lm().DamageFillPng->fillAmount(), 0);

  // With the grace period over, only the empty bar and the open popup can be what keeps the next
  // hit from counting.
  waitOutGrace();
  hit(kBarrier, 10);
  EXPECT_EQ(damage(), 0) << "an empty bar and an open popup take nothing more";
}

TEST_F(CarBody, AWreckBeforeTheEngineHasRegisteredStillOpensThePopup) {
  drive();
  // The wreck code must cope with an empty engine reference: the popup and the drag may not depend
  // on there being an engine to stop.
  lm().CarEngine.reset();
  // At 0.1 a single hit of 0.15 is enough to wreck the car.
  lm().DamageBar->setFillAmount(0.1f);
  hit(kBarrier, 10);
  EXPECT_TRUE(lm().PopupOn);
  EXPECT_TRUE(shown(lm().AdPopupDamage));
  EXPECT_EQ(body().drag, 2);
}

// There are no waits between the three hits. The last one costs its 0.15 right away, which also
// shows that an ignored hit does not start the grace period.
TEST_F(CarBody, NoDamageWhileAMissionRunsOrAPopupIsOpen) {
  drive();
  offerMission(MissionSystem::MissionType::SpeedCheck, true);
  hit(kBarrier, 10);
  EXPECT_EQ(damage(), 1);
  missions().isMissionActive = false;
  lm().PopupOn = true;
  hit(kBarrier, 10);
  EXPECT_EQ(damage(), 1);
  lm().PopupOn = false;
  hit(kBarrier, 10);
  EXPECT_NEAR(damage(), 0.85f, 1e-6);
}

// Water and stunt-jump triggers -------------------------------------------------------

TEST_F(CarBody, AStuntJumpTriggerHandsTheCarToTheStuntTrackerOnceUntilTheLanding) {
  drive();
  ASSERT_TRUE(JumpMissions::Instance);
  JumpMissions& jumps = *JumpMissions::Instance;
  // The tracker's one-time flag is raised by hand so that the trigger can be seen to clear it.
  jumps.onetimeStuntOn = true;
  const Vec3 start = car().transform().position();
  car().transform().setPosition(named("JumpTrigger").transform().position());
  physicsStep();
  EXPECT_TRUE(lm().OnetimeJump);
  EXPECT_EQ(jumps.carRigidbody.get(), &body());
  EXPECT_FALSE(jumps.onetimeStuntOn);

  // Emptying the reference makes a second hand-over visible; otherwise it would still hold the
  // body from the first one.
  jumps.carRigidbody.reset();
  // The car has to leave the trigger and have a physics step run outside it, or coming back would
  // not be a new enter. The same trip is made again below.
  car().transform().setPosition(start);
  physicsStep();
  car().transform().setPosition(named("JumpTrigger").transform().position());
  physicsStep();
  EXPECT_FALSE(jumps.carRigidbody) << "met again before the landing: nothing";

  // OnetimeJump is the latch: the trigger sets it, and while it is set further enters are ignored.
  // Clearing it stands in for the landing.
  lm().OnetimeJump = false;  // landed
  car().transform().setPosition(start);
  physicsStep();
  car().transform().setPosition(named("JumpTrigger").transform().position());
  physicsStep();
  EXPECT_EQ(jumps.carRigidbody.get(), &body()) << "the next jump counts again";
}

// Brake lights ----------------------------------------------------------------------------

struct LightCase {
  const char* name;
  int car;
  int materials;  // -1: as the template has it
  // An index into the renderer's materials, counted from 0, so 2 is the third one.
  int lit;        // material that lights up; -1: the light object is shown instead
};

class BrakeLights : public CarBody, public ::testing::WithParamInterface<LightCase> {};

// Depending on the car, braking either makes one material glow or shows the light object. Both
// pedals must give the same result, and releasing them must undo it.
TEST_P(BrakeLights, FollowTheRendererTheCarCarries) {
  const LightCase& c = GetParam();
  Boot boot;
  boot.carToSpawn = c.car;
  drive(boot);
  Object& lights = *playerCar().Carlights;
  auto* renderer = lights.getComponent<Renderer>();
  // Cutting the list to two gives car 2 no third material. Cases with -1 skip this line, which
  // matters where the light object has no renderer to resize.
  if (c.materials >= 0) renderer->materials.resize(static_cast<size_t>(c.materials));
  // Reads the emission flags afresh at each call. Without a renderer the list is empty, so the
  // material checks have nothing to compare and the object's active state decides the case.
  auto lit = [&] {
    std::vector<bool> on;
    if (renderer)
      for (const Material& m : renderer->materials) on.push_back(m.emission);
    return on;
  };
  const bool objectBefore = lights.activeSelf();

  for (const char* pedal : {"Brake", "EBrake"}) {
    ASSERT_TRUE(platform::headless::pointerDown(named(pedal)));
    std::vector<bool> on = lit();
    for (size_t i = 0; i < on.size(); ++i)
      EXPECT_EQ(on[i], static_cast<int>(i) == c.lit) << pedal << " material " << i;
    // In a material case the object must stay as it was before the pedal, so a car that glows does
    // not also switch its light object.
    EXPECT_EQ(lights.activeSelf(), c.lit < 0 ? true : objectBefore) << pedal;

    ASSERT_TRUE(platform::headless::pointerUp(named(pedal)));
    for (bool b : lit()) EXPECT_FALSE(b) << pedal;
    EXPECT_EQ(lights.activeSelf(), c.lit < 0 ? false : objectBefore) << pedal;
  }
}

INSTANTIATE_TEST_SUITE_P(Cars, BrakeLights,
                         ::testing::Values(LightCase{"CarTwoThirdMaterial", 2, -1, 2},
                                           // Car 2 with only two materials has no third: its first
                                           // (standard) material lights instead.
                                           LightCase{"CarTwoWithTwoMaterials", 2, 2, 0},
                                           LightCase{"StandardShader", 0, -1, 0},
                                           LightCase{"PlainLightObject", 6, -1, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

// The choice rests on the shader as well as the car: the same car lights its first material in the
// StandardShader case, but with another shader its emission stays off and the object is toggled.
TEST_F(CarBody, ANonStandardShaderSwitchesTheLightObject) {
  drive();
  Object& lights = *playerCar().Carlights;
  lights.getComponent<Renderer>()->materials.front().shader = "Unlit";
  ASSERT_TRUE(platform::headless::pointerDown(named("Brake")));
  EXPECT_FALSE(lights.getComponent<Renderer>()->materials.front().emission);
  EXPECT_TRUE(lights.activeSelf());
  ASSERT_TRUE(platform::headless::pointerUp(named("Brake")));
  EXPECT_FALSE(lights.activeSelf());
}

// Door-side checkers and the exit point ---------------------------------------------------------

TEST_F(CarBody, ASideStaysBlockedWhileAnythingIsStillInsideItsChecker) {
  // Three boxes share the left checker and go in three different ways: moved out, destroyed and
  // switched off. Only the first produces a normal exit, so a checker that merely counted enters
  // and exits would stay blocked for good.
  drive();
  const Vec3 door = besideCar({-2.2f, 0.7f, 0});
  Object& first = box("Post", 0, door, {0.3f, 0.3f, 0.3f});
  Object& second = box("Wall", 0, door + Vec3{0, 0, 0.5f}, {0.3f, 0.3f, 0.3f});
  Object& third = box("Bin", 0, door + Vec3{0, 0, -0.5f}, {0.3f, 0.3f, 0.3f});
  physicsStep();
  EXPECT_TRUE(playerCar().leftRaycastchecker);
  // The boxes stand at x = -2.2, so the right checker must not see them.
  EXPECT_FALSE(playerCar().rightRaycastchecker);

  first.transform().setPosition(door + Vec3{0, 0, -40});  // leaves
  physicsStep();
  EXPECT_TRUE(playerCar().leftRaycastchecker) << "two are still inside";
  destroy(second);  // gone without an exit
  physicsStep();
  physicsStep();
  EXPECT_TRUE(playerCar().leftRaycastchecker) << "one is still inside";
  third.setActive(false);  // switched off without an exit
  physicsStep();
  EXPECT_FALSE(playerCar().leftRaycastchecker);
  third.setActive(true);  // back: a fresh enter
  physicsStep();
  EXPECT_TRUE(playerCar().leftRaycastchecker);
}

struct ExitCase {
  const char* name;
  bool leftBlocked, rightBlocked;
  const char* exitPoint;
};

class ExitPoint : public CarBody, public ::testing::WithParamInterface<ExitCase> {};

// The left door is preferred, then the right, then the point behind the car. RightBlocked and
// BothFree therefore give the same answer.
TEST_P(ExitPoint, FollowsTheDoorCheckers) {
  const ExitCase& c = GetParam();
  drive();
  if (c.leftBlocked) box("LeftWall", 0, besideCar({-2.2f, 0.7f, 1}), {0.5f, 0.5f, 0.5f});
  if (c.rightBlocked) box("RightWall", 0, besideCar({2.2f, 0.7f, 1}), {0.5f, 0.5f, 0.5f});
  // The checkers need a physics step to notice the new boxes before the player gets out.
  physicsStep();
  // Read before the tap, so the comparison uses the point as it was when the player left the car.
  const Vec3 expected = car().object().findChild(c.exitPoint)->transform().position();
  ASSERT_TRUE(tap("GetOutBtn"));
  EXPECT_LT(distance(corvin().transform().position(), expected), 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Sides, ExitPoint,
                         ::testing::Values(ExitCase{"BothFree", false, false, "ExitLeft"},
                                           ExitCase{"LeftBlocked", true, false, "ExitRight"},
                                           ExitCase{"RightBlocked", false, true, "ExitLeft"},
                                           ExitCase{"BothBlocked", true, true, "ExitBehind"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Car reset -------------------------------------------------------------------------------------

class CarReset : public CarBody {
 protected:
  // The child must exist, since the lookup is dereferenced unchecked; the same holds for
  // resetPoint().
  Object& probe(const std::string& side) { return *car().object().findChild("ResetProbe" + side); }
  Vec3 resetPoint(const std::string& side) {
    return car().object().findChild("ResetPos" + side)->transform().position();
  }
  // Blocks use the barrier layer and are placed in the car's own frame, so the offsets hold
  // however the car is parked.
  void blockSide(Vec3 local) { box("Block", kBarrier, besideCar(local)); }
  // In the way of the four side probes, clear of the corner ones.
  static constexpr Vec3 kSides[] = {{-3, 0.7f, 0}, {3, 0.7f, 0}, {0, 0.7f, -5}, {0, 0.7f, 5}};
};

// The tap only switches on the left probe. After one frame it has found the block and handed over
// to the right one; after the second the right one is clear, sets ResetPos and switches off
// without waking the back probe.
TEST_F(CarReset, ProbesLookOneAFrameAndTheFirstClearOneMovesTheCar) {
  drive();
  blockSide({-3, 0.7f, 0});
  const Vec3 start = car().transform().position();
  // The point is a child of the car and travels with it, so its position has to be taken before
  // the move.
  const Vec3 target = resetPoint("Right");
  ASSERT_TRUE(tap("CarResetBtn"));
  EXPECT_TRUE(probe("Left").activeSelf());
  EXPECT_FALSE(probe("Right").activeSelf());

  h().runFrames(1);
  EXPECT_FALSE(probe("Left").activeSelf());
  EXPECT_TRUE(probe("Right").activeSelf()) << "the left side is blocked";
  EXPECT_EQ(car().transform().position(), start);

  h().runFrames(1);
  EXPECT_FALSE(probe("Right").activeSelf());
  EXPECT_FALSE(probe("Back").activeSelf());
  EXPECT_EQ(playerCar().ResetPos.get(), car().object().findChild("ResetPosRight"));
  h().runFor(0.25);
  // The tween keeps the end point it started with, though the point moved with the car.
  EXPECT_LT(distance(car().transform().position(), target), 1e-4f);
}

TEST_F(CarReset, WithTheFourSidesBlockedARearCornerProbeMovesTheCarInALinearTween) {
  drive();
  for (Vec3 side : kSides) blockSide(side);
  const Vec3 start = car().transform().position();
  const Vec3 target = resetPoint("BackLeft");
  ASSERT_TRUE(tap("CarResetBtn"));
  // Each side probe uses up one frame: left, right, back, front. The fourth frame ends with the
  // first corner probe switched on but not yet looking.
  h().runFrames(4);
  EXPECT_TRUE(probe("BackLeft").activeSelf()) << "after the four side probes, one a frame";
  EXPECT_EQ(car().transform().position(), start);
  h().runFrames(1);  // it looks and starts the move in the same frame
  EXPECT_FALSE(probe("BackLeft").activeSelf());
  EXPECT_FALSE(probe("BackRight").activeSelf());
  EXPECT_FALSE(playerCar().ResetPos) << "a corner probe keeps its own point";
  // The move takes 0.3 s and has already run for one frame, so this stops at 0.15 s, half way. An
  // eased tween would not have to be near the middle at other times, but the linear one is.
  h().runFor(0.15 - 1.0 / 60);
  EXPECT_NEAR(distance(car().transform().position(), start), distance(target, start) / 2, 0.3f)
      << "linear: half way at half time";
  h().runFor(0.2);
  EXPECT_LT(distance(car().transform().position(), target), 1e-4f);
}

TEST_F(CarReset, WithEverySideAndCornerBlockedTheCarStays) {
  drive();
  for (Vec3 side : kSides) blockSide(side);
  for (Vec3 corner : {Vec3{-1.8f, 0.7f, -2.4f}, Vec3{1.8f, 0.7f, -2.4f}}) blockSide(corner);
  const Vec3 start = car().transform().position();
  ASSERT_TRUE(tap("CarResetBtn"));
  // Six probes at one a frame need six frames; two more show that the chain ends and does not
  // start again.
  h().runFrames(8);
  for (const char* side : {"Left", "Right", "Back", "Front", "BackLeft", "BackRight"})
    EXPECT_FALSE(probe(side).activeSelf()) << side;
  EXPECT_EQ(car().transform().position(), start);
}

TEST_F(CarReset, TheCoolDownEndsAfterFiveSecondsOfRealTimeEvenWithTheGameStopped) {
  drive();
  Button& reset = *lm().CarResetBtn;
  Button& icon = *named("ResetIcon").getComponent<Button>();
  JumpMissions& stunts = *JumpMissions::Instance;
  // CanJump is false while the stunt tracker works normally and true while a reset has it paused.
  ASSERT_FALSE(stunts.CanJump);
  ASSERT_TRUE(tap("CarResetBtn"));
  EXPECT_TRUE(stunts.CanJump) << "a reset is no stunt: the tracker pauses";
  // Game time stands still from here on, so only a real-time timer can end the cool-down.
  Time::setTimeScale(0);
  h().runFor(4.9);
  // AllowReset is true while the cool-down runs and false again once it is over.
  EXPECT_TRUE(lm().AllowReset);
  EXPECT_FALSE(reset.interactable);
  EXPECT_FALSE(icon.interactable);
  EXPECT_TRUE(stunts.CanJump);
  // Called directly because the button is disabled by now; this checks the guard inside the method
  // itself.
  lm().CarReset();  // a second press inside the cool-down does nothing
  EXPECT_EQ(lm().ResetCounter, 1);
  h().runFor(0.2);
  EXPECT_FALSE(lm().AllowReset);
  EXPECT_TRUE(reset.interactable);
  EXPECT_TRUE(icon.interactable);
  EXPECT_FALSE(stunts.CanJump);
  ASSERT_TRUE(tap("CarResetBtn"));
  EXPECT_EQ(lm().ResetCounter, 2);
}

class ResetAds : public CarReset, public ::testing::WithParamInterface<bool> {};

TEST_P(ResetAds, EveryThirdResetShowsAnInterstitialWhenThereIsAnAdManager) {
  Boot boot;
  boot.ads = GetParam();
  drive(boot);
  // Only ads asked for after this point count, so the start of the scene cannot affect the result.
  const int before = adCount("interstitial");
  std::vector<int> counters, ads;
  for (int i = 0; i < 6; ++i) {
    ASSERT_TRUE(tap("CarResetBtn"));
    counters.push_back(lm().ResetCounter);
    ads.push_back(adCount("interstitial") - before);
    // Waits out the five-second cool-down, without which the next tap would not count as a reset.
    h().runFor(5.1);
  }
  // The counter goes 1, 2 and then back to 0, and the ad falls on the wrap: the third and sixth
  // resets. Without an ad manager it wraps just the same.
  EXPECT_EQ(counters, (std::vector<int>{1, 2, 0, 1, 2, 0}));
  if (GetParam())
    EXPECT_EQ(ads, (std::vector<int>{0, 0, 1, 1, 1, 2}));
  else
    EXPECT_EQ(ads, (std::vector<int>{0, 0, 0, 0, 0, 0}));
}

INSTANTIATE_TEST_SUITE_P(WithAndWithout, ResetAds, ::testing::Bool());

// The direction reset -------------------------------------------------------------------------

struct DirectionCase {
  const char* name;
  std::vector<Vec3> blocked;  // world directions
  // Expected offset from the start, including the half metre of lift; zero if the car stays.
  Vec3 moved;
  const char* logged;  // nullptr: nothing
};

class DirectionReset : public CarBody, public ::testing::WithParamInterface<DirectionCase> {};

// The sides are world axes, not the car's own. With nothing blocked the car goes to -x, with that
// side blocked to +x. The position is checked straight after the call, so this is a jump and not a
// tween.
TEST_P(DirectionReset, MovesTheCarFiveMetresToTheFirstFreeWorldSide) {
  const DirectionCase& c = GetParam();
  drive();
  auto& reset = *car().object().findChild("RaycastChecking")->getComponent<RaycastChecking>();
  const Vec3 start = car().transform().position();
  // Blocks stand 5 m from the checker object, which is where its search starts, and not from the
  // car's origin.
  for (Vec3 d : c.blocked) box("Block", kBarrier, reset.transform().position() + d * 5);
  // Clears earlier messages so that only this reset can satisfy or break the log checks.
  platform::headless::LogControl::clear();
  reset.ResetCarPosition();
  EXPECT_LT(distance(car().transform().position(), start + c.moved), 1e-4f);
  if (c.logged)
    EXPECT_TRUE(platform::headless::LogControl::contains(
        Log::Level::Info, std::string("Car reset to the ") + c.logged));
  else
    EXPECT_FALSE(platform::headless::LogControl::contains(Log::Level::Info, "Car reset to the"));
}

INSTANTIATE_TEST_SUITE_P(
    Sides, DirectionReset,
    ::testing::Values(DirectionCase{"LeftFree", {}, {-5, 0.5f, 0}, "(-1.0, 0.0, 0.0)"},
                      DirectionCase{"LeftBlocked", {{-1, 0, 0}}, {5, 0.5f, 0}, "(1.0, 0.0, 0.0)"},
                      DirectionCase{"OnlyForwardFree",
                                    {{-1, 0, 0}, {1, 0, 0}, {0, 0, -1}},
                                    {0, 0.5f, 5},
                                    "(0.0, 0.0, 1.0)"},
                      DirectionCase{"AllBlocked",
                                    {{-1, 0, 0}, {1, 0, 0}, {0, 0, -1}, {0, 0, 1}},
                                    {0, 0, 0},
                                    nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// The reset probe for any object
// -------------------------------------------------------------------

TEST(ResetRaycastCheck, MovesItsObjectInALinearTweenOrHandsOver) {
  testing_support::Harness h;
  Object& player = Object::create("Thing");
  Object& target = Object::create("Target");
  target.transform().setPosition({10, 0, 0});
  auto makeProbe = [&](const char* name, Vec3 facing) -> ResetRaycastCheck& {
    Object& o = Object::create(name);
    o.transform().setRotation(Quat::lookRotation(facing));
    auto& p = o.addComponent<ResetRaycastCheck>();
    p.distance = 4;
    p.layers = 1 << 23;
    p.Player = player;
    p.ResetPos = target;
    // Switched off before a frame runs, so a probe does not look until it is activated.
    o.setActive(false);
    return p;
  };
  ResetRaycastCheck& first = makeProbe("First", {0, 0, 1});
  ResetRaycastCheck& second = makeProbe("Second", {1, 0, 0});
  first.Next = second.object();
  Object& wall = Object::create("Wall");
  wall.setLayer(23);
  wall.transform().setPosition({0, 0, 2});
  wall.addComponent<BoxCollider>();

  first.object().setActive(true);
  h.runFrames(1);
  EXPECT_FALSE(first.object().activeSelf());
  EXPECT_TRUE(second.object().activeSelf());
  EXPECT_EQ(player.transform().position(), Vec3{});
  h.runFrames(1);  // the second looks and starts the move in the same frame
  EXPECT_FALSE(second.object().activeSelf());
  h.runFor(0.15 - 1.0 / 60);
  // Ten metres in 0.3 s is about 0.56 m a frame at 60 frames a second, so the tolerance of 0.6
  // allows for one frame either way.
  EXPECT_NEAR(player.transform().position().x, 5, 0.6f) << "linear: half way at half time";
  h.runFor(0.2);
  EXPECT_EQ(player.transform().position(), (Vec3{10, 0, 0}));
}

// Camera toggle ---------------------------------------------------------------------------------

TEST_F(CarBody, TheCameraButtonTogglesOnceEveryTwoSeconds) {
  drive();
  VehicleCamera& rig = *mode().vehicleCam;
  const Zorvat::RudezaGame::CamData& cam = mode().CarCams[static_cast<size_t>(mode().CarID)];
  ASSERT_FLOAT_EQ(rig.TPSDistance, cam.DefaultCamDistance);
  h().runFor(1.6);  // past the intro's black screen, which covers the HUD
  ASSERT_TRUE(tap("CameraBtn"));
  h().runFor(1);
  // If this tap counted, the rig would be heading back to the default setting and the checks below
  // would fail.
  ASSERT_TRUE(tap("CameraBtn"));  // ignored: the change is still running
  h().runFor(1.05);
  EXPECT_FLOAT_EQ(rig.TPSDistance, cam.NewCamDistance);
  EXPECT_FLOAT_EQ(rig.TPSHeight, cam.NewCamHeight);
  ASSERT_TRUE(tap("CameraBtn"));
  h().runFor(2.05);
  EXPECT_FLOAT_EQ(rig.TPSDistance, cam.DefaultCamDistance);
  EXPECT_FLOAT_EQ(rig.TPSHeight, cam.DefaultCamHeight);
}

// Getting in puts the rig at the default setting but keeps the toggle's
// state: after a change to the far setting, the first tap in the next car
// goes to the default one (no visible change), the second to the far one.
TEST_F(CarBody, TheCameraToggleKeepsItsStateAcrossACarChange) {
  drive();
  ASSERT_TRUE(tap("CameraBtn"));
  h().runFor(2.05);
  ASSERT_TRUE(tap("GetOutBtn"));
  h().runFrames(2);
  getInto(worldCar(4));
  VehicleCamera& rig = *mode().vehicleCam;
  const Zorvat::RudezaGame::CamData& cam = mode().CarCams[4];
  ASSERT_FLOAT_EQ(rig.TPSDistance, cam.DefaultCamDistance);
  ASSERT_TRUE(tap("CameraBtn"));
  // Had the toggle been reset on getting in, this first tap would have gone to the far setting.
  h().runFor(2.05);
  EXPECT_FLOAT_EQ(rig.TPSDistance, cam.DefaultCamDistance);
  ASSERT_TRUE(tap("CameraBtn"));
  h().runFor(2.05);
  EXPECT_FLOAT_EQ(rig.TPSDistance, cam.NewCamDistance);
  EXPECT_FLOAT_EQ(rig.TPSHeight, cam.NewCamHeight);
}

}  // namespace
}  // namespace gameplay_tests
