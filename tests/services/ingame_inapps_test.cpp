/*
 * Tests the car offers of the open world, which open either from a countdown or when the player
 * tries to enter a locked parked car. A timed page slows the game, pauses the countdown and can
 * lend the car for one drive against a rewarded ad; the page of a parked car counts ads towards
 * owning it. Tests open the world first, set the countdown directly instead of waiting for it, and
 * pay an ad by calling its stored reward callback. Most effects of a reward are checked one frame
 * later. Offer id and car number differ by kFirstLockedCar.
 */
#include "services/ingame_inapps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "platform/headless/log.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "tests/gameplay/open_world_fixture.h"
#include "tests/support/run_script.h"

namespace gameplay_tests {
namespace {

// The open world with its offer director; the intro cutscene has been seen.
class Offers : public OpenWorld {
 protected:
  void SetUp() override {
    OpenWorld::SetUp();
    // Each test gets a fresh store in memory, so no reward count or owned car carries over. It is
    // prepared before open(), which is when the world is built.
    store_ = PrefsStore::memory();
    store_->setInt("OneTimeCustscene", 1);
  }
  IngameInapps& offers() { return *IngameInapps::Instance; }
  std::string countdown() { return offers().OfferLoadingText->text(); }
  bool countdownShown() { return shown(&offers().OfferLoadingText->object()); }
  // The frame the countdown text stands in, shown and hidden with it.
  bool frameShown() { return offers().OfferLoadingText->object().parent()->activeSelf(); }
  // Runs the countdown out; returns the offer id whose page opened.
  int timedPage() {
    // 0.01 s is shorter than a frame of 1/60 s, so a single frame ends the countdown. This works
    // only while nothing holds it: an earlier page must have been closed and an id must still be
    // on offer.
    offers().inappTimer = 0.01f;
    h().runFrames(1);
    EXPECT_TRUE(offers().ShowRandomInapp);
    return offers().RandomNum;
  }
  // Each page has its own buttons, named with the offer id at the end.
  void tapIndexed(const std::string& name, int id) { EXPECT_TRUE(tap(name + std::to_string(id))); }
};

TEST_F(Offers, TheCountdownRunsOnFootShowsItsLastSecondsAndOpensADrawnPage) {
  open();
  ASSERT_FALSE(mode().UserInCar);
  const int mrecs = adCount("mrec");
  // One frame takes 5.45 down to about 5.43, and the text shows the whole seconds only, so 5.
  offers().inappTimer = 5.45f;
  h().runFrames(1);
  EXPECT_TRUE(countdownShown());
  EXPECT_EQ(countdown(), "Showing Offer in 5");
  // The extra 1/60 is used up by the next frame, leaving 0.3 s: the text reads 0 while the page is
  // still closed and time runs normally.
  offers().inappTimer = 0.3f + 1.0f / 60;
  h().runFrames(1);
  EXPECT_EQ(countdown(), "Showing Offer in 0");
  EXPECT_FLOAT_EQ(Time::timeScale(), 1);

  h().runFor(0.3);
  // The drawn id indexes the pages, the crosses and the car entries alike, so these have to stay
  // in the same order.
  const int id = offers().RandomNum;
  EXPECT_FALSE(countdownShown());
  EXPECT_FALSE(frameShown());
  EXPECT_FLOAT_EQ(Time::timeScale(), IngameInapps::kOfferTimeScale);
  // The countdown is refilled when the page opens, not when it closes; it then stands still until
  // the page is gone.
  EXPECT_FLOAT_EQ(offers().inappTimer, offers().inappShowTimer);
  EXPECT_TRUE(shown(offers().inappsPanel));
  EXPECT_TRUE(shown(offers().inapps[id]));
  EXPECT_TRUE(shown(offers().CrossButtons[id]));
  EXPECT_TRUE(lm().PopupOn);
  EXPECT_FALSE(shown(offers().inAppCarIDs[id]->UnlockWithRewardButton));  // timed page
  EXPECT_EQ(adCount("mrec"), mrecs + 1);
  const float held = offers().inappTimer;
  h().runFor(2);
  EXPECT_FLOAT_EQ(offers().inappTimer, held);  // holds while the page is open
}

// One reason for the countdown to stand still, applied by `hold` once the countdown is visibly
// running.
struct HoldCase {
  const char* name;
  std::function<void(OpenWorld&, IngameInapps&)> hold;
  bool hidesText = true;  // the switch and an open page leave the text as it is
};

class CountdownHold : public Offers, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(CountdownHold, StopsTheCountdownAndHidesItsText) {
  open();
  // Three seconds is low enough for the text to be visible and high enough that a countdown that
  // wrongly kept running would show as about 2 instead of reaching zero and being refilled.
  offers().inappTimer = 3;
  h().runFrames(1);
  ASSERT_TRUE(countdownShown());
  ASSERT_TRUE(frameShown());
  GetParam().hold(*this, offers());
  const float before = offers().inappTimer;
  h().runFor(1);
  EXPECT_FLOAT_EQ(offers().inappTimer, before);
  if (GetParam().hidesText) {
    EXPECT_FALSE(countdownShown());
    EXPECT_FALSE(frameShown());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Holds, CountdownHold,
    ::testing::Values(
        HoldCase{"SwitchOff", [](OpenWorld&, IngameInapps& o) { o.showOfferSwitch = false; },
                 false},
        HoldCase{"NoIdLeft", [](OpenWorld&, IngameInapps& o) { o.inAppInts.clear(); }},
        HoldCase{"PopupOn",
                 [](OpenWorld&, IngameInapps&) { LevelManager::instance->PopupOn = true; }},
        HoldCase{
            "Cutscene",
            [](OpenWorld&, IngameInapps&) { LevelManager::instance->Cutscene->setActive(true); }},
        HoldCase{"ObjectivePanel",
                 [](OpenWorld&, IngameInapps&) {
                   LevelManager::instance->GameObjectivePanel->setActive(true);
                 }},
        HoldCase{
            "Mission",
            [](OpenWorld&, IngameInapps&) {
              // The mission component is added disabled so that its own update does not interfere;
              // the countdown looks only at the flag.
              if (!MissionSystem::Instance)
                Object::create("MissionSystem").addComponent<MissionSystem>().setEnabled(false);
              MissionSystem::Instance->isMissionActive = true;
            }},
        HoldCase{"TimedPageOpen", [](OpenWorld&, IngameInapps& o) { o.ShowRandomInapp = true; },
                 false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Offers, TheDrawOffersOnlyIdsStillOnOfferAndReachesTheLastOne) {
  open();
  offers().inAppInts = {2, 5};
  std::set<int> drawn;
  // With two ids, forty draws make it very unlikely that one of them never comes up, so the set
  // comparison checks both that each is reachable and that no other id is drawn.
  for (int i = 0; i < 40; ++i) {
    drawn.insert(timedPage());
    // The page has to be closed, because an open one would stop the next countdown.
    offers().CrossPress();
  }
  EXPECT_EQ(drawn, (std::set<int>{2, 5}));

  // A list of one is the edge of the draw: the last remaining id must still come up.
  offers().inAppInts = {6};
  EXPECT_EQ(timedPage(), 6);
}

TEST_F(Offers, AnAdPushesANearOfferBackUnlessAPageIsOpen) {
  open();
  struct Case {
    float left, after;
  };
  // Below 20 s left, 15 s are added: 19.5 becomes 34.5. Exactly 20 is already far enough away and
  // stays.
  for (const Case c : {Case{10, 25}, Case{19.5f, 34.5f}, Case{20, 20}, Case{30, 30}}) {
    offers().inappTimer = c.left;
    offers().ResetInappTimer();
    EXPECT_FLOAT_EQ(offers().inappTimer, c.after) << c.left;
  }
  // With a page open, even 10 s left is not pushed back.
  offers().showInapps(0);
  offers().inappTimer = 10;
  offers().ResetInappTimer();
  EXPECT_FLOAT_EQ(offers().inappTimer, 10);
}

// The whole game through the runner, with the real ad manager: getting into
// the garage's car shows an interstitial. With 19.5 s left on the countdown
// it pushes the offer back by 15 s; with 29.5 s left it leaves it alone. The
// way out waits for the ad to close.
TEST(OfferPushBack, ARealInterstitialInGamePlayPushesOnlyANearOfferBack) {
  // Plays one scripted run and returns the time at which the text first shows 5, or -1 when it
  // never does. `adAt` holds the extra script lines that cause the ad and is empty for the run to
  // compare with.
  auto countdownStart = [](const std::string& adAt) {
    const std::string script =
        "wait 3.5\nload-scene GamePlay\ntap onGameObjectiveClose\nwait 1\nwalk-to ParkedCar0\n" +
        adAt + "wait 70\n";
    const testing_support::PlayedRun run = testing_support::playGameScript(script);
    EXPECT_EQ(run.code, 0) << run.err << run.out;
    if (!adAt.empty()) {
      EXPECT_TRUE(testing_support::tracedInOrder(
          run.out, {"tap GetinBtn", "ad show mediation interstitial", "tap GetOutBtn"}));
    }
    const size_t at = run.out.find(" text OfferLoadingText \"Showing Offer in 5\"");
    EXPECT_NE(at, std::string::npos) << run.out;
    // Steps back to the start of the matching line, where the trace prints its time; stod() stops
    // at the first character that is not part of the number.
    return at == std::string::npos ? -1.0 : std::stod(run.out.substr(run.out.rfind('\n', at) + 1));
  };
  // With no ad the countdown's last 5.5 s start at 64.033 s.
  const double plain = countdownStart("");
  ASSERT_NEAR(plain, 64.033, 0.001);
  const std::string getInAndOut = "tap GetinBtn\nwait 2.5\ntap GetOutBtn\n";
  // The plain countdown ends at about 64.033 + 5.5 = 69.53 s. An ad at 50 s finds 19.5 s left and
  // moves it, one at 40 s finds 29.5 s left and does not.
  EXPECT_NEAR(countdownStart("wait 42.3\n" + getInAndOut), plain + 15, 0.001);  // at 50 s
  EXPECT_NEAR(countdownStart("wait 32.3\n" + getInAndOut), plain, 0.001);       // at 40 s
}

TEST_F(Offers, ThreeAdsFromALockedParkedCarUnlockItForGood) {
  open();
  DummyCar& locked = worldCar(8);  // offer 1
  walkTo(locked);
  ASSERT_TRUE(tap("GetinBtn"));
  ASSERT_TRUE(shown(offers().inapps[1]));
  EXPECT_FLOAT_EQ(Time::timeScale(), 1);  // only the timer slows the game
  EXPECT_TRUE(shown("UnlockWithRewardButton1"));
  // Set after the page is open, so the goal of three applies from the first tap on.
  offers().RewardsRequired[1] = 3;

  tapIndexed("UnlockWithRewardButton", 1);
  ads()->rewards.back()();
  EXPECT_EQ(h().prefs().getInt("RewardScene1"), 1);
  tapIndexed("UnlockWithRewardButton", 1);
  ads()->rewards.back()();
  EXPECT_EQ(h().prefs().getInt("RewardScene1"), 2);
  // The text is written at the tap from the count stored so far: the second tap saw 1, and its
  // reward then raised the store to 2.
  EXPECT_EQ(offers().RewardSeenText[1]->text(), "1");  // the figure catches up at the next tap
  EXPECT_FALSE(h().prefs().hasKey("Car8"));
  tapIndexed("UnlockWithRewardButton", 1);
  EXPECT_EQ(adCount("rewarded"), 3);
  ads()->rewards.back()();
  h().runFrames(1);

  // The third reward stores the car as owned, takes its offer out of the draw, closes the page and
  // puts the player straight into the car.
  EXPECT_EQ(h().prefs().getInt("Car8"), 1);
  EXPECT_EQ(std::count(offers().inAppInts.begin(), offers().inAppInts.end(), 1), 0);
  ASSERT_TRUE(lm().activeCar);
  EXPECT_EQ(car().object().name(), "PlayerCar8");
  // The parked car itself is the one taken, not a copy placed next to it.
  EXPECT_EQ(lm().drivenDummyCar.get(), &locked);
  EXPECT_TRUE(locked.Purchased);
  EXPECT_FALSE(shown(offers().inappsPanel));
  EXPECT_FALSE(lm().PopupOn);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1);
}

TEST_F(Offers, AnUnlockTapCountsWithoutAnAdManagerOrAPaidAd) {
  Boot boot;
  boot.ads = false;
  open("GamePlay", boot);
  offers().showInapps(3);
  tapIndexed("UnlockWithRewardButton", 3);
  tapIndexed("UnlockWithRewardButton", 3);
  // Without an ad manager the taps are counted in memory only. The text follows that counter,
  // while RewardScene3 is not written and the page stays open.
  EXPECT_EQ(offers().RewardCounter, 2);
  EXPECT_EQ(offers().RewardSeenText[3]->text(), "2");  // no stored count yet
  EXPECT_FALSE(h().prefs().hasKey("RewardScene3"));
  EXPECT_TRUE(shown(offers().inapps[3]));
}

TEST_F(Offers, DrivingATimedOfferOnceOnFootPlacesTheCarAtTheWalker) {
  open();
  // Taken before the page opens, as the place where the granted car has to appear.
  const Vec3 at = corvin().transform().position();
  const Quat facing = corvin().transform().rotation();
  const int id = timedPage();
  tapIndexed("showAd", id);
  ASSERT_EQ(adCount("rewarded"), 1);
  EXPECT_FALSE(lm().activeCar);  // nothing before the reward
  ads()->rewards.back()();
  h().runFrames(1);
  ASSERT_TRUE(lm().activeCar);
  EXPECT_EQ(car().object().name(), "PlayerCar" + std::to_string(world::kFirstLockedCar + id));
  EXPECT_LT(distance(car().transform().position(), at), 0.01f);
  // The angle comes from adding 3 to the quaternion's y and normalising. For a walker facing (0,
  // 0, 0, 1) that is (0, 3, 0, 1) / sqrt(10), and 2 * acos(1 / sqrt(10)) is about 143.1 degrees.
  EXPECT_NEAR(angle(car().transform().rotation(), facing), 143.1f, 0.1f);  // y + 3, normalised
  EXPECT_FALSE(lm().drivenDummyCar->Watched);                              // cleared on entry
  EXPECT_FLOAT_EQ(Time::timeScale(), 1);
  EXPECT_FALSE(offers().ShowRandomInapp);
  EXPECT_FALSE(lm().PopupOn);
}

TEST_F(Offers, WithoutAnAdManagerDriveOnceGrantsTheCarAtOnce) {
  Boot boot;
  boot.ads = false;
  open("GamePlay", boot);
  const int id = timedPage();
  // With no ad to wait for, the tap itself grants the car, and no reward callback is involved.
  tapIndexed("showAd", id);
  h().runFrames(1);
  ASSERT_TRUE(lm().activeCar);
  EXPECT_EQ(car().object().name(), "PlayerCar" + std::to_string(world::kFirstLockedCar + id));
}

TEST_F(Offers, ACarGrantedWhileDrivingTakesTheDrivenCarsPlaceWhichStaysHidden) {
  open();
  DummyCar& first = garageCar();
  getInto(first);
  // Keeps the car from rolling or settling, so the position noted here is still its position when
  // the new car takes over.
  body().isKinematic = true;
  const Vec3 at = car().transform().position();
  const int id = timedPage();
  tapIndexed("showAd", id);
  ads()->rewards.back()();
  h().runFrames(1);
  EXPECT_EQ(car().object().name(), "PlayerCar" + std::to_string(world::kFirstLockedCar + id));
  EXPECT_LT(distance(car().transform().position(), at), 0.01f);
  EXPECT_FALSE(first.object().activeSelf());  // its parked copy is not put back
  // The switch-over mark has to be cleared again, or it would still be set for the next car
  // change.
  EXPECT_FALSE(offers().OfferSwitchCar);
}

TEST_F(Offers, ATimedOfferPaidByAParkedCarInReachMarksThatCarAndPlacesNoCopy) {
  open();
  // With a parked car in reach, the reward goes to that car: the player drives car 4 whatever id
  // was drawn, and `id` only picks the button.
  DummyCar& near = worldCar(4);
  walkTo(near);
  const int id = timedPage();
  tapIndexed("showAd", id);
  ads()->rewards.back()();
  h().runFrames(1);
  EXPECT_EQ(lm().drivenDummyCar.get(), &near);
  EXPECT_EQ(car().object().name(), "PlayerCar4");
}

TEST_F(Offers, TheLightningOfOfferSixShowsFortySecondsOfRealTimeAfterATimedPage) {
  open();
  offers().inAppInts = {6};
  timedPage();
  // The page is still open and the game slowed, so a delay counted in game time would not have
  // ended after these 40.2 s.
  h().runFor(39);
  EXPECT_FALSE(shown(offers().C632ndLightening));
  h().runFor(1.2);
  EXPECT_TRUE(shown(offers().C632ndLightening));
}

TEST_F(Offers, TheCrossClosesThePageAndAsksForTheInterstitialOnlyWhenTheHolderSaysSo) {
  open();
  timedPage();
  // PopUpId keeps the id of the page after it has closed, so the cross can still be looked up by
  // it below.
  tapIndexed("CrossButtons", offers().PopUpId);
  EXPECT_FALSE(shown(offers().inappsPanel));
  EXPECT_FALSE(lm().PopupOn);
  EXPECT_FALSE(offers().offerCar);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1);
  EXPECT_EQ(offers().CrossButtons[offers().PopUpId]->transform().localScale().x, 0);
  EXPECT_EQ(adCount("interstitial"), 0);  // no holder

  // The same steps with the switch on now add exactly one interstitial.
  remote().showOfferCrossAd = true;
  timedPage();
  tapIndexed("CrossButtons", offers().PopUpId);
  EXPECT_EQ(adCount("interstitial"), 1);
}

TEST_F(Offers, IdsWithoutAPageAreLoggedAndOpenNothing) {
  open();
  // The first id beyond each end of the valid range 0 to kOfferCount - 1.
  for (int id : {-1, world::kOfferCount}) {
    offers().showInapps(id);
    offers().showAd(id);
    EXPECT_TRUE(platform::headless::LogControl::contains(
        Log::Level::Error, "IngameInapps: no offer page " + std::to_string(id)));
  }
  EXPECT_FALSE(shown(offers().inappsPanel));
  EXPECT_FALSE(lm().PopupOn);
  EXPECT_EQ(adCount("rewarded"), 0);
}

// A page whose car has no parked template pays nothing: no copy, and the
// next locked car still asks for its own offer.
TEST_F(Offers, AnOfferedCarWithoutAParkedTemplateIsLoggedAndGrantsNothing) {
  open();
  offers().inAppInts = {1};
  // Car numbers end at kCarCount - 1, so this one has no parked car to copy.
  offers().inAppCarIDs[1]->CarId = world::kCarCount;
  timedPage();
  tapIndexed("showAd", 1);
  ads()->rewards.back()();
  h().runFrames(1);
  EXPECT_TRUE(platform::headless::LogControl::contains(
      Log::Level::Error,
      "IngameInapps: no parked car " + std::to_string(world::kCarCount) + " to place"));
  // The ad was paid but no car came, and the unused grant must not carry over to the locked car
  // tried next.
  EXPECT_FALSE(lm().activeCar);

  walkTo(worldCar(8));  // offer 1
  ASSERT_TRUE(tap("GetinBtn"));
  EXPECT_TRUE(shown(offers().inapps[1]));
  EXPECT_FALSE(lm().activeCar);
}

TEST_F(Offers, ARewardArrivingAfterTheSceneWentIsDropped) {
  open();
  const int id = timedPage();
  tapIndexed("showAd", id);
  // The callback stays in the ad fake's list while the world it was made in is destroyed. Calling
  // it now must not reach the old objects or bring a level manager back.
  h().app().loadSceneNow("Elsewhere");
  h().runFrames(1);
  ads()->rewards.back()();
  h().runFrames(1);
  EXPECT_FALSE(LevelManager::instance);
}

}  // namespace
}  // namespace gameplay_tests
