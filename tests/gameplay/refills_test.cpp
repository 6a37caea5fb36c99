/*
 * Empties the tank or wrecks the car, then follows the ways back to driving: a rewarded ad, coins,
 * a restart, or the level manager's own ShowAD. The fixture's ads() records each request and keeps
 * the reward callbacks, so a test decides when a reward lands and in what state it finds the game.
 * On the panel path a paid refill first runs an animation and Continue then restores the gauge and
 * the time scale; the ShowAD path restores them at once. Waits are measured in real time, because
 * the game may be stopped behind the popup. Late or repeated rewards must change nothing.
 */
#include <gtest/gtest.h>

#include <string>

#include "gameplay/damage_fuel_ad.h"
#include "platform/device.h"
#include "platform/headless/device.h"
#include "platform/headless/ui.h"
#include "platform/prefs.h"
#include "scenes/gameplay_refills.h"
#include "shell/world.h"
#include "tests/gameplay/car_body_fixture.h"

namespace gameplay_tests {
namespace {

class Refills : public CarBody {
 protected:
  // Looks the panel up in the current scene on each call and dereferences it unchecked. A
  // reference kept from it belongs to that scene, so fetch it again after another drive().
  DamageFuelAd& fuelPanel() { return *lm().AdPopupFuel->getComponent<DamageFuelAd>(); }
  DamageFuelAd& damagePanel() { return *lm().AdPopupDamage->getComponent<DamageFuelAd>(); }
  // The object must carry a Button. The result tells whether the click was taken; a hidden button
  // gives false.
  static bool press(const Ref<Object>& o) {
    return platform::headless::click(*o->getComponent<Button>());
  }

  // The last drop of fuel burns: the fuel popup opens with the game stopped.
  void emptyTank() {
    // Leaves a trace of fuel and gives the car speed, so that a single frame burns the rest. The
    // velocity is cleared afterwards to leave the car at rest for what follows.
    lm().FuelBar->setFillAmount(0.0001f);
    body().velocity = {6, 0, 0};
    h().runFrames(1);
    body().velocity = {};
    // A failed ASSERT in a helper returns from the helper only; the calling test runs on.
    ASSERT_TRUE(shown(lm().AdPopupFuel));
    ASSERT_EQ(Time::timeScale(), 0);
  }
  // The damage gauge counts down from 1 for a whole car. With 0.1 left, one hit of 10 on the
  // barrier layer is enough to open the popup.
  void wreck() {
    lm().DamageBar->setFillAmount(0.1f);
    hit(world::kBarrierLayer, 10);
    ASSERT_TRUE(shown(lm().AdPopupDamage));
  }
  void reward() {
    ASSERT_NE(ads(), nullptr);
    ASSERT_FALSE(ads()->rewards.empty());
    // Works on a copy, so the callback stays valid even if running it adds to the list. Nothing is
    // removed, so a second call would run the same reward again.
    auto action = ads()->rewards.back();
    action();
  }
  int bucks() { return Prefs::getInt("Bucks"); }

  // The engine runs and the tank is full: the game goes on.
  void expectDrivingOnWithFuel() {
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(lm().PopupOn);
    EXPECT_FALSE(shown(lm().AdPannel));
    EXPECT_FALSE(shown(lm().AdPopupFuel));
    // The gauge on screen and the amount stored with the car are separate values, and a refill has
    // to fill both.
    EXPECT_EQ(lm().FuelBar->fillAmount(), 1);
    EXPECT_EQ(lm().drivenDummyCar->FeulAmount, 1);
    EXPECT_FALSE(lm().onetimefuelwarning);
    EXPECT_TRUE(lm().CarEngine->engineRunning);
    // 0.01 is the drag of a car free to roll; an empty tank raises it to 2.
    EXPECT_FLOAT_EQ(body().drag, 0.01f);
  }
};

TEST_F(Refills, TheFuelPanelOffersBothRefillsAndTheRestartTwoSecondsLaterInRealTime) {
  drive();
  // Taken before the popup opens, so that requests made during the boot do not count.
  const int mrecs = adCount("mrec");
  emptyTank();
  DamageFuelAd& panel = fuelPanel();
  EXPECT_TRUE(shown(panel.RewardButton));
  EXPECT_TRUE(shown(panel.CashButton));
  EXPECT_FALSE(shown(panel.Continue));
  EXPECT_FALSE(shown(panel.RestartButton));
  EXPECT_EQ(adCount("mrec"), mrecs + 1);
  EXPECT_TRUE(lm().rewardBool) << "a rewarded refill from here fills the tank";
  // 1.9 seconds and then 0.2 more bracket the two-second delay of the restart button.
  h().runFor(1.9);
  EXPECT_FALSE(shown(panel.RestartButton));
  h().runFor(0.2);
  EXPECT_TRUE(shown(panel.RestartButton));
}

// The way out when neither an ad nor the coins refill: the pause menu's restart.
TEST_F(Refills, TheRestartButtonRestartsTheRunFromAnEmptyTankOrAWreck) {
  // Each round boots a new scene, so the panel is looked up again inside the loop.
  for (bool fuel : {true, false}) {
    drive();
    if (fuel)
      emptyTank();
    else
      wreck();
    DamageFuelAd& panel = fuel ? fuelPanel() : damagePanel();
    // Only a changed time scale is required here, which holds for both popups without tying the
    // wreck to a value.
    EXPECT_NE(Time::timeScale(), 1);
    h().runFor(2.1);
    ASSERT_TRUE(press(panel.RestartButton)) << "fuel " << fuel;
    EXPECT_EQ(Time::timeScale(), 1) << "fuel " << fuel;
    EXPECT_EQ(GameManager::Instance->nextSceneName, "GamePlay") << "fuel " << fuel;
    EXPECT_FALSE(ModeHandler::OnetimePlayerAmbience) << "fuel " << fuel;
  }
}

TEST_F(Refills, ARewardedRefillRunsTheFillAnimationAndContinueResumesDriving) {
  drive();
  emptyTank();
  DamageFuelAd& panel = fuelPanel();
  ASSERT_TRUE(press(panel.RewardButton));
  EXPECT_EQ(adCount("rewarded"), 1);
  EXPECT_TRUE(shown(panel.RewardButton)) << "nothing happens before the reward";

  // Counted before the reward, so the comparison further down covers the whole animation and the
  // delay text.
  const int interstitials = adCount("interstitial");
  reward();
  EXPECT_FALSE(shown(panel.RewardButton));
  EXPECT_FALSE(shown(panel.CashButton));
  EXPECT_FALSE(shown(panel.RestartButton));
  EXPECT_TRUE(shown(panel.DelayText));
  EXPECT_TRUE(lm().FuelFillPng->getComponent<Animator>()->enabled());
  // The fill must end between 1.4 and 1.6 seconds. The further half second reaches 2.1, past the
  // point where the delay text goes.
  h().runFor(1.4);
  EXPECT_FALSE(shown(lm().ContinueFuel));
  h().runFor(0.2);
  EXPECT_TRUE(shown(lm().ContinueFuel)) << "the animation ends, in real time";
  h().runFor(0.5);
  EXPECT_FALSE(shown(panel.DelayText));
  EXPECT_EQ(adCount("interstitial"), interstitials) << "the reward path asks for no interstitial";
  EXPECT_EQ(Time::timeScale(), 0) << "the game waits for continue";

  const int banners = adCount("banner");
  ASSERT_TRUE(press(lm().ContinueFuel));
  expectDrivingOnWithFuel();
  EXPECT_EQ(adCount("banner"), banners + 1);
  EXPECT_FALSE(shown(lm().ContinueFuel));
  // The fill image goes back to empty with its animator off, so the next refill starts from
  // nothing.
  EXPECT_EQ(lm().FuelFillPng->fillAmount(), 0);
  EXPECT_FALSE(lm().FuelFillPng->getComponent<Animator>()->enabled());
  EXPECT_FALSE(lm().lowFuelAnim->enabled());
  EXPECT_FALSE(lm().onetimeFuelAnimPlay);
}

TEST_F(Refills, WithoutAnAdManagerTheRewardedRefillHappensAtOnce) {
  Boot boot;
  // With no ad manager there is no callback to wait for, so the press itself must start the refill
  // and reward() is not used.
  boot.ads = false;
  drive(boot);
  emptyTank();
  ASSERT_TRUE(press(fuelPanel().RewardButton));
  EXPECT_TRUE(shown(fuelPanel().DelayText));
  h().runFor(1.6);
  ASSERT_TRUE(press(lm().ContinueFuel));
  expectDrivingOnWithFuel();
}

TEST_F(Refills, WithoutNetworkTheRewardedRefillOnlyWarns) {
  drive();
  emptyTank();
  platform::headless::DeviceControl::setInternetReachability(NetworkReachability::NotReachable);
  DamageFuelAd& panel = fuelPanel();
  ASSERT_TRUE(press(panel.RewardButton));
  // The request is not even made, and the panel keeps its buttons so that the player can try again
  // or pay.
  EXPECT_EQ(adCount("rewarded"), 0);
  ASSERT_TRUE(panel.WarningText->object().activeInHierarchy());
  EXPECT_EQ(panel.WarningText->text(), "No Internet Connection Available!");
  EXPECT_TRUE(shown(panel.RewardButton));
  EXPECT_FALSE(shown(panel.DelayText));
}

// The starting coins are the price plus balance. A balance of 0 or 40 is therefore what remains
// after paying, and -1 is one coin short and must stay uncharged.
struct CashCase {
  const char* name;
  int balance;  // against the panel's price
  bool refills;
};

class CashRefill : public Refills, public ::testing::WithParamInterface<CashCase> {};

TEST_P(CashRefill, ChargesThePriceOnceOrWarns) {
  const CashCase& c = GetParam();
  drive();
  wreck();
  DamageFuelAd& panel = damagePanel();
  // Built from the panel's own price, so the cases still hold if the price changes.
  const int start = panel.Price + c.balance;
  Prefs::setInt("Bucks", start);
  const int interstitials = adCount("interstitial");
  ASSERT_TRUE(press(panel.CashButton));
  if (!c.refills) {
    EXPECT_EQ(bucks(), start);
    ASSERT_TRUE(panel.WarningText->object().activeInHierarchy());
    EXPECT_EQ(panel.WarningText->text(), "Not Enough Cash Available!");
    EXPECT_TRUE(shown(panel.CashButton));
    return;
  }
  EXPECT_EQ(bucks(), c.balance);
  EXPECT_FALSE(panel.WarningText->object().activeInHierarchy());
  EXPECT_FALSE(press(panel.CashButton)) << "the cash button is gone";
  // The interstitial belongs at two seconds: none at 1.9, one at 2.1.
  h().runFor(1.9);
  EXPECT_EQ(adCount("interstitial"), interstitials);
  h().runFor(0.2);
  EXPECT_EQ(adCount("interstitial"), interstitials + 1) << "the cash path asks for one";
  // Continue finishes the repair and must not charge again, hence the second look at the coins.
  ASSERT_TRUE(press(lm().ContinueDamage));
  EXPECT_EQ(bucks(), c.balance) << "charged exactly once";
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_FALSE(lm().PopupOn);
  EXPECT_EQ(damage(), 1);
  EXPECT_EQ(lm().drivenDummyCar->DamageAmount, 1);
  EXPECT_TRUE(lm().CarEngine->engineRunning);
  EXPECT_FALSE(lm().onetimeDamageAnimPlay);
  EXPECT_FALSE(lm().lowDamageAnim->enabled());
}

// The lambda names each case after its outcome, so a failure reads as OneShort and not as an
// index.
INSTANTIATE_TEST_SUITE_P(Balances, CashRefill,
                         ::testing::Values(CashCase{"ExactlyThePrice", 0, true},
                                           CashCase{"MoreThanThePrice", 40, true},
                                           CashCase{"OneShort", -1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The level manager's own rewarded refill ------------------------------------------------------

TEST_F(Refills, SuccessAfterAnEmptyTankFillsItAndLetsTheGameGoOn) {
  drive();
  emptyTank();
  // Goes round the panel's own button. The reward then restores driving directly, with no
  // animation and no Continue.
  lm().ShowAD();
  lm().ShowAD();  // pending: no second request
  EXPECT_EQ(adCount("rewarded"), 1);
  const int banners = adCount("banner");
  reward();
  expectDrivingOnWithFuel();
  EXPECT_EQ(adCount("banner"), banners + 1) << "the top banners come back";
  // onetimeRewardAd marks a pending request. Once the reward has cleared it, the next ShowAD
  // reaches the ad manager and the count becomes 2.
  EXPECT_FALSE(lm().onetimeRewardAd);
  lm().ShowAD();
  EXPECT_EQ(adCount("rewarded"), 2);
}

TEST_F(Refills, SuccessArrivingAfterItsPanelClosedLeavesTheGameAsItIs) {
  drive();
  emptyTank();
  lm().ShowAD();
  Prefs::setInt("Bucks", 1000);
  // Pays with coins while the ad request is still open, so the panel is closed by the time the
  // reward arrives.
  ASSERT_TRUE(press(fuelPanel().CashButton));
  h().runFor(2.1);
  ASSERT_TRUE(press(lm().ContinueFuel));
  // These values differ from what a refill would leave (a full gauge, time scale 1, PopupOn
  // false), so any interference shows.
  lm().FuelBar->setFillAmount(0.5f);
  Time::setTimeScale(0.05f);  // another popup is up
  lm().PopupOn = true;
  reward();
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.05f);
  EXPECT_TRUE(lm().PopupOn);
  EXPECT_FLOAT_EQ(lm().FuelBar->fillAmount(), 0.5f);
  // Even an ignored reward has to clear the pending mark, otherwise no later request would go out.
  lm().ShowAD();
  EXPECT_EQ(adCount("rewarded"), 2) << "the next refill can ask again";
}

TEST_F(Refills, SuccessAfterAWreckRepairsTheCarWhateverTheHudAskedBefore) {
  drive();
  lm().OpenAdpopup(true);  // full tank: nothing opens, but fuel is recorded
  EXPECT_TRUE(lm().rewardBool);
  EXPECT_FALSE(shown(lm().AdPannel));
  // The wreck must overwrite the recorded fuel choice, because the flag decides which gauge the
  // reward restores.
  wreck();
  EXPECT_FALSE(lm().rewardBool);
  lm().ShowAD();
  reward();
  EXPECT_EQ(damage(), 1);
  EXPECT_EQ(lm().drivenDummyCar->DamageAmount, 1);
  EXPECT_FALSE(shown(lm().AdPopupDamage));
  EXPECT_FALSE(shown(lm().AdPannel));
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_FALSE(lm().PopupOn);
  EXPECT_TRUE(lm().CarEngine->engineRunning);
}

TEST_F(Refills, RewardsThatArriveAfterTheSceneHasGoneDoNothing) {
  drive();
  emptyTank();
  ASSERT_TRUE(press(fuelPanel().RewardButton));
  lm().ShowAD();
  // One request came from the panel and one from the level manager; both callbacks must cope with
  // their scene being gone.
  ASSERT_EQ(ads()->rewards.size(), 2u);
  h().app().loadSceneNow("Elsewhere");
  h().runFrames(1);
  // From the scene load on, lm() and the panels must not be touched. The time scale serves as
  // witness: still 0 from the empty tank, while a refill would have set it to 1.
  for (auto& action : ads()->rewards) action();
  h().runFor(3);
  EXPECT_EQ(Time::timeScale(), 0) << "no refill ran to restore it";
}

TEST_F(Refills, AfterARefillTheNextEmptyTankOpensThePopupAgain) {
  drive();
  emptyTank();
  Prefs::setInt("Bucks", 1000);
  ASSERT_TRUE(press(fuelPanel().CashButton));
  h().runFor(2.1);
  ASSERT_TRUE(press(lm().ContinueFuel));
  ASSERT_FALSE(shown(lm().AdPopupFuel));
  // A second round in the same scene shows that nothing from the first is left over, such as
  // hidden buying buttons or a visible Continue.
  emptyTank();
  EXPECT_TRUE(lm().PopupOn);
  EXPECT_TRUE(shown(fuelPanel().RewardButton)) << "the panel opens fresh";
  EXPECT_FALSE(shown(lm().ContinueFuel));
}

TEST_F(Refills, ARewardForAPanelAlreadyPaidOrClosedRefillsNothing) {
  drive();
  emptyTank();
  DamageFuelAd& panel = fuelPanel();
  Prefs::setInt("Bucks", 1000);
  // Two presses leave two open rewards: the first lands after the coins were paid, the second
  // after the panel was closed.
  ASSERT_TRUE(press(panel.RewardButton));
  ASSERT_TRUE(press(panel.RewardButton));
  ASSERT_TRUE(press(panel.CashButton));
  const int interstitials = adCount("interstitial");
  ads()->rewards[0]();  // paid already: the cash path goes on as it was
  h().runFor(2.1);
  EXPECT_EQ(adCount("interstitial"), interstitials + 1);
  ASSERT_TRUE(press(lm().ContinueFuel));

  ads()->rewards[1]();  // closed
  // The fill takes about a second and a half, so three seconds give a wrongly started one time to
  // show. The same wait is repeated with the panel open again.
  h().runFor(3);
  emptyTank();
  EXPECT_FALSE(shown(panel.DelayText));
  EXPECT_TRUE(shown(panel.RewardButton));
  EXPECT_FALSE(lm().FuelFillPng->getComponent<Animator>()->enabled());
  h().runFor(3);
  EXPECT_FALSE(shown(lm().ContinueFuel)) << "no free refill";
}

// A reward asked for on one opening of the panel that lands on a later one.
TEST_F(Refills, ARewardLandingOnTheNextOpeningOfItsPanelRefillsNothing) {
  drive();
  emptyTank();
  DamageFuelAd& panel = fuelPanel();
  Prefs::setInt("Bucks", 1000);
  ASSERT_TRUE(press(panel.RewardButton));
  // Keeps the callback of the first opening, to be run during the second.
  auto late = ads()->rewards.back();
  ASSERT_TRUE(press(panel.CashButton));
  h().runFor(2.1);
  ASSERT_TRUE(press(lm().ContinueFuel));
  emptyTank();  // the panel opens again, unpaid
  // The panel is open and unpaid, just as it was when the ad was requested. Its visible state
  // cannot tell the two apart; the reward must be tied to the opening it was asked on.
  late();
  EXPECT_TRUE(shown(panel.RewardButton));
  EXPECT_FALSE(shown(panel.DelayText));
  h().runFor(3);
  EXPECT_FALSE(shown(lm().ContinueFuel)) << "no free refill";
  EXPECT_EQ(Time::timeScale(), 0);
}

// A gauge is set to fill, and opens says whether the refill panel should appear. Only exactly 1
// counts as full, so 0.99 already opens it.
struct HudCase {
  const char* name;
  bool fuel;
  float fill;
  bool opens;
};

class HudRefill : public Refills, public ::testing::WithParamInterface<HudCase> {};

TEST_P(HudRefill, OpensOnlyForAGaugeBelowFullAndKeepsTheGameRunning) {
  const HudCase& c = GetParam();
  drive();
  (c.fuel ? lm().FuelBar : lm().DamageBar)->setFillAmount(c.fill);
  ASSERT_TRUE(tap(c.fuel ? "FuelRefillBtn" : "DamageRefillBtn"));
  // The choice of gauge is recorded even when it is full and nothing opens.
  EXPECT_EQ(lm().rewardBool, c.fuel);
  EXPECT_EQ(shown(lm().AdPannel), c.opens);
  EXPECT_EQ(shown(c.fuel ? lm().AdPopupFuel : lm().AdPopupDamage), c.opens);
  EXPECT_FALSE(shown(c.fuel ? lm().AdPopupDamage : lm().AdPopupFuel));
  // Unlike the popup of an empty tank, this one is the player's own choice and leaves time running
  // with PopupOn false.
  EXPECT_FALSE(lm().PopupOn);
  EXPECT_EQ(Time::timeScale(), 1);
}

INSTANTIATE_TEST_SUITE_P(Gauges, HudRefill,
                         ::testing::Values(HudCase{"FuelFull", true, 1, false},
                                           HudCase{"FuelLow", true, 0.4f, true},
                                           HudCase{"DamageFull", false, 1, false},
                                           HudCase{"DamageSome", false, 0.99f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Refills, AnEmptyTankBeforeTheEngineRegistersStillStopsTheCarBehindThePanel) {
  drive();
  lm().CarEngine.reset();  // as in the first frame of a car
  emptyTank();
  EXPECT_TRUE(lm().PopupOn);
  // The drag on the body must brake the car even with no engine registered, and Continue must lift
  // it again.
  EXPECT_FLOAT_EQ(body().drag, 2);
  ASSERT_TRUE(press(fuelPanel().RewardButton));
  reward();
  h().runFor(1.6);
  ASSERT_TRUE(press(lm().ContinueFuel));
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_FLOAT_EQ(body().drag, 0.01f);
}

TEST_F(Refills, NoAdReadyShowsItsPanelInPlaceOfTheRefillPanels) {
  drive();
  emptyTank();
  // A copy of the whole call list, so the comparison catches any request at all, whatever its
  // kind.
  const auto asked = ads()->calls;
  lm().Failed();
  EXPECT_FALSE(shown(lm().AdPopupFuel));
  EXPECT_FALSE(shown(lm().AdPopupDamage));
  EXPECT_TRUE(shown(lm().AdNotready));
  EXPECT_EQ(ads()->calls, asked) << "nothing asked";
  EXPECT_EQ(Time::timeScale(), 0) << "the game stays stopped behind it";
  EXPECT_TRUE(lm().PopupOn);
}

TEST_F(Refills, DecliningAsksForAnInterstitialUnlessAdsAreOffOrTheNetworkIs) {
  struct Case {
    const char* name;
    bool removeAds, online;
    int asked;
  };
  for (const Case c : {Case{"Asked", false, true, 1}, Case{"AdsRemoved", true, true, 0},
                       Case{"Offline", false, false, 0}}) {
    SCOPED_TRACE(c.name);
    drive();
    // Written in both cases and after the boot, so the AdsRemoved round cannot leak into the
    // Offline one.
    Prefs::setInt("RemoveAds", c.removeAds ? 1 : 0);
    platform::headless::DeviceControl::setInternetReachability(
        c.online ? NetworkReachability::ReachableViaLocalAreaNetwork
                 : NetworkReachability::NotReachable);
    const size_t before = ads()->calls.size();
    lm().NoPress();
    // An ASSERT, because back() below needs a list that is not empty.
    ASSERT_EQ(ads()->calls.size(), before + static_cast<size_t>(c.asked));
    if (c.asked) {
      EXPECT_EQ(ads()->calls.back(), "interstitial");
    }
  }
}

}  // namespace
}  // namespace gameplay_tests
