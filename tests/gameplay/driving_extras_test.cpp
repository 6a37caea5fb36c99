/*
 * Runs the open-world scene headless and checks what a driver can do besides steering: jump,
 * collect and double money, put down a ramp, and order a car or cash from the phone. The driving
 * tests call drive() first, act through taps or direct calls to the mode handler, let simulated
 * time pass, and then read the car's body, the HUD objects and the stored "Bucks". A rewarded ad
 * does not finish by itself here: its reward callback waits in a list until the test runs it, so
 * the state between asking for a video and being paid can be checked.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "gameplay/money_collection.h"
#include "platform/analytics.h"
#include "platform/headless/analytics.h"
#include "platform/headless/log.h"
#include "platform/headless/ui.h"
#include "platform/prefs.h"
#include "tests/gameplay/car_body_fixture.h"

namespace gameplay_tests {
namespace {

class DrivingExtras : public CarBody {
 protected:
  int bucks() { return Prefs::getInt("Bucks"); }
  // Runs the newest waiting reward, as the end of a watched video would. The check comes first
  // because back() on an empty container is undefined; when it fails it leaves only this helper,
  // and the test itself goes on.
  void reward() {
    ASSERT_FALSE(ads()->rewards.empty());
    ads()->rewards.back()();
  }
  // The money animation and its coin's pop have played.
  void waitForMoney() {
    // The condition already holds when no animation has begun, so call this after the step that
    // starts one.
    ASSERT_TRUE(
        h().runUntil([] { return !findObject("MoneyAnim") && !findObject("MoneyPng"); }, 10));
  }
  bool rampPress() { return platform::headless::click(*lm().RampButton->getComponent<Button>()); }
};

TEST_F(DrivingExtras, TheJumpForceGrowsWithTheSpeedAndReversingJumpsLikeStandingStill) {
  drive();
  // Both limits belong to the lower step: 100 still gives 7000 and 100.5 gives 9000, 200 still
  // gives 9000 and 200.5 gives 13000. The last case shows that the signed speed is compared, since
  // -250 gives 7000 and not 13000.
  const struct {
    float kmh;
    float force;
  } cases[] = {{0, 7000}, {100, 7000}, {100.5f, 9000}, {200, 9000}, {200.5f, 13000}, {-250, 7000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kmh);
    // The jump before hid the button for five seconds; showing it by hand saves the wait.
    setActive(lm().JumpButton, true);
    car().speed = c.kmh;
    ASSERT_TRUE(tap("JumpButton"));
    EXPECT_EQ(mode().jumpForce, c.force);
    // The force acts as one impulse, so the speed gained is force over mass: 7000 / 1500 is about
    // 4.67 m/s.
    EXPECT_FLOAT_EQ(body().velocity.y, c.force / body().mass);
    body().velocity = {};
  }
}

TEST_F(DrivingExtras, AJumpIsAHopOfAboutASecondAndItsButtonComesBackFiveSecondsLater) {
  drive();
  EXPECT_FLOAT_EQ(body().mass, 1500);
  // The body has to be simulated to rise and fall; tests that read only the speed right after a
  // jump do not need this.
  body().isKinematic = false;
  ASSERT_TRUE(tap("JumpButton"));
  EXPECT_FALSE(shown(lm().JumpButton));
  // Leaving the ground at 4.67 m/s under ordinary gravity, the car peaks after about 0.48 s at
  // about 1.1 m and lands after about 0.95 s. The height is therefore read near the top, and the
  // landing is checked at 1.05 s.
  h().runFor(0.45);
  const float top = car().transform().position().y;
  EXPECT_GT(top, 0.8f);
  EXPECT_LT(top, 1.5f);
  EXPECT_FALSE(tryTap("JumpButton")) << "hidden in the air";
  h().runFor(0.6);
  EXPECT_TRUE(car().isGrounded());
  // This makes 4.85 s since the jump, just short of the five; the next 0.2 s pass the mark.
  h().runFor(3.8);
  EXPECT_FALSE(shown(lm().JumpButton));
  h().runFor(0.2);
  EXPECT_TRUE(shown(lm().JumpButton));
}

TEST_F(DrivingExtras, TheJumpActsOnlyOnTheGroundAndOnlyWithACar) {
  drive();
  car().transform().setPosition({0, 3, 0});
  mode().Jump();
  EXPECT_TRUE(shown(lm().JumpButton)) << "in the air nothing happens";
  EXPECT_EQ(body().velocity.y, 0);

  car().transform().setPosition({0, 0, 0});
  mode().Jump();
  EXPECT_FALSE(shown(lm().JumpButton));
  body().velocity = {};
  ASSERT_TRUE(tap("GetOutBtn"));
  // Longer than the five seconds, so a return still pending from the jump would have acted by now.
  // activeSelf() reads the button's own flag, so a hidden parent cannot make the check pass.
  h().runFor(5.5);
  EXPECT_FALSE(lm().JumpButton->activeSelf()) << "not brought back on foot";
  platform::headless::LogControl::clear();
  mode().Jump();
  EXPECT_TRUE(platform::headless::LogControl::contains(Log::Level::Warning, "jump"));
}

TEST_F(DrivingExtras, APickupPaysWhenItsAnimationEndsAndTwoXPaysAgainAtOnceAndAtTheReward) {
  drive();
  Object& pickup = box("Pickup", 0, {200, 0, 200}, {6, 3, 2});
  pickup.getComponent<BoxCollider>()->isTrigger = true;
  pickup.addComponent<Zorvat::RudezaGame::MoneyCollection>();
  // This step runs before the car is moved onto the trigger, and the one after the move finds the
  // overlap.
  physicsStep();
  const int start = bucks();
  car().transform().setPosition({200, 0, 200});
  physicsStep();
  EXPECT_TRUE(shown(lm().MoneyAnim));
  EXPECT_TRUE(shown(mode().TwoXbtn));
  EXPECT_EQ(bucks(), start);
  waitForMoney();
  EXPECT_EQ(bucks(), start + 50);
  EXPECT_FALSE(findObject("Pickup")) << "taken once";

  ASSERT_TRUE(tap("TwoXbtn"));
  EXPECT_FALSE(shown(mode().TwoXbtn));
  EXPECT_EQ(adCount("rewarded"), 1);
  waitForMoney();
  // The tap pays 50 without waiting for the video and the reward pays 50 more, so the totals over
  // the start are 50, 100 and 150.
  EXPECT_EQ(bucks(), start + 100);
  reward();
  waitForMoney();
  EXPECT_EQ(bucks(), start + 150);
}

TEST_F(DrivingExtras, TheTwoXButtonEmptiesItsFillOverFiveSecondsAndHides) {
  drive();
  // Showing the button is enough to start its countdown. The fill is the share of time left, 0.5
  // after 2.5 of 5 s; it still shows at 4.95 s and is gone at 5.05 s, with the timer back at 5 for
  // the next showing.
  setActive(mode().TwoXbtn, true);
  h().runFor(2.5);
  EXPECT_NEAR(mode().TwoXFillbar->fillAmount(), 0.5f, 0.02f);
  h().runFor(2.45);
  EXPECT_TRUE(shown(mode().TwoXbtn));
  h().runFor(0.1);
  EXPECT_FALSE(shown(mode().TwoXbtn));
  EXPECT_EQ(mode().TwoXtimer, 5);
}

TEST_F(DrivingExtras, TwoRampUsesThenAnAdForFiveMoreAndNoPressWhileTheRampStands) {
  drive();
  const PlayerCar& carBody = playerCar();
  ASSERT_TRUE(rampPress());
  Object& ramp = *lm().InstantiatedRamp;
  EXPECT_TRUE(shown(lm().InstantiatedRamp));
  EXPECT_LT(distance(ramp.transform().position(), carBody.RampSpawnPos->transform().position()),
            0.01f);
  EXPECT_EQ(lm().RampCounterText->text(), "1");
  EXPECT_FALSE(shown(lm().RampButton));
  // Goes past the hidden button to the handler, which has to refuse by itself.
  mode().SpawnRamp();
  EXPECT_EQ(lm().RampCounterText->text(), "1") << "no press while it stands";

  // A ramp stands for ten seconds: it is there at 9.9 and gone at 10.1.
  h().runFor(9.9);
  EXPECT_TRUE(shown(lm().InstantiatedRamp));
  h().runFor(0.2);
  EXPECT_FALSE(shown(lm().InstantiatedRamp));
  ASSERT_TRUE(rampPress());
  EXPECT_EQ(lm().RampCounterText->text(), "0");
  EXPECT_TRUE(shown(lm().RampCounterAD));
  EXPECT_FALSE(shown(lm().RampRemaining));
  h().runFor(10.1);

  // With no uses left a press asks for the ad and places nothing. The reward only refills the
  // count to 5, and the ramp takes another press, which leaves 4.
  ASSERT_TRUE(rampPress());
  EXPECT_EQ(adCount("rewarded"), 1);
  EXPECT_FALSE(shown(lm().InstantiatedRamp));
  reward();
  EXPECT_EQ(lm().RampCounterText->text(), "5");
  EXPECT_TRUE(shown(lm().RampRemaining));
  ASSERT_TRUE(rampPress());
  EXPECT_EQ(lm().RampCounterText->text(), "4");
}

// Its once-flag holds a second ad back only until the reward: the five uses
// spent, the next press asks for an ad again.
TEST_F(DrivingExtras, TheRampsAdComesAgainOnceTheUsesItPaidForAreSpent) {
  drive();
  // Skips the free uses, so the first press already asks for an ad.
  lm().RampAdCounter = 0;
  ASSERT_TRUE(rampPress());
  ASSERT_TRUE(rampPress());
  EXPECT_EQ(adCount("rewarded"), 1) << "a second press while the ad plays asks nothing";
  reward();
  for (int use = 5; use > 0; --use) {
    ASSERT_TRUE(rampPress()) << use;
    // Outlasts the ramp's ten seconds, since no new one can be placed while it stands.
    h().runFor(10.1);
  }
  EXPECT_EQ(lm().RampCounterText->text(), "0");
  ASSERT_TRUE(rampPress());
  EXPECT_EQ(adCount("rewarded"), 2);
}

TEST_F(DrivingExtras, ACarDrivesUpTheRampAtOrdinarySpeedsAndLeavesItsFarEnd) {
  for (float kmh : {30.0f, 65.0f}) {
    SCOPED_TRACE(kmh);
    drive();
    car().transform().setPositionAndRotation({200, 0, 200}, Quat::identity());
    body().isKinematic = false;
    body().velocity = {0, 0, kmh / 3.6f};
    h().runFrames(1);
    ASSERT_TRUE(rampPress());
    // The car faces along z, so its z position tells how far it has come. Height is recorded as
    // well, because z alone would not show that it went up the slope.
    const float farEnd = lm().InstantiatedRamp->transform().position().z + 3;
    float top = 0;
    ASSERT_TRUE(h().runUntil(
        [&] {
          top = std::max(top, car().transform().position().y);
          return car().transform().position().z > farEnd;
        },
        3));
    EXPECT_GT(top, 0.5f) << "up the slope, not stopped at its low end";
  }
}

// On the slope the wheels still grip: a car met at a crawl drives up it.
TEST_F(DrivingExtras, ACarCrawlingOntoTheRampDrivesUpItOnTheThrottle) {
  drive();
  car().transform().setPositionAndRotation({200, 0, 200}, Quat::identity());
  body().isKinematic = false;
  // About 2.2 m/s, which by itself would lift the car only some 0.25 m, so the climb has to come
  // from the throttle.
  body().velocity = {0, 0, 8 / 3.6f};
  h().runFrames(1);
  ASSERT_TRUE(rampPress());
  ASSERT_TRUE(platform::headless::pointerDown(named("Throttle")));
  const float farEnd = lm().InstantiatedRamp->transform().position().z + 3;
  bool grippedOnTheSlope = false;
  ASSERT_TRUE(h().runUntil(
      [&] {
        // Being grounded above 0.3 m means that the wheels stand on the slope and not on the
        // floor. One such moment is enough, so the flag is never taken back.
        if (car().transform().position().y > 0.3f && car().isGrounded()) grippedOnTheSlope = true;
        return car().transform().position().z > farEnd;
      },
      5));
  EXPECT_TRUE(grippedOnTheSlope);
  platform::headless::pointerUp(named("Throttle"));
}

TEST_F(DrivingExtras, ARampThatStoodThroughAMissionWorksAgainAfterItsResult) {
  drive();
  ASSERT_TRUE(rampPress());
  offerMission(MissionSystem::MissionType::SpeedCheck, true);
  mode().SpawnRamp();
  EXPECT_EQ(lm().RampCounterText->text(), "1") << "no press in a mission";
  h().runFor(10.1);
  EXPECT_FALSE(shown(lm().InstantiatedRamp));
  EXPECT_FALSE(shown(lm().RampButton)) << "blocked while the mission runs";

  // The ramp's time ran out during the mission without bringing the button back, so closing the
  // result has to do it, or the remaining use could not be reached.
  missions().CloseResultPanel();
  EXPECT_TRUE(shown(lm().RampButton));
  ASSERT_TRUE(rampPress());
  EXPECT_EQ(lm().RampCounterText->text(), "0");
  EXPECT_TRUE(shown(lm().InstantiatedRamp));
}

class Phone : public OpenWorld {
 protected:
  // Orders a car by the taps a player makes and leaves time for the order to be handled. With ads
  // present no car stands yet afterwards: the caller still has to run the reward.
  void deliver(int id) {
    ASSERT_TRUE(tap("MobileButton"));
    ASSERT_TRUE(tap("CarsMobile"));
    ASSERT_TRUE(tap("CarSelect" + std::to_string(id)));
    h().runFor(0.25);
  }
  Vec3 spawnAt() { return mode().CarSpawnPos->transform().position(); }
};

TEST_F(Phone, AnObstacleWithinTenMetresShowsTheNoticeAndAsksForNoAd) {
  open();
  const Transform& ray = mode().RaycastPoint->transform();
  Object& wall = Object::create("Wall");
  // The centre lies nine metres along the ray, so the near side is closer still and well within
  // the ten.
  wall.transform().setPosition(ray.position() + ray.forward() * 9);
  wall.addComponent<BoxCollider>().size = {2, 3, 1};
  h().runFrames(1);
  deliver(2);
  EXPECT_TRUE(shown(mode().SpawnText));
  EXPECT_EQ(adCount("rewarded"), 0);
  EXPECT_FALSE(mode().SpawnCar);
  EXPECT_TRUE(lm().corvinUi->getComponent<Canvas>()->enabled());
}

TEST_F(Phone, ADeliveryStandsAtItsPlaceAfterTheRewardReplacesThePreviousAndEntersWithoutAnAd) {
  open();
  deliver(2);
  EXPECT_FALSE(shown(mode().SpawnText));
  EXPECT_FALSE(shown(mode().MobilePannel));
  ASSERT_EQ(adCount("rewarded"), 1);
  EXPECT_FALSE(mode().SpawnCar) << "nothing before the reward";
  ads()->rewards.back()();
  ASSERT_TRUE(mode().SpawnCar);
  Object& first = *mode().SpawnCar;
  // This reference turns empty when the car is destroyed, which shows the replacement below.
  const Ref<Object> previous(&first);
  EXPECT_EQ(first.parent(), nullptr);
  EXPECT_LT(distance(first.transform().position(), spawnAt()), 0.01f);
  EXPECT_TRUE(first.getComponent<DummyCar>()->MobileCar);
  EXPECT_EQ(platform::headless::AnalyticsControl::count("Kelvor_MobileCarSpawned"), 1);

  deliver(3);
  // The old car goes as soon as the next one is ordered, before that order's reward has run.
  EXPECT_FALSE(previous) << "the previous delivery is gone";
  ads()->rewards.back()();
  DummyCar& delivered = *mode().SpawnCar->getComponent<DummyCar>();
  EXPECT_EQ(delivered.id, 3);
  // Counts the whole list of ad calls, so an entry ad of another kind would show too.
  const size_t calls = ads()->calls.size();
  getInto(delivered);
  EXPECT_TRUE(mode().UserInCar);
  EXPECT_EQ(ads()->calls.size(), calls) << "no entry ad for a delivered car";
}

TEST_F(Phone, TheCashAdPaysAHundredCoinsOnItsReward) {
  open();
  ASSERT_TRUE(tap("MobileButton"));
  ASSERT_TRUE(tap("RewardOpenMobile"));
  const int start = Prefs::getInt("Bucks");
  ASSERT_TRUE(tap("ShowRewardMobile"));
  ASSERT_TRUE(tap("ShowRewardMobile"));
  EXPECT_EQ(adCount("rewarded"), 1) << "one ad at a time";
  ads()->rewards.back()();
  EXPECT_EQ(Prefs::getInt("Bucks"), start + 100);
  EXPECT_TRUE(shown(mode().RewardPannelMobile));
  EXPECT_FALSE(shown(mode().AdPopupMobile));
  EXPECT_EQ(platform::headless::AnalyticsControl::count("Kelvor_MobileCashReward"), 1);
  ASSERT_TRUE(tap("RewardPannelMobileOk"));
  ASSERT_TRUE(tap("MobilePanelClose"));
  EXPECT_FALSE(shown(mode().MobilePannel));
  EXPECT_EQ(platform::headless::AnalyticsControl::count("Kelvor_GameMobileClose"), 1);
}

// The cash screen hides the home screen and its close button: a player who
// does not want the video goes back to them.
TEST_F(Phone, TheCashScreenLeadsBackToTheHomeScreenAndItsClose) {
  open();
  ASSERT_TRUE(tap("MobileButton"));
  ASSERT_TRUE(tap("RewardOpenMobile"));
  ASSERT_FALSE(shown(mode().MainMenuMobile));
  ASSERT_TRUE(tap("AdPopupMobileBack"));
  EXPECT_FALSE(shown(mode().AdPopupMobile));
  EXPECT_TRUE(shown(mode().MainMenuMobile));
  ASSERT_TRUE(tap("MobilePanelClose"));
  EXPECT_FALSE(shown(mode().MobilePannel));
  EXPECT_TRUE(tap("ThrowBtn")) << "the walking controls take touches again";
  EXPECT_EQ(adCount("rewarded"), 0);
}

TEST_F(Phone, WithoutAnAdManagerTheCarComesAtOnceAndTheCashButtonDoesNothing) {
  open("GamePlay", {.ads = false});
  // With no video to wait for, the delivery needs no reward step. The cash button, which pays for
  // watching, pays nothing.
  deliver(1);
  ASSERT_TRUE(mode().SpawnCar);
  ASSERT_TRUE(tap("MobileButton"));
  ASSERT_TRUE(tap("RewardOpenMobile"));
  const int start = Prefs::getInt("Bucks");
  ASSERT_TRUE(tap("ShowRewardMobile"));
  EXPECT_EQ(Prefs::getInt("Bucks"), start);
  platform::headless::LogControl::clear();
  mode().CarSelect(99);
  EXPECT_TRUE(platform::headless::LogControl::contains(Log::Level::Warning, "no car 99"));
}

}  // namespace
}  // namespace gameplay_tests
