/*
 * Runs an AdsManager on a headless platform and checks which ad calls it makes, in what order, and
 * which requests get paid. A test that needs switches stores them in configure before it boots, so
 * the manager starts with them; mark() then cuts the journal, so a comparison sees just the calls
 * that follow. Ads move by hand: fillNetwork() and answerMediation() answer waiting loads, the
 * control classes close what is showing, and h advances frames and time. Many table tests boot
 * again for each row, so that one row's ads, counters and waiting rewards do not reach the next.
 */
#include "services/ads_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ads.h"
#include "platform/app.h"
#include "platform/headless/ads.h"
#include "platform/headless/log.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "tests/services/ads_fixture.h"

using namespace platform;
using testing_support::AdsTest;
using Calls = std::vector<std::string>;

namespace {

// The journal without the readiness and consent questions.
Calls actions() {
  Calls out;
  // rfind(text, 0) can match only at position 0, so it is a starts-with test. With the questions
  // gone the tables list just the calls that have an effect, and since whole lists are compared,
  // an extra, absent or reordered call still fails the row.
  for (const auto& c : platform::headless::AdJournal::calls())
    if (c.rfind("mediation isReady", 0) != 0 && c.rfind("mediation hasUserConsent", 0) != 0)
      out.push_back(c);
  return out;
}

// A mediation request that is served makes two show calls, first without a placement and then with
// one, so the tables list both strings in that order. They must equal the journal text to the last
// character, including the bare customData= at the end.
const std::string kShowInter = "mediation show interstitial med-inter placement= customData=";
const std::string kShowInterPlaced =
    "mediation show interstitial med-inter placement=placement customData=";
const std::string kShowRewarded = "mediation show rewarded med-rewarded placement= customData=";
const std::string kShowRewardedPlaced =
    "mediation show rewarded med-rewarded placement=placement customData=";
const std::string kLoadMedInter = "mediation load interstitial med-inter";
const std::string kLoadMedRewarded = "mediation load rewarded med-rewarded";
const std::string kShowNetInter = "network show interstitial net-inter-1";
const std::string kLoadNetRewarded = "network load rewarded net-rewarded";
const std::string kLoadNetRewardedInter = "network load rewarded-interstitial net-rewarded-inter";

// Start-up ------------------------------------------------------------------------------------

TEST_F(AdsTest, StartUpAsksConsentStartsTheNetworkSdkAndLoadsByFlag) {
  struct Case {
    const char* name;
    // One value drives all four optional preloads: rewarded, the second and third interstitial,
    // and the rewarded interstitial.
    bool flags;
    Calls expected;
  };
  // These calls come first whatever the flags are. Consent is asked before the network SDK is
  // initialized, and the loads follow both.
  const Calls head = {"consent update underAge=false geography=EEA devices=[\"\"]",
                      "network initialize", "network raiseAdEventsOnMainThread on"};
  // Appends to a copy, so head stays unchanged for the next row.
  auto with = [&](Calls tail) {
    Calls all = head;
    all.insert(all.end(), tail.begin(), tail.end());
    return all;
  };
  // Flags off gives two loads, the first interstitial and the app-open ad. Flags on gives six,
  // with the rewarded ad at the front and the app-open ad still last.
  const std::vector<Case> cases = {
      {"scene flags off", false,
       with({"network load interstitial net-inter-1", "network load app-open net-app-open"})},
      {"scene flags on", true,
       with({kLoadNetRewarded, "network load interstitial net-inter-1",
             "network load interstitial net-inter-2", "network load interstitial net-inter-3",
             kLoadNetRewardedInter, "network load app-open net-app-open"})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The lambda refers to c instead of copying it, so it is valid only while cases lives. It has
    // to be set again before each boot().
    configure = [&](AdsManager& a) {
      a.UsePreLoadRewarded = a.UseInterstitial2 = a.UseInterstitial3 =
          a.UsePreLoadRewardedInterstitial = c.flags;
    };
    boot();
    EXPECT_EQ(platform::headless::AdJournal::calls(), c.expected);
    // Slot numbers do not shift when a preload is off: the first waiting load is slot 0, the
    // rewarded ad, with the flags on, and slot 1, the first interstitial, with them off.
    EXPECT_EQ(platform::headless::NetworkAdsControl::pendingLoads()[0].slot, c.flags ? 0 : 1);
  }
}

// The swap covers every network id, even that of a slot which is not switched on, such as the
// third interstitial here. Both banners and the medium rectangle share one sample id.
TEST_F(AdsTest, TestAdSwapsTheNetworkIdsForTheSampleIdsAndLeavesTheMediationIds) {
  configure = [](AdsManager& a) {
    a.TestAd = true;
    a.UseInterstitial2 = true;
  };
  boot();
  EXPECT_EQ(ads().networkInterstitialAdUnitId, AdsManager::TEST_INTERSTITIAL_ID);
  EXPECT_EQ(ads().networkInterstitialAdUnitId2, AdsManager::TEST_INTERSTITIAL_ID);
  EXPECT_EQ(ads().networkInterstitialAdUnitId3, AdsManager::TEST_INTERSTITIAL_ID);
  EXPECT_EQ(ads().networkBannerAdUnitId1, AdsManager::TEST_BANNER_ID);
  EXPECT_EQ(ads().networkBannerAdUnitId2, AdsManager::TEST_BANNER_ID);
  EXPECT_EQ(ads().networkMediumRectAdUnitId, AdsManager::TEST_BANNER_ID);
  EXPECT_EQ(ads().networkRewardedAdUnitId, AdsManager::TEST_REWARDED_ID);
  EXPECT_EQ(ads().networkRewardedInterstitialAdUnitId, AdsManager::TEST_REWARDED_INTERSTITIAL_ID);
  EXPECT_EQ(ads().networkAppOpenAdUnitId, AdsManager::TEST_APP_OPEN_ID);
  // The first and second interstitial now load under the same id, so the count for that id is 2:
  // one load for each of the two slots.
  EXPECT_EQ(pendingNetwork(AdsManager::TEST_INTERSTITIAL_ID), 2);
  EXPECT_EQ(ads().mediatorID->InterstitialadUnitId, "med-inter");
  // Compares addresses: the active mediation ids are the Android object itself, not an equal copy.
  EXPECT_EQ(ads().mediatorID.get(), ads().Android_Mediator_ID.get());
}

TEST_F(AdsTest, TheMediationSdkStartsOneGameSecondLaterAndAsksForConsentWithoutIt) {
  boot();
  // With the time scale at 0, three real seconds add no game time, so the one-second delay has not
  // moved when the scale goes back to 1.
  Time::setTimeScale(0);
  h->runFor(3);
  EXPECT_FALSE(platform::headless::MediationAdsControl::initializeCalled());
  Time::setTimeScale(1);
  // 0.95 s of game time is still short of the second. The 0.1 s run below takes it to 1.05 s, so
  // the start falls inside that last step.
  h->runFor(0.95);
  EXPECT_FALSE(platform::headless::MediationAdsControl::initializeCalled());
  mark();
  // Must be set before the SDK starts, because the start itself leads to the consent question and,
  // with no consent given, to the dialog.
  platform::headless::ConsentInformationControl::setConsentStatus(ConsentStatus::Required);
  h->runFor(0.1);
  EXPECT_EQ(platform::headless::AdJournal::calls(),
            (Calls{"mediation initialize", "mediation hasUserConsent",
                   "plugin mediation.sdk.Plugin showConsentDialog"}));
}

TEST_F(AdsTest, InitialisedSetsUpEveryFormatOrOnlyTheRewardedOnceAdsAreRemoved) {
  // The row with ads in place runs first, so the empty handler expected in the second row also
  // shows that nothing is carried over from the earlier boot.
  for (int removed : {0, 1}) {
    SCOPED_TRACE(removed);
    boot();
    // Gets past the one-second delay before the mediation SDK starts. The preference is written
    // after that and before reportInitialized(), so it is the initialized callback that has to
    // read it.
    h->runFor(1.1);
    h->prefs().setInt("RemoveAds", removed);
    platform::headless::MediationAdsControl::reportInitialized();
    EXPECT_EQ(pendingMediation(AdFormat::Interstitial), removed ? 0 : 1);
    EXPECT_EQ(pendingMediation(AdFormat::Rewarded), 1);
    // With ads removed the interstitial gets neither a load nor a hidden handler, while the
    // rewarded ad is still requested.
    EXPECT_EQ(MediationAds::events(AdFormat::Interstitial).onAdHidden.empty(), removed == 1);
  }
}

// The interstitial request ------------------------------------------------------------------------

TEST_F(AdsTest, InterstitialFollowsTheReadinessAndSwitchTable) {
  struct Case {
    // ready says whether a mediation interstitial is loaded; mediator and network are the two
    // source switches. The network ad is loaded in every row, so only its switch decides whether
    // it can appear.
    bool ready, mediator, network;
    Calls expected;
  };
  // Mediation wins when it is both ready and switched on. If it is switched on but not ready, it
  // is asked to load and the network ad fills in when its own switch allows it. If it is switched
  // off, a ready mediation ad is passed over and no load is asked for.
  const std::vector<Case> cases = {
      {true, true, true, {kShowInter, kShowInterPlaced}},
      {true, false, true, {kShowNetInter}},
      {true, false, false, {}},
      {false, true, true, {kLoadMedInter, kShowNetInter}},
      {false, false, true, {kShowNetInter}},
      {false, true, false, {kLoadMedInter}},
      {false, false, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ready << c.mediator << c.network);
    configure = [&](AdsManager& a) {
      a.adSwitchRemote = true;
      a.MediatorInterstitialADSwitch = c.mediator;
      a.NetworkInterstitialADSwitch = c.network;
    };
    bootToGamePlay();
    fillNetwork("net-inter-1");
    // In the other rows the load stays unanswered, which is what makes mediation not ready.
    if (c.ready) answerMediation(AdFormat::Interstitial, true);
    mark();
    ads().ShowInterstitialWithMediation();
    // A mediation show is queued for the next frame, so the journal is complete only after one has
    // run.
    h->runFrames(1);
    EXPECT_EQ(actions(), c.expected);
    // Readiness is asked exactly once per request, even when the mediation switch is off. The
    // app-open block below is likewise raised in every row, including those that show nothing.
    EXPECT_EQ(platform::headless::AdJournal::count("mediation isReady interstitial med-inter"), 1);
    EXPECT_EQ(ads().AppOpenCalls, 1);
    EXPECT_FALSE(ads().AllowedToShowAppOpenAd);
  }
}

TEST_F(AdsTest, RequestsResetTheGameplayCountdownOnlyInGamePlay) {
  struct Case {
    const char* name;
    const char* scene;
    bool master;
    bool rewarded;
    bool reset;
  };
  // The reset needs the GamePlay scene and a request that goes ahead. The master switch stops an
  // interstitial request at once but does not stop a rewarded one, so the second row resets with
  // the switch off.
  const std::vector<Case> cases = {
      {"interstitial in GamePlay", "GamePlay", true, false, true},
      {"rewarded in GamePlay", "GamePlay", false, true, true},
      {"interstitial with the master switch off", "GamePlay", false, false, false},
      {"interstitial in the menu", "MainMenu", true, false, false},
      {"rewarded in the menu", "MainMenu", true, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    configure = [&](AdsManager& a) { a.adSwitchRemote = c.master; };
    bootToGamePlay();
    h->app().loadSceneNow(c.scene);
    // 3 stands for a countdown already under way. A reset puts it back to CallTimer, clears the
    // one-time flag and hides the loading text together with its parent.
    gm().RemainingTime = 3;
    gm().onetimeShowInter = true;
    Object& text = gm().LoadingAdText->object();
    // Both objects are switched on first, because a reset can only be seen if there is something
    // to hide.
    text.parent()->setActive(true);
    text.setActive(true);
    mark();
    if (c.rewarded)
      ads().ShowRewardedWithMediation(nullptr, [] {});
    else
      ads().ShowInterstitialWithMediation();
    EXPECT_EQ(gm().RemainingTime, c.reset ? gm().CallTimer : 3);
    EXPECT_EQ(gm().onetimeShowInter, !c.reset);
    EXPECT_EQ(text.activeSelf(), !c.reset);
    EXPECT_EQ(text.parent()->activeSelf(), !c.reset);
    // A refused interstitial request leaves no trace: not even a readiness question is journaled
    // and no app-open block is taken.
    if (!c.master && !c.rewarded) {
      EXPECT_EQ(platform::headless::AdJournal::calls(), Calls{});
      EXPECT_EQ(ads().AppOpenCalls, 0);
    }
  }
}

TEST_F(AdsTest, RequestsWithoutAGameManagerSkipTheCountdownReset) {
  configure = [](AdsManager& a) { a.adSwitchRemote = true; };
  bootToGamePlay();
  // Both requests below would touch the countdown in GamePlay, so they have to cope with the
  // manager being gone.
  destroy(gm().object());
  h->runFrames(1);
  ads().ShowInterstitialWithMediation();
  ads().ShowRewardedWithMediation(nullptr, [] {});
  EXPECT_EQ(ads().AppOpenCalls, 3);  // the rewarded fall-back asks for one more
}

// The rewarded request ----------------------------------------------------------------------------

TEST_F(AdsTest, RewardedTakesTheFirstReadySource) {
  struct Case {
    const char* name;
    bool master;
    std::function<void(AdsTest&)> ready;
    Calls expected;
    // Expected number of app-open blocks. The rewarded request takes one, and a second comes
    // either from the rewarded interstitial path or from the interstitial fall-back.
    int blocks;
  };
  // The rows follow the order of preference: mediation rewarded, network rewarded, network
  // rewarded interstitial, then a plain interstitial as a fall-back that pays nothing. Order
  // inside a row matters too: a network rewarded ad is shown before mediation is asked to reload,
  // while the rewarded interstitial is shown after the reloads. With the master switch off the
  // fall-back is refused, which removes its show and its block, so 2 becomes 1.
  const std::vector<Case> cases = {
      {"mediation rewarded",
       true,
       [](AdsTest& t) { t.answerMediation(AdFormat::Rewarded, true); },
       {kShowRewarded, kShowRewardedPlaced},
       1},
      {"mediation rewarded, master off",
       false,
       [](AdsTest& t) { t.answerMediation(AdFormat::Rewarded, true); },
       {kShowRewarded, kShowRewardedPlaced},
       1},
      {"network rewarded",
       true,
       [](AdsTest& t) { t.fillNetwork("net-rewarded"); },
       {"network show rewarded net-rewarded", kLoadMedRewarded},
       1},
      {"network rewarded interstitial",
       true,
       [](AdsTest& t) { t.fillNetwork("net-rewarded-inter"); },
       {kLoadMedRewarded, kLoadNetRewarded,
        "network show rewarded-interstitial net-rewarded-inter"},
       2},
      {"nothing ready",
       true,
       [](AdsTest&) {},
       {kShowNetInter, kLoadMedRewarded, kLoadNetRewarded, kLoadNetRewardedInter},
       2},
      {"nothing ready, master off",
       false,
       [](AdsTest&) {},
       {kLoadMedRewarded, kLoadNetRewarded, kLoadNetRewardedInter},
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    configure = [&](AdsManager& a) {
      a.adSwitchRemote = c.master;
      a.NetworkInterstitialADSwitch = true;
      a.UsePreLoadRewarded = a.UsePreLoadRewardedInterstitial = true;
    };
    bootToGamePlay();
    // Loaded in every row, so an interstitial that wrongly replaces a rewarded source would appear
    // in the list.
    fillNetwork("net-inter-1");
    c.ready(*this);
    mark();
    int paid = 0;
    askRewarded(paid, feature);
    h->runFrames(1);
    EXPECT_EQ(actions(), c.expected);
    EXPECT_EQ(ads().AppOpenCalls, c.blocks);
    // Showing an ad pays nothing by itself; no row reports a reward.
    EXPECT_EQ(paid, 0);
  }
}

// No frame is run between the request and the close, because a network ad is shown within the
// request itself, unlike a mediation ad.
TEST_F(AdsTest, ANetworkRewardedAdPaysOnlyOnItsReward) {
  configure = [](AdsManager& a) { a.UsePreLoadRewarded = a.UsePreLoadRewardedInterstitial = true; };
  for (AdFormat format : {AdFormat::Rewarded, AdFormat::RewardedInterstitial}) {
    for (RewardTiming reward : {RewardTiming::None, RewardTiming::BeforeClose}) {
      SCOPED_TRACE(adFormatName(format));
      bootToGamePlay();
      NetworkAdPtr ad =
          fillNetwork(format == AdFormat::Rewarded ? "net-rewarded" : "net-rewarded-inter");
      // Plants an action as if an earlier mediation request had left it waiting. The new request
      // must clear it even though a network ad serves it, or a later mediation reward could pay
      // the old one.
      ads().AdToCall = RewardAction(nullptr, [] {});
      int paid = 0;
      askRewarded(paid, feature);
      EXPECT_FALSE(ads().AdToCall);
      platform::headless::NetworkAdsControl::close(*ad, reward);
      EXPECT_EQ(paid, reward == RewardTiming::None ? 0 : 1);
    }
  }
}

TEST_F(AdsTest, NetworkRewardedInterstitialWithoutAnAdPaysNothingAndFallsBack) {
  configure = [](AdsManager& a) { a.adSwitchRemote = a.NetworkInterstitialADSwitch = true; };
  bootToGamePlay();
  fillNetwork("net-inter-1");
  mark();
  int paid = 0;
  // Called directly, without the rewarded request in front. The two blocks counted below are
  // therefore its own and the one from the interstitial it falls back to.
  ads().ShowNetworkRewardedInterstitial(RewardAction(nullptr, [&] { ++paid; }));
  EXPECT_EQ(paid, 0);
  EXPECT_EQ(actions(),
            (Calls{kShowNetInter, kLoadMedRewarded, kLoadNetRewarded, kLoadNetRewardedInter}));
  EXPECT_EQ(ads().AppOpenCalls, 2);
}

// Where a mediation reward waits, and when it is paid or dropped.
TEST_F(AdsTest, AMediationRewardIsPaidOnlyToItsOwnLiveRequest) {
  struct Case {
    const char* name;
    bool owned;
    // Runs while the first ad is on screen. It may make a second request, whose payments are
    // counted in later.
    std::function<void(AdsTest&, int& later)> then;
    int paid;
    int laterPaid;
  };
  // The action outlives the hidden event, so a reward that arrives afterwards still pays. It is
  // dropped when a newer request comes in or when its owner is gone. An action without an owner
  // has no such tie and is paid even after the scene has changed.
  const std::vector<Case> cases = {
      {"reward, then hidden", true,
       [](AdsTest&, int&) {
         platform::headless::MediationAdsControl::close(AdFormat::Rewarded,
                                                        RewardTiming::BeforeClose);
       },
       1, 0},
      {"hidden, then reward", true,
       [](AdsTest&, int&) {
         platform::headless::MediationAdsControl::close(AdFormat::Rewarded,
                                                        RewardTiming::AfterClose);
       },
       1, 0},
      {"hidden only, then a request that finds nothing ready", true,
       [](AdsTest& t, int& later) {
         platform::headless::MediationAdsControl::close(AdFormat::Rewarded);
         t.askRewarded(later, t.feature);
         t.h->runFrames(1);
       },
       0, 0},
      {"hidden only, then another mediation show", true,
       [](AdsTest& t, int& later) {
         platform::headless::MediationAdsControl::close(AdFormat::Rewarded);
         // The first show used up the loaded ad, so a new one has to be filled before the second
         // request can reach mediation. The reward that follows then goes to later, giving 0 and
         // 1.
         t.answerMediation(AdFormat::Rewarded, true);
         t.askRewarded(later, t.feature);
         t.h->runFrames(1);
         platform::headless::MediationAdsControl::close(AdFormat::Rewarded,
                                                        RewardTiming::BeforeClose);
       },
       0, 1},
      {"the owner went with its scene", true,
       [](AdsTest& t, int&) {
         t.h->app().loadSceneNow("MainMenu");
         platform::headless::MediationAdsControl::close(AdFormat::Rewarded,
                                                        RewardTiming::BeforeClose);
       },
       0, 0},
      {"no owner, the scene gone", false,
       [](AdsTest& t, int&) {
         t.h->app().loadSceneNow("MainMenu");
         platform::headless::MediationAdsControl::close(AdFormat::Rewarded,
                                                        RewardTiming::BeforeClose);
       },
       1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    bootToGamePlay();
    answerMediation(AdFormat::Rewarded, true);
    int paid = 0, later = 0;
    askRewarded(paid, c.owned ? Ref<Component>(feature) : nullptr);
    h->runFrames(1);
    // One ad is up although the request makes two show calls. This is an ASSERT because the steps
    // in then() mean nothing without an ad on screen.
    ASSERT_EQ(platform::headless::MediationAdsControl::onScreen().size(), 1u);
    c.then(*this, later);
    EXPECT_EQ(paid, c.paid);
    EXPECT_EQ(later, c.laterPaid);
  }
}

TEST_F(AdsTest, ASecondRewardedRequestWhileTheFirstIsQueuedOrUpIsRefused) {
  bootToGamePlay();
  answerMediation(AdFormat::Rewarded, true);
  mark();
  int first = 0, second = 0, third = 0;
  askRewarded(first, feature);
  // Refused while the first is only queued. The refusal is logged and the request is not kept for
  // later: second is still 0 after the first ad has paid.
  askRewarded(second, feature);
  EXPECT_EQ(platform::headless::AdJournal::count(kShowRewarded), 0);  // queued for the next frame
  EXPECT_TRUE(platform::headless::LogControl::contains(Log::Level::Info, "rewarded ad refused"));
  h->runFrames(1);
  EXPECT_EQ(platform::headless::AdJournal::count(kShowRewarded), 1);
  EXPECT_EQ(platform::headless::AdJournal::count(kShowRewardedPlaced), 1);
  askRewarded(third, feature);  // on screen
  platform::headless::MediationAdsControl::close(AdFormat::Rewarded, RewardTiming::BeforeClose);
  EXPECT_EQ(std::vector<int>({first, second, third}), std::vector<int>({1, 0, 0}));

  // Once it is hidden the next request is served again.
  answerMediation(AdFormat::Rewarded, true);
  // Reuses third, which is still 0 from its refusal. It ends at exactly 1, so the refused request
  // was not paid on top of this one.
  askRewarded(third, feature);
  h->runFrames(1);
  platform::headless::MediationAdsControl::close(AdFormat::Rewarded, RewardTiming::BeforeClose);
  EXPECT_EQ(third, 1);
}

TEST_F(AdsTest, AFailedMediationRewardedShowReloadsAndKeepsTheWaitingAction) {
  bootToGamePlay();
  answerMediation(AdFormat::Rewarded, true);
  platform::headless::MediationAdsControl::setShowFails(true);
  int paid = 0;
  askRewarded(paid, feature);
  // Placed after the request and before the frame, so the count below holds only the loads caused
  // by the failing shows.
  mark();
  h->runFrames(1);
  EXPECT_EQ(platform::headless::AdJournal::count(kLoadMedRewarded), 2);  // one per failed show call
  // The action still waits after the failure, but the failed show no longer counts as an ad in
  // progress. The next request is therefore accepted and takes the action's place, which leaves
  // paid at 0 and next at 1.
  EXPECT_TRUE(AdsManager::NotifyReward);
  platform::headless::MediationAdsControl::setShowFails(false);
  answerMediation(AdFormat::Rewarded, true);
  int next = 0;
  askRewarded(next, feature);  // not refused
  h->runFrames(1);
  platform::headless::MediationAdsControl::close(AdFormat::Rewarded, RewardTiming::BeforeClose);
  EXPECT_EQ(paid, 0);
  EXPECT_EQ(next, 1);
}

// The app-open block --------------------------------------------------------------------------

TEST_F(AdsTest, AppOpenBlocksOverlapAndRunInRealTime) {
  configure = [](AdsManager& a) { a.adSwitchRemote = true; };
  bootToGamePlay();
  // Freezes game time, so only a timer that follows real time can end the blocks below.
  Time::setTimeScale(0);
  ads().ShowInterstitialWithMediation();
  h->runFor(3);
  ads().ShowInterstitialWithMediation();
  // Each request adds its own block instead of extending the first. They begin at 0 s and 3 s, so
  // they end at 5 s and 8 s.
  EXPECT_EQ(ads().AppOpenCalls, 2);
  h->runFor(2.1);  // 5 s after the first
  // At 5.1 s the first block has ended: the count drops from 2 to 1 and the flag is true again
  // while the second block is still counted.
  EXPECT_TRUE(ads().AllowedToShowAppOpenAd);
  EXPECT_EQ(ads().AppOpenCalls, 1);
  // Reaches 7.9 s, just short of the second block's end; the 0.2 s after it goes to 8.1 s.
  h->runFor(2.8);
  EXPECT_EQ(ads().AppOpenCalls, 1);
  h->runFor(0.2);  // 5 s after the second
  EXPECT_EQ(ads().AppOpenCalls, 0);
}

// Network loads and closes ------------------------------------------------------------------------

struct Slot {
  const char* unit;
  // A pointer to a member, read as ads().*slot.field. It names the field, not an ad, so it stays
  // valid across boots.
  NetworkAdPtr AdsManager::*field;
  std::function<void(AdsManager&)> request;
};
const std::vector<Slot>& slots() {
  static const std::vector<Slot> all = {
      {"net-inter-1", &AdsManager::networkInterstitial,
       [](AdsManager& a) { a.RequestNetworkInterstitial(); }},
      {"net-inter-2", &AdsManager::networkInterstitial2,
       [](AdsManager& a) { a.RequestNetworkInterstitial2(); }},
      {"net-inter-3", &AdsManager::networkInterstitial3,
       [](AdsManager& a) { a.RequestNetworkInterstitial3(); }},
      {"net-rewarded", &AdsManager::networkRewardedAd,
       [](AdsManager& a) { a.RequestNetworkRewarded(); }},
      {"net-rewarded-inter", &AdsManager::networkRewardedInterstitialAd,
       [](AdsManager& a) { a.RequestNetworkRewardedInterstitial(); }},
  };
  return all;
}

TEST_F(AdsTest, ANetworkLoadKeepsOnlyAnAdWithoutAnError) {
  struct Outcome {
    const char* name;
    bool withAd;
    // An error with code 0 is not the same as nullopt: the presence of an error rejects the ad,
    // whatever its code.
    std::optional<AdError> error;
    bool kept;
  };
  // The one outcome that keeps its ad comes last, so every rejected outcome is checked on a slot
  // that is still empty.
  const std::vector<Outcome> outcomes = {
      {"error code 3", false, AdError{3, "no fill"}, false},
      {"ad and error code 3", true, AdError{3, "no fill"}, false},
      {"no ad and no error", false, std::nullopt, false},
      {"no ad, error code 0", false, AdError{0, ""}, false},
      {"ad, error code 0", true, AdError{0, ""}, false},
      {"ad", true, std::nullopt, true},
  };
  configure = [](AdsManager& a) {
    a.UseInterstitial2 = a.UseInterstitial3 = true;
    a.UsePreLoadRewarded = a.UsePreLoadRewardedInterstitial = true;
    // Only these two data switches are set, for the first and third interstitial. That is why just
    // those two slots are expected to have a paid handler.
    a.FetchFallBackInterstitialAdData = a.FetchInterstitial3AdData = true;
  };
  boot();
  for (const auto& slot : slots()) {
    for (const auto& o : outcomes) {
      SCOPED_TRACE(std::string(slot.unit) + ": " + o.name);
      // Start-up has already requested each slot, so the first outcome answers that load. Later
      // ones need a new request, since a failed load is not retried.
      if (pendingNetwork(slot.unit) == 0) slot.request(ads());
      NetworkAdPtr ad = fillNetwork(slot.unit, o.withAd, o.error);
      EXPECT_EQ(ads().*slot.field != nullptr, o.kept);
      EXPECT_EQ(pendingNetwork(slot.unit), 0);  // no retry
      if (!o.kept) continue;
      EXPECT_TRUE(ad->onAdFullScreenContentClosed);
      // Wrapped in std::string so that the text is compared; two const char* would compare
      // addresses.
      const bool paid =
          slot.unit == std::string("net-inter-1") || slot.unit == std::string("net-inter-3");
      EXPECT_EQ(static_cast<bool>(ad->onAdPaid), paid);
    }
  }
}

TEST_F(AdsTest, AClosedNetworkAdIsDestroyedAndReloadedByItsSlotsRule) {
  for (bool preload : {false, true}) {
    configure = [&](AdsManager& a) {
      a.UsePreLoadRewarded = a.UsePreLoadRewardedInterstitial = preload;
    };
    boot();
    for (const auto& slot : slots()) {
      SCOPED_TRACE(std::string(slot.unit) + (preload ? " preloaded" : ""));
      if (pendingNetwork(slot.unit) == 0) slot.request(ads());
      NetworkAdPtr ad = fillNetwork(slot.unit);
      // Every slot gets the reward callback, so that one line serves both kinds of ad. No reward
      // is reported here.
      ad->show([](const AdReward&) {});
      platform::headless::NetworkAdsControl::close(*ad);
      EXPECT_TRUE(ad->destroyed());
      EXPECT_EQ(ads().*slot.field, nullptr);
      const bool rewarded = slot.field == &AdsManager::networkRewardedAd ||
                            slot.field == &AdsManager::networkRewardedInterstitialAd;
      // Reads as (!rewarded || preload) ? 1 : 0. An interstitial reloads after every close; a
      // rewarded slot does so only with its preload flag, so net-rewarded gives 0 in the first
      // pass and 1 in the second.
      EXPECT_EQ(pendingNetwork(slot.unit), !rewarded || preload ? 1 : 0);
    }
  }
}

TEST_F(AdsTest, AReplacedAdIsDestroyedAndItsLateCloseLeavesTheNewerOne) {
  configure = [](AdsManager& a) { a.AppOpenAfterInter = true; };
  boot();
  NetworkAdPtr first = fillNetwork("net-inter-1");
  first->show();
  ads().RequestNetworkInterstitial();
  NetworkAdPtr second = fillNetwork("net-inter-1");
  EXPECT_FALSE(first->destroyed());  // it is up: its close destroys it
  EXPECT_EQ(ads().networkInterstitial, second);
  ads().RequestNetworkInterstitial();
  NetworkAdPtr third = fillNetwork("net-inter-1");
  // The second ad was never shown, so no close would ever come for it; it is destroyed as soon as
  // the third replaces it.
  EXPECT_TRUE(second->destroyed());

  platform::headless::NetworkAdsControl::close(*first);
  EXPECT_TRUE(first->destroyed());
  // The late close cleans up only its own ad. It neither empties the slot nor starts a reload, but
  // it still counts as a closed interstitial and brings the app-open ad.
  EXPECT_EQ(ads().networkInterstitial, third);
  EXPECT_EQ(pendingNetwork("net-inter-1"), 0);
  EXPECT_EQ(ads().appOpenShows, 1);
}

TEST_F(AdsTest, AClosedInterstitialBringsTheAppOpenAdUnlessAdsAreRemoved) {
  struct Case {
    bool mediation, afterInter;
    int removed;
    int appOpens;
  };
  // Both sources follow the same rule: the app-open ad needs AppOpenAfterInter set and RemoveAds
  // at 0, so only the first row of each group of three expects one.
  const std::vector<Case> cases = {
      {false, true, 0, 1}, {false, true, 1, 0}, {false, false, 0, 0},
      {true, true, 0, 1},  {true, true, 1, 0},  {true, false, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mediation << c.afterInter << c.removed);
    configure = [&](AdsManager& a) {
      a.adSwitchRemote = a.MediatorInterstitialADSwitch = a.NetworkInterstitialADSwitch = true;
      a.AppOpenAfterInter = c.afterInter;
    };
    bootToGamePlay();
    if (c.mediation) answerMediation(AdFormat::Interstitial, true);
    // Filled in the mediation rows too. A ready mediation ad goes first there, so the network ad
    // stays unused.
    NetworkAdPtr ad = fillNetwork("net-inter-1");
    h->prefs().setInt("RemoveAds", c.removed);
    ads().ShowInterstitialWithMediation();
    h->runFrames(1);
    if (c.mediation)
      platform::headless::MediationAdsControl::close(AdFormat::Interstitial);
    else
      platform::headless::NetworkAdsControl::close(*ad);
    EXPECT_EQ(ads().appOpenShows, c.appOpens);
  }
}

// Mediation load retries --------------------------------------------------------------------------

TEST_F(AdsTest, FailedMediationLoadsBackOffPerFormatInGameTime) {
  bootToGamePlay();
  // Checks the wait from both sides: nothing is requested 0.05 s before the expected moment, and
  // one load is waiting 0.05 s after it. Each wait starts at its own failure, so the extra 0.05 s
  // does not add up over the loop. It needs a load to be waiting on entry and leaves one waiting
  // for the next call.
  auto failAndExpectRetryAfter = [&](AdFormat format, double seconds) {
    answerMediation(format, false);
    h->runFor(seconds - 0.05);
    EXPECT_EQ(pendingMediation(format), 0) << seconds;
    h->runFor(0.1);
    EXPECT_EQ(pendingMediation(format), 1) << seconds;
  };
  // The wait doubles with each failure, from 2 s up to 64 s at the sixth, and then stays there.
  // The counter itself is not capped, so it reads 7 after seven failures.
  for (double wait : {2, 4, 8, 16, 32, 64, 64})
    failAndExpectRetryAfter(AdFormat::Interstitial, wait);
  EXPECT_EQ(ads().retryAttempt, 7);
  // The rewarded ad counts on its own.
  failAndExpectRetryAfter(AdFormat::Rewarded, 2);

  // Frozen while the time scale is 0.
  answerMediation(AdFormat::Interstitial, false);
  // This is the eighth failure, so the wait is 64 s again. The 100 s at scale 0 use up none of it,
  // and the retry comes only after 64.1 s at normal speed.
  Time::setTimeScale(0);
  h->runFor(100);
  EXPECT_EQ(pendingMediation(AdFormat::Interstitial), 0);
  Time::setTimeScale(1);
  h->runFor(64.1);
  EXPECT_EQ(pendingMediation(AdFormat::Interstitial), 1);

  // A success starts the count again.
  answerMediation(AdFormat::Interstitial, true);
  EXPECT_EQ(ads().retryAttempt, 0);
  // A successful load leaves nothing waiting, so a new one is requested by hand to have something
  // to fail. The wait is back to 2 s, not 64 s.
  ads().LoadMediatorInterstitial();
  failAndExpectRetryAfter(AdFormat::Interstitial, 2);
}

}  // namespace
