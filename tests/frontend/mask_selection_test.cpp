/*
 * Tests the mask stand, which the player reaches from the menu through the garage and a short
 * camera flight. openStand() makes that trip, and the tests then browse, buy, or wear a mask for
 * an ad, checking the visible mask, the wallet and the stored keys. Rebooting on the same store
 * shows what is remembered between runs.
 */
#include "frontend/mask_selection.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/analytics.h"
#include "platform/headless/analytics.h"
#include "platform/headless/log.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "tests/frontend/menu_fixture.h"

namespace frontend_tests {
namespace {

// Used to set the wallet one coin short of the price and then exactly at it.
constexpr int kMask1Price = 200;

class MaskStandTest : public MenuScenes {
 protected:
  // The menu, the garage, then the flight to the stand.
  void openStand(std::function<void()> beforeStart = {}) {
    // The callback runs after Boot has finished, so a wallet amount set in it replaces the coins
    // of a first launch.
    boot("MainMenu", std::move(beforeStart));
    tap("GarageButton");
    tap("CameraFocus");
    // The flight takes between 0.5 and 1.1 s, and the stand's buttons show only after it.
    h().runFor(1.1);
  }
  static Zorvat::RudezaGame::MaskSelection& stand() {
    return *named("MaskStand").getComponent<Zorvat::RudezaGame::MaskSelection>();
  }
  // Returns the lowest visible mask, or -1 for none, so it doesn't prove that the others are
  // hidden.
  static int shownMask() {
    for (int i = 0; i < 4; ++i)
      if (shown("Mask" + std::to_string(i))) return i;
    return -1;
  }
};

TEST_F(MaskStandTest, AFreshInstallFliesToMaskZeroWithOnlyTheWearButton) {
  boot("MainMenu");
  tap("GarageButton");
  tap("CameraFocus");
  EXPECT_FALSE(shown("CarSelectionPanel"));
  h().runFor(0.5);
  EXPECT_FALSE(shown("MaskSelectionPanel")) << "the panel waits for the camera";
  h().runFor(0.6);
  EXPECT_TRUE(shown("MaskSelectionPanel"));
  EXPECT_EQ(shownMask(), 0);
  EXPECT_TRUE(shown("MaskdriveBtn"));
  // Mask 0 is owned from the start, so there is nothing to buy or try, and no mask to its left.
  EXPECT_FALSE(shown("MaskbuyWithCoinBtn"));
  EXPECT_FALSE(shown("MasktestDriveBtn"));
  EXPECT_FALSE(shown("MaskLeftBtn"));
  // At the spot, but for the showroom's slow orbit since the flight ended.
  const Vec3 cam = named("ShowroomCamera").transform().position();
  const Vec3 spot = named("CameraPos").transform().position();
  EXPECT_NEAR(cam.x, spot.x, 0.3);
  EXPECT_NEAR(cam.z, spot.z, 0.3);
}

TEST_F(MaskStandTest, TheMaskBrowsedToShowsOnTheNextVisitBoughtOrNot) {
  openStand();
  tap("MaskRightBtn");
  tap("MaskRightBtn");
  // Browsing alone writes the key; mask 2 is still unbought at $1500 when the next run shows it.
  EXPECT_EQ(prefs().getInt("CurrentActiveMask"), 2);
  EXPECT_EQ(textOf("MaskpriceText"), "$1500");
  boot("MainMenu");
  EXPECT_EQ(shownMask(), 2);
}

TEST_F(MaskStandTest, AStoredMaskOutsideTheStandShowsMaskZeroAndKeepsTheKey) {
  // The masks run from 0 to 3, so 9 selects none of them.
  prefs().setInt("CurrentActiveMask", 9);
  boot("MainMenu");
  EXPECT_EQ(shownMask(), 0);
  EXPECT_TRUE(platform::headless::LogControl::contains(Log::Level::Warning, "CurrentActiveMask 9"));
  EXPECT_EQ(prefs().getInt("CurrentActiveMask"), 9);
}

TEST_F(MaskStandTest, BuyingTakesTheWholePrice) {
  openStand([this] { prefs().setInt("Bucks", kMask1Price - 1); });
  tap("MaskRightBtn");
  tap("MaskbuyWithCoinBtn");
  EXPECT_TRUE(shown("MaskNotEnoughCoins"));
  // With 199 coins against a price of 200 the purchase is refused and neither the wallet nor the
  // mask's key changes.
  EXPECT_EQ(coins(), kMask1Price - 1);
  EXPECT_EQ(prefs().getInt("Mask1"), 0);
  tap("MaskAdPannelClose");

  prefs().setInt("Bucks", kMask1Price);
  tap("MaskbuyWithCoinBtn");
  EXPECT_EQ(coins(), 0);
  EXPECT_EQ(prefs().getInt("Mask1"), 1);
  EXPECT_TRUE(shown("MaskdriveBtn"));
  EXPECT_FALSE(shown("MaskbuyWithCoinBtn"));
}

TEST_F(MaskStandTest, TwoFocusesStillStepOneMaskAPress) {
  openStand();
  // A second focus that bound the arrows again would make one press step twice, from mask 0 to
  // mask 2.
  stand().CameraFocus();
  h().runFor(1.1);
  tap("MaskRightBtn");
  EXPECT_EQ(shownMask(), 1);
  tap("MaskLeftBtn");
  EXPECT_EQ(shownMask(), 0);
}

TEST_F(MaskStandTest, AWornMaskAfterItsAdIsNotBought) {
  openStand();
  tap("MaskRightBtn");
  tap("MaskRightBtn");
  tap("MasktestDriveBtn");
  // The second tap comes while the ad is pending and must not ask for another.
  tap("MasktestDriveBtn");
  EXPECT_EQ(rewardedAsked(), 1);
  EXPECT_TRUE(platform::headless::LogControl::contains(Log::Level::Info, "ShowingRewardAd"));
  payLastAd();
  EXPECT_EQ(gm().SelectedMask, 2);
  EXPECT_EQ(gm().nextSceneName, "ModeSelection");
  // The ad selects the mask for this run only; the key that marks a purchase stays at 0.
  EXPECT_EQ(prefs().getInt("Mask2"), 0);
  EXPECT_EQ(platform::headless::AnalyticsControl::count("Kelvor_SelectedFaceMask_2"), 1);
}

TEST_F(MaskStandTest, FreeCoinsArePaidAlsoOnceTheStandHasGone) {
  openStand([this] { prefs().setInt("Bucks", 0); });
  tap("MaskCoinWithAd");
  // This button pays 1000 at once without a rewarded ad. The 100 from the popup's ad comes later,
  // after the stand's scene has gone, which makes 1100.
  EXPECT_EQ(coins(), 1000);
  EXPECT_EQ(rewardedAsked(), 0);
  tap("MaskOpenAdpopup");
  tap("MaskShowAD");
  open("ModeSelection");
  payLastAd();
  EXPECT_EQ(coins(), 1100);
}

}  // namespace
}  // namespace frontend_tests
