/*
 * Works the garage screen through button taps and checks stored keys, shown objects, ad requests
 * and scene changes. openGarage() boots "MainMenu" and taps into the garage, so CurrentActive and
 * owned cars are written to prefs beforehand where a test needs them. A rewarded ad comes in two
 * halves: the tap asks for it, and payLastAd() or a kept callback delivers the reward, which lets
 * a test act in between. The ShowroomCamera fixture builds on the same steps and measures how far
 * the camera has orbited between two calls.
 */
#include "frontend/car_selection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "frontend/camera_rotate.h"
#include "platform/analytics.h"
#include "platform/device.h"
#include "platform/headless/analytics.h"
#include "platform/headless/device.h"
#include "platform/headless/log.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/render.h"
#include "platform/tween.h"
#include "shell/world.h"
#include "tests/frontend/menu_fixture.h"

namespace frontend_tests {
namespace {

// Prices and ads of the scene's cars that the tests use.
constexpr int kCar1Price = 1000;
// The third paid ad unlocks the car; the first two are only counted.
constexpr int kCar1Ads = 3;
constexpr int kCar5Ads = 5;

class GarageTest : public MenuScenes {
 protected:
  // The hook is passed on to boot(), and tests use it to change the garage's arrays and materials
  // before the screen reads them.
  void openGarage(std::function<void()> beforeStart = {}) {
    boot("MainMenu", std::move(beforeStart));
    tap("GarageButton");
  }
  void browse(int steps) {
    for (int i = 0; i < steps; ++i) tap("RightBtn");
  }
  static bool carShown(int id) {
    Object* car = findObject("ShowroomCar" + std::to_string(id));
    // A car that was just replaced can still be found by name while its destruction is pending, so
    // one that is on its way out does not count as shown.
    return car && !car->destroying();
  }
};

TEST_F(GarageTest, FreshInstallShowsCarZeroOwnedWithOnlyTheDriveButton) {
  openGarage();
  EXPECT_TRUE(carShown(0));
  EXPECT_TRUE(shown("driveBtn"));
  EXPECT_FALSE(shown("buyWithCoinBtn"));
  EXPECT_FALSE(shown("testDriveBtn"));
  EXPECT_FALSE(shown("LeftBtn"));
  EXPECT_TRUE(shown("RightBtn"));
  EXPECT_EQ(textOf("carNameText"), garage().CarNames[0]);
}

TEST_F(GarageTest, TheCarBrowsedToShowsOnTheNextVisitOwnedOrNot) {
  openGarage();
  browse(3);
  // Browsing alone stores the car, without buying or driving it, and that is what the second visit
  // picks up.
  EXPECT_EQ(prefs().getInt("CurrentActive"), 3);
  openGarage();
  EXPECT_TRUE(carShown(3));
  EXPECT_FALSE(carShown(0));
  EXPECT_TRUE(shown("buyWithCoinBtn"));
  EXPECT_TRUE(shown("testDriveBtn"));
  EXPECT_FALSE(shown("driveBtn"));
  EXPECT_EQ(textOf("priceText"), "$" + std::to_string(garage().CarPrice[3]));
  EXPECT_TRUE(shown("LeftBtn"));

  // From car 3, kCarCount - 4 steps lead to the last index: with 10 cars, 6 steps reach car 9.
  browse(world::kCarCount - 4);
  EXPECT_EQ(garage().currentActive, world::kCarCount - 1);
  EXPECT_FALSE(shown("RightBtn"));
}

TEST_F(GarageTest, AStoredCarOutsideTheGarageShowsCarZeroAndIsLeftForTheNextBrowse) {
  prefs().setInt("CurrentActive", 42);
  openGarage();
  EXPECT_TRUE(carShown(0));
  EXPECT_TRUE(
      platform::headless::LogControl::contains(Log::Level::Warning, "stored CurrentActive 42"));
  // The bad value is reported but not overwritten; the key changes at the next browse.
  EXPECT_EQ(prefs().getInt("CurrentActive"), 42);
}

TEST_F(GarageTest, BuyingWithCoinsNeedsTheWholePrice) {
  struct Case {
    const char* name;
    int balance;
    bool bought;
  };
  for (const Case& c : {Case{"exactly the price", kCar1Price, true},
                        Case{"one coin short", kCar1Price - 1, false}}) {
    // The first case buys the car, so the key has to go before the second case can find it
    // unowned.
    prefs().deleteKey("Car1");
    prefs().setInt("CurrentActive", 1);
    openGarage();
    prefs().setInt("Bucks", c.balance);
    // The coins and the car are written together: a kill never keeps one alone.
    bool together = true;
    // Runs on every change notice. If one key were written and announced before the other, the
    // first notice would see Car1 at 1 with coins left, or no coins and no car, and together would
    // turn false for good.
    const platform::Connection heard = prefs().onChange.connect([&](const std::string&) {
      together = together && prefs().getInt("Car1") == 1 && prefs().getInt("Bucks") == 0;
    });
    tap("buyWithCoinBtn");
    // The handler refers to a local of this loop pass, so it must be disconnected before that
    // local goes out of scope.
    prefs().onChange.disconnect(heard);
    EXPECT_TRUE(together) << c.name;
    EXPECT_EQ(coins(), c.bought ? 0 : c.balance) << c.name;
    EXPECT_EQ(prefs().getInt("Car1"), c.bought ? 1 : 0) << c.name;
    EXPECT_EQ(shown("driveBtn"), c.bought) << c.name;
    EXPECT_EQ(shown("NotEnoughCoins"), !c.bought) << c.name;
    // The refused purchase brings up one medium rectangle along with the note; a successful one
    // asks for none.
    EXPECT_EQ(ads()->count("mrec"), c.bought ? 0 : 1) << c.name;
  }
}

// The note came up with the medium rectangle; its close brings the top
// banners back, on the garage and on the mask stand alike. The free-coins
// popup, which opens without one, closes without a banner request.
TEST_F(GarageTest, ClosingTheNotEnoughCoinsNoteBringsTheTopBannersBack) {
  struct Case {
    const char* prefix;  // of the screen's popup objects
    const char* note;
    const char* buy;
  };
  for (const Case& c : {Case{"Garage", "NotEnoughCoins", "buyWithCoinBtn"},
                        Case{"Mask", "MaskNotEnoughCoins", "MaskbuyWithCoinBtn"}}) {
    SCOPED_TRACE(c.prefix);
    // Car 1 is not owned, so its page offers the coin purchase that the test taps.
    prefs().setInt("CurrentActive", 1);
    prefs().deleteKey("Mask1");
    openGarage();
    prefs().setInt("Bucks", 0);
    if (std::string(c.prefix) == "Mask") {
      tap("CameraFocus");
      // Gives the view time to move to the mask stand before its buttons are tapped.
      h().runFor(1.2);
      tap("MaskRightBtn");
    }
    tap(c.buy);
    ASSERT_TRUE(shown(c.note));
    const int mrecs = adCount("mrec"), banners = adCount("banner");
    // Holds on both passes because the counts start over with each openGarage(). Banners are
    // compared with a snapshot instead, as some may have been requested before the note.
    ASSERT_EQ(mrecs, 1);
    tap(std::string(c.prefix) + "AdPannelClose");
    EXPECT_FALSE(shown(c.note));
    EXPECT_EQ(adCount("banner"), banners + 1);

    tap(std::string(c.prefix) + "OpenAdpopup");
    tap(std::string(c.prefix) + "AdPannelClose");
    EXPECT_EQ(adCount("banner"), banners + 1);
    EXPECT_EQ(adCount("mrec"), mrecs);
  }
}

// The garage's and the mask stand's not-ready note and click have their buttons.
TEST_F(GarageTest, TheFreeCoinsPopupsShowTheNotReadyNoteAndTheirCloseClicks) {
  for (const char* prefix : {"Garage", "Mask"}) {
    SCOPED_TRACE(prefix);
    const std::string p = prefix;
    openGarage();
    if (p == "Mask") {
      tap("CameraFocus");
      h().runFor(1.2);
    }
    tap(p + "OpenAdpopup");
    tap(p + "Failed");
    EXPECT_TRUE(shown(p + "AdNotready"));
    EXPECT_FALSE(shown(p + "AdPopup"));
    // Earlier taps may have left the click sounding. Stopping it first means that the check below
    // can only be met by the close button.
    sounds().buttonClick->stop();
    tap(p + "AdPannelClose");
    EXPECT_FALSE(shown(p + "AdNotready"));
    EXPECT_TRUE(sounds().buttonClick->isPlaying());
  }
}

TEST_F(GarageTest, UnlockAdsCountUntilTheLastOneUnlocksTheCar) {
  prefs().setInt("CurrentActive", 1);
  openGarage();
  // The count is kept under the car's InappId and not under its index in the garage.
  const std::string watched = "RewardScene" + std::to_string(garage().currentActiveCar->InappId);
  for (int press = 1; press < kCar1Ads; ++press) {
    tap("buyWithAds");
    payLastAd();
    EXPECT_EQ(prefs().getInt(watched), press);
    EXPECT_EQ(textOf("RewardSeenText"), std::to_string(press));
  }
  tap("buyWithAds");
  payLastAd();
  // With three ads needed, the stored count goes 1, 2 and then stays at 2, since the third press
  // unlocks the car instead.
  EXPECT_EQ(prefs().getInt(watched), kCar1Ads - 1);  // the unlocking ad does not count
  EXPECT_EQ(prefs().getInt("Car1"), 1);
  EXPECT_TRUE(shown("driveBtn"));
  EXPECT_EQ(garage().RewardCounter, 0);
}

TEST_F(GarageTest, PressesOnOneCarCountTowardTheNextCarShown) {
  // Keeps the example meaningful: the three presses in total must suffice for car 1 and still fall
  // short for car 5.
  ASSERT_LT(kCar1Ads, kCar5Ads);
  openGarage();
  browse(5);
  tap("buyWithAds");
  tap("buyWithAds");  // counted at the press, paid or not
  // Four steps left from car 5 is car 1. Its single press is the third in all, which meets its
  // need of three, and the paid ad unlocks it.
  for (int i = 0; i < 4; ++i) tap("LeftBtn");
  tap("buyWithAds");
  payLastAd();
  EXPECT_EQ(prefs().getInt("Car1"), 1);
  EXPECT_EQ(prefs().getInt("Car5"), 0);
}

TEST_F(GarageTest, AdsWatchedOnACarCountForThatCarAloneNotForAnotherOrAnOffer) {
  prefs().setInt("CurrentActive", 1);
  openGarage();
  for (int i = 0; i < 2; ++i) {
    tap("buyWithAds");
    payLastAd();
  }
  ASSERT_EQ(textOf("RewardSeenText"), "2");
  tap("RightBtn");
  EXPECT_EQ(textOf("RewardSeenText"), "0") << "car 2 shows car 1's ads";
  // Offers use the same "RewardScene" keys with ids from 0 to kOfferCount - 1, so a car's ads must
  // not land on any of them.
  for (int offer = 0; offer < world::kOfferCount; ++offer)
    EXPECT_EQ(prefs().getInt("RewardScene" + std::to_string(offer)), 0) << "offer " << offer;
  // Back on car 1 its own two ads are still counted.
  tap("LeftBtn");
  EXPECT_EQ(textOf("RewardSeenText"), "2");
  // The first offer car's page counts under its own offer's id.
  browse(world::kFirstLockedCar - 1);
  // Starting from car 1, the steps above end on kFirstLockedCar, whose id is that of the first
  // offer.
  EXPECT_EQ(garage().currentActiveCar->InappId, 0);
  EXPECT_EQ(textOf("RewardSeenText"), "0");
}

TEST_F(GarageTest, StatsShowTheirProductsAndTheTotalOfTheirWholeParts) {
  // Each text is the stat times ten, while the total adds only the whole parts. The first case
  // gives 7 + 5 + 3 + 9 = 24 and not 24.5; the second gives 3 + 7 + 0 + 10 = 20, where the brake's
  // 0.5 adds nothing.
  struct Case {
    CarProperties stats;  // speed, handling, brake, acceleration
    const char *speed, *power, *brake, *acceleration, *total;
  };
  const Case cases[] = {
      {{0.75f, 0.5f, 0.3f, 0.9f}, "7.5", "5", "3", "9", "24"},
      {{0.33f, 0.7f, 0.05f, 1.0f}, "3.3", "7", "0.5", "10", "20"},
  };
  for (const Case& c : cases) {
    openGarage([&] { garage().CarSpecs[0] = c.stats; });
    EXPECT_EQ(textOf("SpeedText"), c.speed);
    EXPECT_EQ(textOf("PowerText"), c.power);
    EXPECT_EQ(textOf("BrakeText"), c.brake);
    EXPECT_EQ(textOf("AccelerationText"), c.acceleration);
    EXPECT_EQ(textOf("TotalProperties"), c.total);
    // The bars fill over time, so they are read after 0.6 s; they end on the raw stat between 0
    // and 1, not on the tenfold shown as text.
    h().runFor(0.6);
    EXPECT_FLOAT_EQ(named("CarSpeed").getComponent<Image>()->fillAmount(), c.stats.CarSpeed);
    EXPECT_FLOAT_EQ(named("CarPower").getComponent<Image>()->fillAmount(), c.stats.CarHandling);
  }
}

TEST_F(GarageTest, TheShownCarsColourLightsTheShowroom) {
  openGarage();
  browse(2);
  const Color colour = garage().CarColors[2];
  // The colour goes to the fourth material, which is why a renderer with fewer than four gets a
  // warning instead.
  EXPECT_EQ(named("EnvLight").getComponent<Renderer>()->materials[3].getColor("_EmissionColor"),
            colour);
  EXPECT_EQ(named("DiscoLights1").getComponent<Renderer>()->material().getColor("_TintColor"),
            colour);
}

TEST_F(GarageTest, TestDriveAfterItsAdGoesStraightToModeSelectionWithTheCarUnowned) {
  struct Case {
    int car;
    const char* event;
  };
  for (const Case& c :
       {Case{1, "Kelvor_TestDriveNoInappCar_1"}, Case{8, "Kelvor_TestDriveInappCar_8"}}) {
    prefs().setInt("CurrentActive", c.car);
    openGarage();
    tap("testDriveBtn");
    // A second press while the ad is pending must not ask for another one.
    tap("testDriveBtn");
    EXPECT_EQ(rewardedAsked(), 1);
    payLastAd();
    h().runFrames(1);
    EXPECT_EQ(SceneManager::activeSceneName(), "ModeSelection") << c.event;
    EXPECT_EQ(gm().carToSpawn, c.car);
    EXPECT_EQ(gm().PreviousScene, 2);
    // The car is lent for the drive only: no ownership key may appear, not even one holding 0.
    EXPECT_FALSE(prefs().hasKey("Car" + std::to_string(c.car)));
    EXPECT_EQ(platform::headless::AnalyticsControl::count(c.event), 1);
  }
}

TEST_F(GarageTest, ATestDriveKeepsTheChosenCarToComeBackToAndDrivingChoosesAgain) {
  // Owning car 2 is what puts the drive button on its page.
  prefs().setInt("Car2", 1);
  prefs().setInt("CurrentActive", 2);
  openGarage();
  tap("driveBtn");
  h().runFrames(1);
  EXPECT_EQ(gm().chosenCar, 2);
  EXPECT_FALSE(gm().testDrive);
  // Back in the same run; a second test drive before any visit keeps the choice.
  for (int car : {3, 9}) {
    prefs().setInt("CurrentActive", car);
    open("MainMenu");
    tap("GarageButton");
    tap("testDriveBtn");
    payLastAd();
    h().runFrames(1);
    EXPECT_EQ(gm().carToSpawn, car);
    // carToSpawn follows the test drive, while chosenCar stays at 2 even after the second one in a
    // row.
    EXPECT_EQ(gm().chosenCar, 2) << car;
    EXPECT_TRUE(gm().testDrive);
  }
  prefs().setInt("CurrentActive", 0);
  open("MainMenu");
  tap("GarageButton");
  tap("driveBtn");
  EXPECT_EQ(gm().carToSpawn, 0);
  EXPECT_EQ(gm().chosenCar, 0);
  EXPECT_FALSE(gm().testDrive);
}

TEST_F(GarageTest, DriveAndHomeLeaveForModeSelection) {
  openGarage();
  tap("driveBtn");
  h().runFrames(1);
  EXPECT_EQ(SceneManager::activeSceneName(), "ModeSelection");
  EXPECT_EQ(platform::headless::AnalyticsControl::count("Kelvor_eSelectedCar_0"), 1);
  openGarage();
  tap("Home");
  h().runFrames(1);
  // Home passes through the loading scene, which is told where to go next, whereas the drive
  // button reaches ModeSelection directly.
  EXPECT_EQ(SceneManager::activeSceneName(), "Loading");
  EXPECT_EQ(gm().nextSceneName, "ModeSelection");
}

TEST_F(GarageTest, RewardsAfterTheGarageHasGoneLoadNothingButStillPayCoins) {
  prefs().setInt("CurrentActive", 1);
  openGarage();
  tap("testDriveBtn");
  // A copy of the reward callback is kept so that it can be run after the garage's scene has been
  // replaced.
  auto testDrive = ads()->rewards.back();
  tap("GarageOpenAdpopup");
  tap("GarageShowAD");
  auto freeCoins = ads()->rewards.back();
  tap("GarageAdPannelClose");
  tap("buyWithAds");
  auto unlock = ads()->rewards.back();
  open("GamePlay");
  // All three rewards arrive late. The test drive must not pull the player out of GamePlay, and of
  // the rest only the free coins pay: 100 on top of the starting 150.
  testDrive();
  freeCoins();
  unlock();
  h().runFrames(2);
  EXPECT_EQ(SceneManager::activeSceneName(), "GamePlay");
  EXPECT_EQ(coins(), 150 + 100);
  EXPECT_FALSE(prefs().hasKey("RewardScene0"));
}

TEST_F(GarageTest, CoinWithAdPaysAThousandWithoutAnAd) {
  withAds_ = false;
  openGarage();
  tap("CoinWithAd");
  EXPECT_EQ(coins(), 150 + 1000);
  tap("GarageOpenAdpopup");
  tap("GarageShowAD");  // without an ad manager it only clicks
  EXPECT_EQ(coins(), 150 + 1000);
}

TEST_F(GarageTest, ShortSetUpIsLoggedOnce) {
  // One name short of kCarCount, the garage reports an error and shows no car at all instead of a
  // partly filled page.
  openGarage([] { garage().CarNames.pop_back(); });
  EXPECT_TRUE(platform::headless::LogControl::contains(
      Log::Level::Error, "CarNames has " + std::to_string(world::kCarCount - 1) + " entries for " +
                             std::to_string(world::kCarCount) + " cars"));
  EXPECT_FALSE(carShown(0));
  tap("RightBtn");  // browsing an empty garage does nothing
  EXPECT_FALSE(prefs().hasKey("CurrentActive"));

  // Three materials leave no fourth one to colour. That costs only a warning, and the disco lights
  // still take the car's colour.
  openGarage([] { garage().EnvLight->materials.resize(3); });
  EXPECT_TRUE(platform::headless::LogControl::contains(Log::Level::Warning,
                                                       "EnvLight needs four materials"));
  EXPECT_EQ(named("DiscoLights0").getComponent<Renderer>()->material().getColor("_TintColor"),
            garage().CarColors[0]);
}

// Showroom camera -----------------------------------------------------------

class ShowroomCamera : public GarageTest {
 protected:
  // Degrees the camera has orbited the turntable since the last call.
  float turned() {
    const Vec3 centre = named("target").transform().position();
    Vec3 offset = named("ShowroomCamera").transform().position() - centre;
    // The angle around the vertical axis, measured from +z toward +x, in the range -180 to 180
    // degrees.
    const float now = std::atan2(offset.x, offset.z) * kRad2Deg;
    float step = now - last_;
    last_ = now;
    // Undoes the jump where the angle wraps: going from 179 to -179 gives -358, which becomes a
    // step of 2. Calls must therefore be less than half a turn apart.
    if (step > 180) step -= 360;
    if (step < -180) step += 360;
    return step;
  }
  // Starts at 0 and not at the camera's real angle, so the first call returns no usable step and
  // serves only to set the baseline.
  float last_ = 0;
};

TEST_F(ShowroomCamera, TurnsOnItsOwnFollowsADragAndHoldsBehindThePopup) {
  openGarage();
  turned();
  h().runFor(1.0);
  // About 20 degrees in one second. The absolute value leaves the direction of the turn open.
  EXPECT_NEAR(std::fabs(turned()), 20, 0.5);

  platform::headless::DeviceControl::pressPointer();
  h().runFrames(1);
  // Resets the baseline after the press has been seen for a frame, so the next reading holds the
  // drag alone.
  turned();
  platform::headless::DeviceControl::movePointer(10);
  h().runFrames(1);
  EXPECT_NEAR(std::fabs(turned()), 5, 1e-3);  // 0.5 degrees per unit, whatever the frame time
  platform::headless::DeviceControl::releasePointer();
  h().runFrames(1);
  // Turning resumes in the first frame after the release: 20 degrees a second over 1/60 s is about
  // 0.33.
  EXPECT_NEAR(std::fabs(turned()), 20.0f / 60, 1e-3);

  tap("GarageOpenAdpopup");
  turned();
  h().runFor(1.0);
  EXPECT_NEAR(turned(), 0, 1e-4);
}

}  // namespace
}  // namespace frontend_tests
