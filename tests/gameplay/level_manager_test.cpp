/*
 * Checks what the level manager sets up when a scene starts (traffic, view distance, parked cars)
 * and what it watches while the player drives (fuel, NOS, the speed gauge). Fixture tests choose
 * device memory, garage car or ads in a Boot before open(), because the scene is built from them,
 * and then steer the running game through the level manager's fields and simulated touches. Exact
 * frame counts matter, since fuel burns per frame and some reactions come one frame after their
 * cause. The SpawnDummyVehicles tests build a bare scene of markers and templates instead, and
 * call the method themselves.
 */
#include "gameplay/level_manager.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "gameplay/touch_input_button.h"
#include "platform/analytics.h"
#include "platform/headless/log.h"
#include "platform/headless/ui.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "services/ingame_inapps.h"
#include "tests/gameplay/open_world_fixture.h"

namespace gameplay_tests {
namespace {

// Device tiers ------------------------------------------------------------------

struct TierCase {
  // Device memory in megabytes, reported to the game before the scene loads.
  int memoryMb;
  int vehicles;
  float radius;
  float farClip;
};

class MemoryTier : public OpenWorld, public ::testing::WithParamInterface<TierCase> {};

TEST_P(MemoryTier, SetsTrafficAndViewDistanceAtItsInclusiveBoundary) {
  const TierCase& c = GetParam();
  Boot boot;
  boot.memoryMb = c.memoryMb;
  open("GamePlay", boot);
  EXPECT_EQ(lm().Spawner->maximumActiveVehicles, c.vehicles);
  EXPECT_EQ(lm().Spawner->radius, c.radius);
  EXPECT_EQ(lm().DriveCamera->farClipPlane, c.farClip);
  EXPECT_EQ(lm().WalkCamera->farClipPlane, c.farClip);
}

// The values sit on both sides of each limit: 2200 still belongs to the lowest tier and 2201
// starts the next. The radius differs only in the top tier, which goes from 250 to 300.
INSTANTIATE_TEST_SUITE_P(Boundaries, MemoryTier,
                         ::testing::Values(TierCase{1024, 3, 250, 130}, TierCase{2200, 3, 250, 130},
                                           TierCase{2201, 6, 250, 150}, TierCase{3800, 6, 250, 150},
                                           TierCase{3801, 9, 250, 250}, TierCase{4200, 9, 250, 250},
                                           TierCase{4201, 15, 300, 350},
                                           TierCase{12288, 15, 300, 350}));

TEST_F(OpenWorld, CareerModeKeepsTheWalkingCameraAndParksNoGarageCar) {
  Boot boot;
  // 2000 falls in the lowest tier, so the driving camera gets that tier's 130 while the walking
  // camera must stay untouched.
  boot.memoryMb = 2000;
  open("CareerMode", boot);
  EXPECT_EQ(lm().DriveCamera->farClipPlane, 130);
  EXPECT_EQ(lm().WalkCamera->farClipPlane, 1000);  // the camera's own
  EXPECT_EQ(parkedAt(0), nullptr);
}

// Parked cars at the start ----------------------------------------------------------

TEST_F(OpenWorld, TheGarageCarWaitsAtTheFirstMarker) {
  Boot boot;
  boot.carToSpawn = 6;
  open("GamePlay", boot);
  DummyCar* car = parkedAt(0);
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(car->id, 6);
  // parkedAt already matched the position to within 0.01, so only the id and the facing are left
  // to check.
  EXPECT_LT(angle(car->transform().rotation(), lm().dummyCarMarker[0]->transform().rotation()),
            0.01f);
}

TEST_F(OpenWorld, AGarageCarWithoutTemplateIsLoggedAndNotPlaced) {
  Boot boot;
  boot.carToSpawn = 42;
  open("GamePlay", boot);
  EXPECT_EQ(parkedAt(0), nullptr);
  // The message has to name the id that could not be found.
  EXPECT_TRUE(platform::headless::LogControl::contains(Log::Level::Error, "42"));
}

class RandomParking : public OpenWorld, public ::testing::WithParamInterface<std::uint64_t> {};

TEST_P(RandomParking, TwoOtherCarsStandAtMarkersOneAndTwo) {
  // Must be set before open(), which hands the seed to the new harness.
  seed_ = GetParam();
  Boot boot;
  boot.carToSpawn = 3;
  open("GamePlay", boot);
  DummyCar* first = parkedAt(1);
  DummyCar* second = parkedAt(2);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // CarNumber1 keeps the id drawn for the first marker, which the second draw has to avoid.
  EXPECT_EQ(first->id, lm().CarNumber1);
  EXPECT_NE(first->id, 3);
  EXPECT_NE(second->id, 3);
  EXPECT_NE(second->id, first->id);
  // Ids run from 0 to 9, one for each of ten templates.
  EXPECT_GE(std::min(first->id, second->id), 0);
  EXPECT_LE(std::max(first->id, second->id), 9);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomParking, ::testing::Values(1, 2, 3, 4, 5, 6, 7, 8));

TEST(SpawnDummyVehicles, FewerThanTenTemplatesLogsAnErrorInsteadOfDrawingForever) {
  SceneRegistry scenes;
  scenes.add("GamePlay", 3, [] {
    auto& lm = Object::create("LevelManager").addComponent<LevelManager>();
    for (int i = 0; i < 3; ++i) {
      lm.dummyCarMarker.emplace_back(&Object::create("Marker" + std::to_string(i)));
      // The lambda copies i because it runs later, when the loop variable is gone.
      lm.dummyCars.push_back(
          Template{[i]() -> Object& { return Object::create("Parked" + std::to_string(i)); }});
    }
  });
  testing_support::Harness h(&scenes);
  h.app().loadSceneNow("GamePlay");
  // With 3 templates for ten possible ids the method has to give up before placing a car at marker
  // 1 or 2.
  LevelManager::instance->SpawnDummyVehicles();
  EXPECT_TRUE(platform::headless::LogControl::contains(Log::Level::Error, "SpawnDummyVehicles"));
  EXPECT_EQ(findObject("Parked1"), nullptr);
  EXPECT_EQ(findObject("Parked2"), nullptr);
}

// Over many draws the second car's own draw comes up on the first car's id
// now and then; it is drawn again, as it is for the garage car.
TEST(SpawnDummyVehicles, TheSecondCarIsNeverTheFirstNorTheGarageCarOverManyDraws) {
  SceneRegistry scenes;
  scenes.add("GamePlay", 3, [] {
    auto& lm = Object::create("LevelManager").addComponent<LevelManager>();
    for (int i = 0; i < 10; ++i) {
      if (i < 3) {
        Object& marker = Object::create("Marker" + std::to_string(i));
        // Marker 1 stands at x = 10 and marker 2 at x = 20, far enough apart for standingAt to
        // tell the cars by place alone.
        marker.transform().setPosition(Vec3{10.0f * static_cast<float>(i), 0, 0});
        lm.dummyCarMarker.emplace_back(&marker);
      }
      lm.dummyCars.push_back(
          Template{[i]() -> Object& { return Object::create("Parked" + std::to_string(i)); }});
    }
  });
  testing_support::Harness h(&scenes);
  h.app().loadSceneNow("GamePlay");
  // Finds a parked car by place. The name prefix leaves out the marker standing on the same spot,
  // and the destroying() test leaves out a car that is on its way out but still listed.
  auto standingAt = [&h](float x) -> Object* {
    for (const auto& o : h.app().objects())
      if (!o->destroying() && o->name().rfind("Parked", 0) == 0 &&
          distance(o->transform().position(), Vec3{x, 0, 0}) < 0.01f)
        return o.get();
    return nullptr;
  };
  for (std::uint64_t seed = 0; seed < 200; ++seed) {
    // Seeding in each round lets a failing round be repeated from its seed alone.
    Random::setSeed(seed);
    LevelManager::instance->SpawnDummyVehicles();
    Object* first = standingAt(10);
    Object* second = standingAt(20);
    ASSERT_TRUE(first && second) << "seed " << seed;
    EXPECT_NE(first->name(), second->name()) << "seed " << seed;
    EXPECT_NE(second->name(), "Parked0") << "seed " << seed;  // no game manager: car 0
    destroy(*first);
    destroy(*second);
    // Gives the destroyed cars a frame to go before the next round puts new ones in the same
    // places.
    h.runFrames(1);
  }
}

// Fuel ---------------------------------------------------------------------------

struct DrainCase {
  const char* name;
  float speed;
  bool popup;
  bool mission;
  // Zero means stopped, and values between 0 and 1 mean slow motion.
  float timeScale;
  bool burns;
};

class FuelDrain : public OpenWorld, public ::testing::WithParamInterface<DrainCase> {};

TEST_P(FuelDrain, BurnsOnlyAboveFiveMetresPerSecondWithNothingElseGoingOn) {
  const DrainCase& c = GetParam();
  open();
  getInto(garageCar());
  holdSpeed(c.speed);
  lm().PopupOn = c.popup;
  if (c.mission) offerMission(MissionSystem::MissionType::SpeedCheck, true);
  // Changed last, so that the walk to the car and the entry run at normal speed.
  Time::setTimeScale(c.timeScale);
  h().runFrames(100);
  if (c.burns) {
    // 100 frames at 0.0002 each burn 0.02, leaving 0.98.
    EXPECT_NEAR(fuel(), 1 - 100 * 0.0002f, 1e-4f);
    // The parked car must follow the bar during the drive, because the next entry reads its fuel
    // from there.
    EXPECT_FLOAT_EQ(lm().drivenDummyCar->FeulAmount, fuel());
  } else {
    EXPECT_FLOAT_EQ(fuel(), 1);
  }
}

// Exactly 5 does not burn, so the limit is exclusive. Slow motion at 0.05 costs the same 0.02 in
// 100 frames as normal speed, because the drain is per frame and not scaled by time; only a scale
// of 0 stops it.
INSTANTIATE_TEST_SUITE_P(Cases, FuelDrain,
                         ::testing::Values(DrainCase{"Above", 5.1f, false, false, 1, true},
                                           DrainCase{"AtFive", 5, false, false, 1, false},
                                           DrainCase{"Standing", 0, false, false, 1, false},
                                           DrainCase{"SlowMotionBurnsPerFrame", 6, false, false,
                                                     0.05f, true},
                                           DrainCase{"Stopped", 6, false, false, 0, false},
                                           DrainCase{"PopupOpen", 6, true, false, 1, false},
                                           DrainCase{"MissionRunning", 6, false, true, 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OpenWorld, AFullTankLastsFiveThousandFramesAndThenStopsTheGameOnce) {
  open();
  IngameInapps::Instance->showOfferSwitch = false;  // no timed offer over the 100 s drive
  getInto(garageCar());
  holdSpeed(10);
  // A full tank lasts 1 / 0.0002 = 5000 frames. After 4990 about 0.002 is left, and the 20 frames
  // below run past empty, with room for rounding on both sides.
  h().runFrames(4990);
  EXPECT_GT(fuel(), 0);
  EXPECT_FALSE(lm().PopupOn);
  EXPECT_TRUE(lm().lowFuelAnim->enabled());  // below 0.1 for a while now
  h().runFrames(20);
  EXPECT_EQ(fuel(), 0);
  EXPECT_EQ(lm().drivenDummyCar->FeulAmount, 0);
  EXPECT_TRUE(lm().PopupOn);
  EXPECT_TRUE(shown(lm().AdPannel));
  EXPECT_TRUE(shown(lm().AdPopupFuel));
  // The popup stops time, so the second half of the test has to start it again by hand.
  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_EQ(lm().FuelFillPng->fillAmount(), 0);
  EXPECT_FALSE(lm().CarEngine->engineRunning);
  EXPECT_EQ(body().drag, 2);

  // Closed without a refill of the tank, a last drop burnt does not open it again.
  lm().PopupOn = false;
  lm().AdPannel->setActive(false);
  lm().AdPopupFuel->setActive(false);
  // Fuel burns only with no popup open and time running, so both are restored before the last drop
  // can go.
  Time::setTimeScale(1);
  // 0.001 is five frames of fuel, so the ten frames below empty the tank a second time.
  lm().FuelBar->setFillAmount(0.001f);
  h().runFrames(10);
  EXPECT_EQ(fuel(), 0);
  EXPECT_FALSE(lm().PopupOn);
  EXPECT_FALSE(shown(lm().AdPannel));
}

TEST_F(OpenWorld, TheLowFuelBlinkingStartsOnceWhenTheFillFirstDropsBelowATenth) {
  open();
  getInto(garageCar());
  // One frame takes this to 0.1001, still above a tenth, and the second to 0.0999, where the
  // blinking starts.
  lm().FuelBar->setFillAmount(0.1003f);
  holdSpeed(10);
  h().runFrames(1);
  EXPECT_FALSE(lm().onetimeFuelAnimPlay);
  h().runFrames(1);
  EXPECT_TRUE(lm().onetimeFuelAnimPlay);
  EXPECT_TRUE(lm().lowFuelAnim->enabled());
  // Switched off by hand: if the start were repeated in each frame below a tenth, the next five
  // frames would switch it on again.
  lm().lowFuelAnim->setEnabled(false);
  h().runFrames(5);
  EXPECT_FALSE(lm().lowFuelAnim->enabled());
}

// NOS ----------------------------------------------------------------------------

class Nos : public OpenWorld {
 protected:
  void drive(Boot boot = {}) {
    open("GamePlay", boot);
    getInto(garageCar());
  }
  // Writes the gauge on screen, not the add-on's amount. A running frame copies the add-on's
  // amount over it, so the tests tap right after this call with no frame between.
  void fullGauge() { lm().NosFill->setFillAmount(1); }
  // 80 while a boost runs and 55 once it has ended.
  float fov() { return mode().vehicleCam->TPSMaximumFOV; }
  const std::string& counter() { return lm().CarNosCounterText->text(); }
};

TEST_F(Nos, AGaugeShortOfFullIgnoresTheButton) {
  drive();
  lm().NosFill->setFillAmount(0.99f);
  // The button takes the tap, but the refusal leaves both charges, the input and the reset flag as
  // they were.
  EXPECT_TRUE(tap("NosButton"));
  EXPECT_EQ(lm().NosCounter, 2);
  EXPECT_EQ(TouchControls::nosInput, 0);
  EXPECT_FALSE(lm().onetimeNosReset);
}

TEST_F(Nos, AChargeBoostsUntilABrakeEndsIt) {
  drive();
  fullGauge();
  ASSERT_TRUE(tap("NosButton"));
  EXPECT_EQ(lm().NosCounter, 1);
  EXPECT_EQ(counter(), "1");
  EXPECT_EQ(TouchControls::nosInput, 1);
  EXPECT_EQ(fov(), 80);
  EXPECT_TRUE(shown(lm().nosParticles));
  EXPECT_EQ(lm().nosParticles.get(), lm().nosParticlesCar.get());
  EXPECT_FALSE(shown(lm().RampButton));
  // Records that the boost hid the ramp button, so that the end of the boost knows to bring it
  // back.
  EXPECT_TRUE(lm().AllowRampButton);

  // Pressing the brake is enough to end the boost; releasing it below must not start it again.
  ASSERT_TRUE(platform::headless::pointerDown(named("Brake")));
  EXPECT_EQ(TouchControls::nosInput, 0);
  EXPECT_EQ(fov(), 55);
  EXPECT_FALSE(shown(lm().nosParticles));
  EXPECT_TRUE(shown(lm().RampButton));
  EXPECT_FALSE(lm().AllowRampButton);
  platform::headless::pointerUp(named("Brake"));
  EXPECT_EQ(TouchControls::nosInput, 0);
}

TEST_F(Nos, DuringAMissionTheEndOfABoostLeavesTheRampButtonHidden) {
  drive();
  fullGauge();
  tap("NosButton");
  offerMission(MissionSystem::MissionType::SpeedCheck, true);
  // The handbrake ends a boost just as the brake does.
  platform::headless::pointerDown(named("EBrake"));
  EXPECT_EQ(TouchControls::nosInput, 0);
  EXPECT_FALSE(shown(lm().RampButton));
  // The flag stays set because the button has not been brought back yet.
  EXPECT_TRUE(lm().AllowRampButton);
}

TEST_F(Nos, TheBoostBurnsTheGaugeAndEndsBelowEightHundredths) {
  drive();
  // The frame lets the add-on fill the gauge, so this test does not need fullGauge().
  h().runFrames(1);
  EXPECT_EQ(lm().NosFill->fillAmount(), 1);  // fed by the add-on every frame
  ASSERT_TRUE(tap("NosButton"));
  ASSERT_TRUE(platform::headless::pointerDown(named("Throttle")));
  // Stops at the first frame end with the amount below 0.08. The level manager has not reacted by
  // then, which is why the boost still counts as running in the checks below.
  ASSERT_TRUE(h().runUntil([&] { return car().nos()->amount < 0.08f; }, 10));
  EXPECT_FLOAT_EQ(lm().NosFill->fillAmount(), car().nos()->amount);
  EXPECT_TRUE(lm().onetimeNosReset);  // the watch sees it in the next frame
  EXPECT_EQ(TouchControls::nosInput, 1);
  h().runFrames(1);
  // Armed while a boost runs and cleared when it ends.
  EXPECT_FALSE(lm().onetimeNosReset);
  EXPECT_EQ(TouchControls::nosInput, 0);
  EXPECT_EQ(fov(), 55);
}

TEST_F(Nos, TwoChargesThenARewardedAdRefillsThem) {
  drive();
  for (int i = 0; i < 2; ++i) {
    fullGauge();
    tap("NosButton");
    // Ends the boost, so the next round starts from rest with one charge fewer.
    platform::headless::pointerDown(named("Brake"));
    platform::headless::pointerUp(named("Brake"));
  }
  EXPECT_EQ(lm().NosCounter, 0);
  EXPECT_TRUE(shown(lm().CarNosAdText));
  EXPECT_FALSE(shown("CarNosCounterText"));

  fullGauge();
  // With no charge left the tap asks for a rewarded ad and starts no boost.
  tap("NosButton");
  EXPECT_EQ(adCount("rewarded"), 1);
  EXPECT_EQ(lm().NosCounter, 0);
  EXPECT_EQ(TouchControls::nosInput, 0);

  const int interstitialsBefore = adCount("interstitial");
  // Runs the stored reward callback, as a rewarded ad watched to its end would.
  ads()->rewards.back()();
  EXPECT_EQ(lm().NosCounter, 2);
  EXPECT_EQ(counter(), "2");
  EXPECT_TRUE(shown("CarNosCounterText"));
  EXPECT_FALSE(shown(lm().CarNosAdText));
  // Collecting the reward brings one interstitial of its own.
  EXPECT_EQ(adCount("interstitial"), interstitialsBefore + 1);
}

TEST_F(Nos, WithoutAnAdManagerTheRefillComesAtOnce) {
  Boot boot;
  boot.ads = false;
  drive(boot);
  lm().NosCounter = 0;
  fullGauge();
  tap("NosButton");
  // No ad can be shown, so the tap itself refills both charges.
  EXPECT_EQ(lm().NosCounter, 2);
  EXPECT_EQ(counter(), "2");
}

TEST_F(Nos, ARewardThatArrivesAfterTheSceneWentDoesNothing) {
  drive();
  lm().NosCounter = 0;
  fullGauge();
  tap("NosButton");
  // The recording ad manager outlives the load and still holds the callback, while the level
  // manager goes with its scene.
  h().app().loadSceneNow("Elsewhere");
  ads()->rewards.back()();  // must not reach the gone level manager
  EXPECT_FALSE(LevelManager::instance);
}

// Speed gauge and coins ------------------------------------------------------------

TEST_F(OpenWorld, TheSpeedGaugeShowsTheShareOfTopSpeedForwardAndBackward) {
  open();
  getInto(garageCar());
  platform::headless::pointerDown(named("Throttle"));
  h().runFor(3);
  EXPECT_GT(car().speed, 20);
  EXPECT_NEAR(lm().SpeedFill->fillAmount(), car().speed / car().maximumSpeed, 0.02f);
  platform::headless::pointerUp(named("Throttle"));
  platform::headless::pointerDown(named("Brake"));
  // Holding the brake past standstill drives the car backwards, which the speed shows as a
  // negative number.
  ASSERT_TRUE(h().runUntil([&] { return car().speed < -5; }, 20));
  h().runFrames(1);
  // The sign is turned round, because the gauge shows how fast the car goes and not which way.
  EXPECT_NEAR(lm().SpeedFill->fillAmount(), -car().speed / car().maximumSpeed, 0.02f);
}

TEST_F(OpenWorld, TheMoneyAnimationPaysFiftyCoins) {
  // Prepared before open(), which passes the store to the harness; the 10 coins saved here become
  // 60 with the 50 paid.
  store_ = PrefsStore::memory();
  store_->setInt("FisrtLaunch", 100);
  store_->setInt("Bucks", 10);
  open();
  lm().AddCoins();
  EXPECT_EQ(h().prefs().getInt("Bucks"), 60);
}

TEST_F(OpenWorld, DisableInputsReleasesEveryHeldDrivingButton) {
  open();
  getInto(garageCar());
  platform::headless::pointerDown(named("Throttle"));
  platform::headless::pointerDown(named("Left"));
  h().runFrames(30);
  lm().DisableInputs();
  for (const auto& b : lm().DriveBtns) EXPECT_FALSE(b->isPressing);
  // The pointers are not lifted in this test, so the release comes from DisableInputs alone. The
  // button's input value is read only after these frames, which give it time to return to 0.
  h().runFrames(30);
  EXPECT_EQ(named("Throttle").getComponent<TouchInputButton>()->input, 0);
}

// Vehicle hooks --------------------------------------------------------------------

TEST_F(OpenWorld, TheEngineOfASpawnedCarRegistersInTheFrameAfterItsSpawn) {
  open();
  walkTo(garageCar());
  // Tapped by hand because getInto would also run the next frame and hide the moment before the
  // engine registers.
  tap("GetinBtn");
  EXPECT_FALSE(lm().CarEngine);
  h().runFrames(1);
  EXPECT_EQ(lm().CarEngine.get(), car().engine());
}

TEST_F(OpenWorld, OutsideTheGameplayScenesAnEngineRegistersNowhere) {
  open();
  h().app().loadSceneNow("Elsewhere");
  // A level manager kept over from elsewhere would be the only one to catch it.
  Object& keeper = Object::create("Keeper");
  keepAcrossLoads(keeper);
  // Gives the engine a live level manager to register with, so an empty CarEngine cannot be put
  // down to there being none.
  auto& kept = keeper.addComponent<LevelManager>();
  Object& c = buildArcadeCar("ShowroomCar");
  // The frame in which the engine would register in a gameplay scene.
  h().runFrames(1);
  EXPECT_EQ(LevelManager::instance.get(), &kept);
  EXPECT_FALSE(kept.CarEngine);
  // The car does have an engine, so the empty reference above comes from the scene and not from a
  // missing part.
  EXPECT_NE(c.getComponent<VehicleEngine>(), nullptr);
}

}  // namespace
}  // namespace gameplay_tests
