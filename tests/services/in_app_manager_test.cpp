/*
 * Plays the reward offers of the main menu: panels are opened through the manager or by taps,
 * rewarded ads are paid by the fixture, and the result is read from the stored preferences, the
 * texts and the visible objects. The panels need different numbers of rewards, and their progress
 * is counted separately, except that the garage's own unlock button shares the all-cars count. The
 * crosses follow a timed reveal, so tests run the clock before tapping one. A test has to boot the
 * menu before it uses the manager.
 */
#include "services/in_app_manager.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/headless/log.h"
#include "platform/headless/ui.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "scenes/offer_panels.h"
#include "shell/world.h"
#include "tests/frontend/menu_fixture.h"

namespace frontend_tests {
namespace {

class OffersTest : public MenuScenes {
 protected:
  void SetUp() override {
    MenuScenes::SetUp();
    // Only stores the step; the manager comes into being when boot() runs it, so offers() has
    // nothing to return before that.
    onBoot_ = [this] { scenes::addOfferManager(ads()); };
  }
  InAppManager& offers() { return *InAppManager::instance; }
  // `n` rewards of the watch button of an open panel.
  void watch(const std::string& button, int n) {
    // Each tap has to request its own ad, because payLastAd() pays the latest one.
    for (int i = 0; i < n; ++i) {
      tap(button);
      payLastAd();
    }
  }
  bool allCarsOwned() {
    // Every car has its own key, Car0 up to kCarCount - 1, and a single one not set to 1 means the
    // unlock is incomplete.
    for (int id = 0; id < world::kCarCount; ++id)
      if (prefs().getInt("Car" + std::to_string(id)) != 1) return false;
    return true;
  }
};

TEST_F(OffersTest, TheFifthRemoveAdsRewardRemovesAds) {
  boot("MainMenu");
  offers().showRemoveAds();
  // One reward short of the goal: the progress shows, but nothing is stored and the banners stay.
  watch("purchaseAds", 4);
  EXPECT_EQ(textOf("RemoveAdsCounterText"), "4");
  EXPECT_FALSE(prefs().hasKey("RemoveAds"));
  EXPECT_EQ(ads()->count("hide-banners"), 0);
  EXPECT_TRUE(named("RemoveAdBtn").activeSelf());
  watch("purchaseAds", 1);
  EXPECT_EQ(prefs().getInt("RemoveAds"), 1);
  EXPECT_EQ(ads()->count("hide-banners"), 1);
  EXPECT_TRUE(shown("SuccessremoveAds"));
  EXPECT_FALSE(named("RemoveAdBtn").activeSelf());

  // A cross takes two seconds to become full size, so 2.1 s makes it ready to tap.
  h().runFor(2.1);
  tap("CrossButtons0");
  EXPECT_FALSE(shown("inAppCanvas"));
  // Once ads are removed, asking for the panel again opens nothing.
  offers().showRemoveAds();
  EXPECT_FALSE(shown("inAppCanvas"));
}

TEST_F(OffersTest, TheSixthAllCarsRewardUnlocksEveryCarAndRefreshesTheGarage) {
  boot("MainMenu");
  tap("GarageButton");
  // Moves the garage to a car that is still for sale, so the later change to the drive button
  // shows that the open garage was refreshed by the unlock.
  tap("RightBtn");
  EXPECT_TRUE(shown("buyWithCoinBtn"));
  offers().ShowCarsPanel();
  watch("purchaseCars", 5);
  EXPECT_FALSE(allCarsOwned());
  watch("purchaseCars", 1);
  EXPECT_TRUE(allCarsOwned());
  EXPECT_EQ(prefs().getInt("PurchaseCars"), 2);
  EXPECT_TRUE(shown("driveBtn"));
  EXPECT_TRUE(shown("PurchasedBtn"));  // the garage's store follows
  EXPECT_FALSE(prefs().hasKey("RemoveAds"));
}

TEST_F(OffersTest, TheSeventhRewardOnBothDoesBoth) {
  boot("MainMenu");
  offers().showEverythingPanel();
  watch("purchaseEverything", 6);
  EXPECT_FALSE(prefs().hasKey("RemoveAds"));
  EXPECT_FALSE(prefs().hasKey("PurchaseCars"));
  watch("purchaseEverything", 1);
  EXPECT_EQ(prefs().getInt("RemoveAds"), 1);
  EXPECT_TRUE(allCarsOwned());
  EXPECT_TRUE(shown("SuccesunlockEverything"));
  // The seven rewards belong to the both-at-once offer and must not leak into the all-cars count.
  EXPECT_FALSE(prefs().hasKey("BuyCarsCounter"));
}

// The both-at-once panel is reached from the all-cars one and leads back to
// it, whose cross then closes it as at first.
TEST_F(OffersTest, TheAllCarsPanelLeadsToTheBothPanelAndBack) {
  boot("MainMenu");
  offers().ShowCarsPanel();
  h().runFor(2.1);
  tap("showEverythingPanel");
  EXPECT_TRUE(shown("unlockEverything"));
  EXPECT_FALSE(shown("unlockAllCars"));
  // CrossCounter follows the open panel: 2 for both-at-once, 1 for all-cars. Going back has to
  // restore it so that the right cross is revealed.
  EXPECT_EQ(offers().CrossCounter, 2);
  Button& cross2 = *named("CrossButtons2").getComponent<Button>();
  EXPECT_FALSE(cross2.getComponent<Image>()->enabled()) << "a new panel's cross waits a second";
  h().runFor(2.1);
  EXPECT_TRUE(cross2.getComponent<Image>()->enabled());
  watch("purchaseEverything", 1);
  EXPECT_EQ(textOf("EverthinhCounterText"), "1");

  tap("CrossActive1");
  EXPECT_TRUE(shown("unlockAllCars"));
  EXPECT_FALSE(shown("unlockEverything"));
  EXPECT_EQ(offers().CrossCounter, 1);
  h().runFor(2.1);
  tap("CrossButtons1");
  EXPECT_FALSE(shown("inAppCanvas"));
  // Closing shrinks the cross to zero again, so the next opening starts from a hidden one.
  EXPECT_EQ(named("CrossButtons1").transform().localScale(), Vec3{});
}

// The mode selection's Continue closes the remove-ads panel through it.
TEST_F(OffersTest, HidebannerTakesThePanelsMediumRectangleAwayForTheTopBanners) {
  boot("MainMenu");
  offers().showRemoveAds();
  ASSERT_EQ(adCount("mrec"), 1);
  // Ad counts add up over the run, so the top banner is checked as one more request than before.
  const int banners = adCount("banner");
  offers().Hidebanner();
  EXPECT_EQ(adCount("banner"), banners + 1);
}

TEST_F(OffersTest, BothAllCarsCountersAreTheOneStoredCount) {
  // Four stored rewards plus two more reach the six needed, and the garage button and the offer
  // panel both show that total.
  prefs().setInt("BuyCarsCounter", 4);
  boot("MainMenu");
  tap("GarageButton");
  h().runFrames(1);
  EXPECT_EQ(textOf("StoreUnlockCarsCounterText"), "4");
  watch("BuyWithReward", 1);
  EXPECT_FALSE(allCarsOwned());
  watch("BuyWithReward", 1);
  EXPECT_TRUE(allCarsOwned());
  EXPECT_TRUE(shown("PurchasedBtn"));
  EXPECT_FALSE(shown("BuyWithReward"));
  EXPECT_EQ(textOf("UnlockCarsCounterText"), "6");

  // Puts the count and the purchase mark back before booting again; one reward then has to give 4
  // + 1 = 5, not 1.
  prefs().setInt("BuyCarsCounter", 4);
  prefs().deleteKey("PurchaseCars");
  boot("MainMenu");  // a new run: the offer panel counts on from the store
  offers().ShowCarsPanel();
  watch("purchaseCars", 1);
  EXPECT_EQ(prefs().getInt("BuyCarsCounter"), 5);
  EXPECT_EQ(textOf("UnlockCarsCounterText"), "5");
}

TEST_F(OffersTest, ACrossStaysHiddenForASecondThenGrowsOverTheNext) {
  boot("MainMenu");
  offers().ShowCarsPanel();
  Object& cross = named("CrossButtons1");
  // Samples the reveal at 0.9 s (hidden and not clickable), 1.5 s (partly grown) and 2.1 s (full
  // size).
  h().runFor(0.9);
  EXPECT_FALSE(platform::headless::click(*cross.getComponent<Button>()));
  EXPECT_EQ(cross.transform().localScale().x, 0);
  h().runFor(0.6);
  EXPECT_TRUE(cross.getComponent<Image>()->enabled());
  const float half = cross.transform().localScale().x;
  EXPECT_GT(half, 0);
  EXPECT_LT(half, 1);
  h().runFor(0.6);
  EXPECT_FLOAT_EQ(cross.transform().localScale().x, 1);
  tap("CrossButtons1");
  EXPECT_FALSE(shown("inAppCanvas"));
  EXPECT_EQ(cross.transform().localScale().x, 0);
  EXPECT_FALSE(cross.getComponent<Image>()->enabled());

  // The panels use crosses 0 to 2, so 3 has no button and must be logged.
  offers().CrossActive(3);
  EXPECT_TRUE(platform::headless::LogControl::contains(Log::Level::Error, "cross 3"));
}

TEST_F(OffersTest, ShowRandomlyOpensOnlyTheAllCarsPanelWhileCarsAreLocked) {
  boot("MainMenu");
  offers().ShowRandomly();
  // The panel opens after a short delay: still closed at 0.15 s, open at 0.25 s.
  h().runFor(0.15);
  EXPECT_FALSE(shown("inAppCanvas"));
  h().runFor(0.1);
  EXPECT_TRUE(shown("unlockAllCars"));
  EXPECT_FALSE(shown("removeAds"));
  EXPECT_FALSE(shown("unlockEverything"));

  // With the all-cars purchase stored, the same call opens no panel, even after twice that delay.
  prefs().setInt("PurchaseCars", 2);
  boot("MainMenu");
  offers().ShowRandomly();
  h().runFor(0.5);
  EXPECT_FALSE(shown("inAppCanvas"));
}

}  // namespace
}  // namespace frontend_tests
