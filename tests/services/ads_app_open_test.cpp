/*
 * Checks when app-open ads may show, what they do to banners and to the next load, and how the
 * consent form is loaded and shown. Each test boots the AdsManager through the shared fixture,
 * answers its pending loads by hand through the headless controls, advances time and then reads
 * the screen state and counters. Loads, shows and closes start blocks of five seconds that can
 * overlap, so the waits of 4.9 s and 5.1 s fall on either side of a block's end. The consent tests
 * follow the same pattern, from the update's answer through the form's load to its dismissal.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ads.h"
#include "platform/analytics.h"
#include "platform/attribution.h"
#include "platform/device.h"
#include "platform/headless/ads.h"
#include "platform/headless/analytics.h"
#include "platform/headless/attribution.h"
#include "platform/headless/device.h"
#include "platform/headless/log.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "services/ads_manager.h"
#include "tests/services/ads_fixture.h"

using namespace platform;
using testing_support::AdsTest;

namespace {

// Boots the game with app-open ads ready to go and collects the reasons for which they were
// refused. bootAppOpen renews both networkAd and refusals, so a test can call it once per case in
// a loop without carrying over the results of the case before.
class AppOpenTest : public AdsTest {
 public:
  // The master and both app-open switches on, the network app-open ad loaded
  // and the block of its load over, unless `settle` is false.
  void bootAppOpen(std::function<void(AdsManager&)> more = {}, bool settle = true) {
    // The extra setup runs after the defaults, so a test can turn off a switch that was just
    // turned on here.
    configure = [more](AdsManager& a) {
      a.adSwitchRemote = a.NetworkAppOpenADSwitch = a.MediatorAppOpenADSwitch = true;
      if (more) more(a);
    };
    bootToGamePlay();
    refusals.clear();
    platform::headless::AdTraceControl::onNote().connect(
        [this](const platform::headless::AdNote& n) {
          if (n.what == "blocked" && n.format == "app-open") refusals.push_back(n.detail);
        });
    networkAd = fillNetwork("net-app-open");
    // The kept ad starts a block of its own as it loads; 5.1 s is just enough for it to end, so
    // later refusals come from what the test does.
    if (settle) h->runFor(5.1);
  }
  // Back from the background, and the frame that runs queued shows.
  void comeBack() {
    h->app().pause();
    h->app().resume();
    h->runFrames(1);
  }
  // The null check covers a boot whose load gave no ad.
  bool networkUp() { return networkAd && networkAd->onScreen(); }
  bool mediationUp() {
    for (const auto& s : platform::headless::MediationAdsControl::onScreen())
      if (s.format == AdFormat::AppOpen) return true;
    return false;
  }
  // Starts the load and answers it at once with success, leaving an ad ready but not shown.
  void mediationReady() {
    ads().LoadMediatorAppOpen();
    answerMediation(AdFormat::AppOpen, true);
  }
  // The first view with this unit id decides; without one the unit counts as not shown.
  bool viewUp(const std::string& unit) {
    for (const auto& v : platform::headless::NetworkAdsControl::bannerViews())
      if (v->unitId() == unit) return v->onScreen();
    return false;
  }
  // Completes one load with success. A unit with no load pending fails the test here, instead of
  // leaving a later visibility check to fail for an unclear reason.
  void answerView(const std::string& unit) {
    for (const auto& v : platform::headless::NetworkAdsControl::bannerViews())
      if (v->unitId() == unit && v->loadPending())
        return platform::headless::NetworkAdsControl::resolveBannerLoad(*v, true);
    ADD_FAILURE() << "no load pending for " << unit;
  }

  NetworkAdPtr networkAd;
  std::vector<std::string> refusals;
};

using Refusals = std::vector<std::string>;

// Each case breaks one condition, except the last, which breaks two to fix the order: removed ads
// are reported ahead of being offline. Refused returns must show nothing, load nothing and leave
// exactly one reason.
TEST_F(AppOpenTest, TheReturnPassesFiveGatesInOrder) {
  struct Case {
    const char* name;
    std::function<void(AppOpenTest&)> before;
    const char* refused;  // null: the network ad shows and a mediation ad loads
  };
  const std::vector<Case> cases = {
      {"open", {}, nullptr},
      {"ads removed", [](AppOpenTest& t) { t.h->prefs().setInt("RemoveAds", 1); }, "remove-ads"},
      {"master off", [](AppOpenTest& t) { t.ads().adSwitchRemote = false; }, "switch-off"},
      {"offline",
       [](AppOpenTest&) {
         platform::headless::DeviceControl::setInternetReachability(
             NetworkReachability::NotReachable);
       },
       "offline"},
      {"interstitial 4.9 s ago",
       [](AppOpenTest& t) {
         // At 4.9 s the full-screen ad is still recent enough to hold the return back; the
         // rewarded case below uses the same margin.
         t.ads().ShowInterstitialWithMediation();
         t.h->runFor(4.9);
       },
       "busy"},
      {"rewarded 4.9 s ago",
       [](AppOpenTest& t) {
         t.ads().ShowRewardedWithMediation({}, [] {});
         t.h->runFor(4.9);
       },
       "busy"},
      // Ads removed and offline: the first gate speaks.
      {"removed and offline",
       [](AppOpenTest& t) {
         t.h->prefs().setInt("RemoveAds", 1);
         platform::headless::DeviceControl::setInternetReachability(
             NetworkReachability::NotReachable);
       },
       "remove-ads"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    bootAppOpen();
    if (c.before) c.before(*this);
    // Counted before the return because loads may already be pending; only the difference matters,
    // one more when the return passes and none when it is refused.
    const int loads = pendingMediation(AdFormat::AppOpen);
    h->app().pause();
    EXPECT_FALSE(networkUp());  // going away asks for nothing
    comeBack();
    EXPECT_EQ(networkUp(), c.refused == nullptr);
    EXPECT_EQ(pendingMediation(AdFormat::AppOpen), loads + (c.refused ? 0 : 1));
    EXPECT_EQ(refusals, c.refused ? Refusals{c.refused} : Refusals{});
  }
}

TEST_F(AppOpenTest, ANetworkLoadAndOverlappingBlocksKeepTheReturnAwayUntilFiveSecondsAfterTheLast) {
  bootAppOpen({}, false);
  h->runFor(4.9);
  comeBack();
  EXPECT_FALSE(networkUp());  // 4.9 s after the ad loaded

  h->runFor(0.2);
  ads().ForceStopAppOpen();
  h->runFor(3);
  ads().StopShowingAppOpenAtInApp();
  h->runFor(2.1);
  // The flag alone does not open the return: the first block's end has set it back to true, yet
  // the second block still refuses the return below.
  EXPECT_TRUE(ads().AllowedToShowAppOpenAd);  // the first block is over
  comeBack();
  EXPECT_FALSE(networkUp());
  h->runFor(3);
  comeBack();
  EXPECT_TRUE(networkUp());
  EXPECT_EQ(refusals, (Refusals{"busy", "busy"}));
}

// A ready mediation ad wins if its switch is on. With its switch off the network ad takes over,
// provided its own switch is on, even though the mediation ad stays ready.
TEST_F(AppOpenTest, TheReturnTakesAReadyMediationAdWhenItsSwitchAllowsElseTheNetworkOne) {
  struct Case {
    bool ready, mediationSwitch, networkSwitch;
    bool mediationShown, networkShown;
  };
  // The fourth row, with mediation allowed but not ready and the network switch off, shows nothing
  // and also leaves no refusal, since one of the two switches is on.
  const std::vector<Case> cases = {
      {true, true, true, true, false},    {true, false, true, false, true},
      {false, true, true, false, true},   {false, true, false, false, false},
      {true, false, false, false, false}, {false, false, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ready << c.mediationSwitch << c.networkSwitch);
    bootAppOpen([&](AdsManager& a) {
      a.MediatorAppOpenADSwitch = c.mediationSwitch;
      a.NetworkAppOpenADSwitch = c.networkSwitch;
    });
    if (c.ready) mediationReady();
    comeBack();
    EXPECT_EQ(mediationUp(), c.mediationShown);
    EXPECT_EQ(networkUp(), c.networkShown);
    // The network path loads a mediation ad for the next return.
    EXPECT_EQ(pendingMediation(AdFormat::AppOpen), c.networkShown ? 1 : 0);
    EXPECT_EQ(refusals,
              !c.mediationSwitch && !c.networkSwitch ? Refusals{"switch-off"} : Refusals{});
  }
}

TEST_F(AppOpenTest, TheMediationShowIsQueuedAndRunsWithoutAskingReadinessAgain) {
  bootAppOpen();
  mediationReady();
  // Pause and resume are called directly because comeBack would also run the frame, and the state
  // between the resume and that frame is what is checked here.
  h->app().pause();
  h->app().resume();
  EXPECT_FALSE(mediationUp());
  EXPECT_TRUE(ads().AllowedToShowAppOpenAd);  // the block starts with the queued show
  // Marked after the resume, so that the first call listed is the one made by the frame.
  mark();
  h->runFrames(1);
  EXPECT_TRUE(mediationUp());
  ASSERT_FALSE(calls().empty());
  EXPECT_EQ(calls()[0], "mediation show app-open med-app-open placement= customData=");
  EXPECT_EQ(platform::headless::AdJournal::count("mediation isReady app-open med-app-open"), 0);
  EXPECT_FALSE(ads().AllowedToShowAppOpenAd);

  // Inside the block a direct request queues nothing.
  platform::headless::MediationAdsControl::close(AdFormat::AppOpen);
  // With a fresh ad ready, a missing ad cannot explain why the request shows nothing; the block
  // does.
  mediationReady();
  ads().ShowMediatorAppOpen();
  h->runFrames(1);
  EXPECT_FALSE(mediationUp());
}

// The direct call skips two checks that the return makes, the block and the network switch. It
// still obeys the master switch and the removal of ads.
TEST_F(AppOpenTest, TheNetworkShowIgnoresTheBlockAndItsSwitchButNotTheMasterOrRemovedAds) {
  struct Case {
    const char* name;
    std::function<void(AppOpenTest&)> before;
    bool shown;
  };
  const std::vector<Case> cases = {
      {"inside a block", [](AppOpenTest& t) { t.ads().ForceStopAppOpen(); }, true},
      {"its switch off", [](AppOpenTest& t) { t.ads().NetworkAppOpenADSwitch = false; }, true},
      {"master off", [](AppOpenTest& t) { t.ads().adSwitchRemote = false; }, false},
      {"ads removed", [](AppOpenTest& t) { t.h->prefs().setInt("RemoveAds", 1); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    bootAppOpen();
    c.before(*this);
    ads().ShowNetworkAppOpen();
    EXPECT_EQ(networkUp(), c.shown);
    // Of the two cases that show nothing, only removed ads leave a reason; the master switch stops
    // the direct show silently.
    EXPECT_EQ(refusals, std::string(c.name) == "ads removed" ? Refusals{"remove-ads"} : Refusals{});
  }
}

TEST_F(AppOpenTest, ANetworkLoadKeepsOnlyAnAdWithoutAnErrorAndNothingIsRetried) {
  struct Case {
    bool withAd;
    std::optional<AdError> error;
    bool kept;
  };
  // Success needs both an ad and no error: an ad that arrives together with an error is dropped,
  // and so is an empty answer without an error.
  const std::vector<Case> cases = {
      {true, std::nullopt, true},
      {true, AdError{3, "internal"}, false},
      {false, AdError{3, "no fill"}, false},
      {false, std::nullopt, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.withAd << c.error.has_value());
    configure = [](AdsManager& a) { a.adSwitchRemote = a.NetworkAppOpenADSwitch = true; };
    bootToGamePlay();
    fillNetwork("net-app-open", c.withAd, c.error);
    EXPECT_EQ(static_cast<bool>(ads().networkAppOpenAd), c.kept);
    EXPECT_EQ(ads().AppOpenCalls, c.kept ? 1 : 0);  // a kept ad starts a block
    // Ten seconds leave room for a delayed retry to appear; a failed load must leave nothing
    // pending after them.
    h->runFor(10);
    EXPECT_EQ(pendingNetwork("net-app-open"), 0);
  }
}

// A failed show must not cost the ad, since it can still be shown on the next try. A closed ad is
// used up, so the manager lets go of it and asks for a new one immediately.
TEST_F(AppOpenTest, ANetworkAdThatFailsToShowIsKeptAndOneThatClosesIsReplaced) {
  bootAppOpen();
  platform::headless::NetworkAdsControl::setShowFails(true);
  ads().ShowNetworkAppOpen();
  EXPECT_FALSE(networkUp());
  EXPECT_EQ(ads().networkAppOpenAd, networkAd);
  platform::headless::NetworkAdsControl::setShowFails(false);
  // Lets any block left by the load or the failed show end, so the count of 2 below belongs to the
  // successful show alone.
  h->runFor(5.1);

  ads().ShowNetworkAppOpen();
  ASSERT_TRUE(networkUp());
  EXPECT_EQ(ads().AppOpenCalls, 2);  // the show and its impression
  // Both blocks of the show end here, which makes the count of 1 after the close the close's own.
  h->runFor(5.1);
  platform::headless::NetworkAdsControl::close(*networkAd);
  EXPECT_FALSE(ads().networkAppOpenAd);
  EXPECT_EQ(pendingNetwork("net-app-open"), 1);
  EXPECT_EQ(ads().AppOpenCalls, 1);
}

// Both network banners and the medium rectangle served by the network SDK.
TEST_F(AppOpenTest, AClosedAdBringsBackTheBannersItHid) {
  struct Case {
    bool mediation, mediumRect;
    bool mediumRectBack, banner1Back;
  };
  // After a network ad closes, the medium rectangle returns if it was up, and banner 1 returns
  // otherwise. After a mediation ad closes, banner 1 returns even where the rectangle had taken
  // its place, and the rectangle stays hidden.
  const std::vector<Case> cases = {
      {false, true, true, false},
      {false, false, false, true},
      {true, true, false, true},  // the mediation close always brings the top banners
      {true, false, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mediation << c.mediumRect);
    bootAppOpen([&](AdsManager& a) {
      a.UseNetworkBanner1 = a.UseNetworkBanner2 = true;
      a.NetworkBannerADSwitch = a.NetworkMRECADSwitch = true;
      a.MediatorAppOpenADSwitch = c.mediation;
    });
    // The first call starts the banner loads that answerView completes; the call is repeated once
    // both units have an ad.
    ads().ShowTopBannerWithMediation();
    answerView("net-banner-1");
    answerView("net-banner-2");
    ads().ShowTopBannerWithMediation();
    if (c.mediumRect) {
      ads().ShowMediumRect();
      answerView("net-mrec");
    }
    ASSERT_EQ(viewUp("net-mrec"), c.mediumRect);
    // The medium rectangle displaces only the first banner; the second stays up beside it.
    ASSERT_EQ(viewUp("net-banner-1"), !c.mediumRect);
    ASSERT_TRUE(viewUp("net-banner-2"));

    if (c.mediation) mediationReady();
    comeBack();
    ASSERT_TRUE(c.mediation ? mediationUp() : networkUp());
    for (const char* unit : {"net-banner-1", "net-banner-2", "net-mrec"})
      EXPECT_FALSE(viewUp(unit)) << unit;
    // The blocks started by the show run out before the close, so the final count sees only the
    // block from the close.
    h->runFor(5.1);

    if (c.mediation)
      platform::headless::MediationAdsControl::close(AdFormat::AppOpen);
    else
      platform::headless::NetworkAdsControl::close(*networkAd);
    h->runFrames(1);
    EXPECT_EQ(viewUp("net-mrec"), c.mediumRectBack);
    EXPECT_EQ(viewUp("net-banner-1"), c.banner1Back);
    EXPECT_TRUE(viewUp("net-banner-2"));
    EXPECT_EQ(ads().AppOpenCalls, 1);  // the close starts a block
  }
}

// One payment must reach both reporting services exactly once. The next mediation ad is requested
// at the close, unlike the network path, which requests a mediation ad as it shows.
TEST_F(AppOpenTest, AMediationAdReportsItsRevenueAndLoadsTheNextAsItCloses) {
  bootAppOpen();
  mediationReady();
  comeBack();
  ASSERT_TRUE(mediationUp());
  platform::headless::MediationAdsControl::pay(AdFormat::AppOpen, 0.002, "StandInNetwork");
  EXPECT_EQ(platform::headless::AnalyticsControl::count("ad_impression"), 1);
  ASSERT_EQ(platform::headless::AttributionControl::adImpressions().size(), 1u);
  EXPECT_EQ(platform::headless::AttributionControl::adImpressions()[0].ad_type,
            AdsManager::kAppOpenCode);
  platform::headless::MediationAdsControl::close(AdFormat::AppOpen);
  EXPECT_EQ(pendingMediation(AdFormat::AppOpen), 1);
}

TEST_F(AppOpenTest, TheStartEntriesActOncePerRunAndByTheLaunchFlag) {
  bootAppOpen();
  ads().ShowAppOpenAtStart();
  EXPECT_TRUE(networkUp());
  platform::headless::NetworkAdsControl::close(*networkAd);
  // A new ad is loaded and its block waited out, so the second start call has an ad at hand and
  // still shows nothing: it was used up by the first call.
  networkAd = fillNetwork("net-app-open");
  h->runFor(5.1);
  ads().ShowAppOpenAtStart();
  EXPECT_FALSE(networkUp());
  comeBack();
  EXPECT_TRUE(networkUp());  // the return is not once a run

  // With the launch flag set the start entry loads no mediation ad, leaving the launch to the
  // network one; with it clear, one load is requested. Each pass boots again, which also renews
  // the once-per-run state.
  for (bool onLaunch : {false, true}) {
    bootAppOpen([&](AdsManager& a) { a.ShowNetworkAppOpenOnLaunch = onLaunch; });
    ads().LoadMediatorAppOpenAtStart();
    EXPECT_EQ(pendingMediation(AdFormat::AppOpen), onLaunch ? 0 : 1) << onLaunch;
  }
}

TEST_F(AppOpenTest, TheManualEntriesShowWhatIsReadyAndMoveTheBlock) {
  bootAppOpen([](AdsManager& a) { a.MediatorAppOpenADSwitch = a.NetworkAppOpenADSwitch = false; });
  // Nothing is ready yet, so this call requests a load instead of showing an ad.
  ads().showAppOpen_IfReady();
  EXPECT_EQ(pendingMediation(AdFormat::AppOpen), 1);
  answerMediation(AdFormat::AppOpen, true);
  ads().ForceStopAppOpen();
  ads().showAppOpen_IfReady();  // no switch, no block asked
  EXPECT_TRUE(mediationUp());
  platform::headless::MediationAdsControl::close(AdFormat::AppOpen);
  // The close has requested another ad. Answering that load makes an ad ready, so the refusal
  // below is due to the removed ads and not to an empty slot.
  answerMediation(AdFormat::AppOpen, true);
  h->prefs().setInt("RemoveAds", 1);
  ads().showAppOpen_IfReady();
  EXPECT_FALSE(mediationUp());

  bootAppOpen();
  ads().OnAppOpenCall();
  EXPECT_EQ(ads().AppOpenCalls, 1);
  // The block from the call above ends here, so the return refused below is held back by the
  // manual setting alone. That setting lasts until it is changed: no wait comes between the
  // refusal and the call that lifts it.
  h->runFor(5.1);
  ads().CanShowAppOpenManually(false);
  EXPECT_EQ(ads().AppOpenCalls, 0);
  comeBack();
  EXPECT_FALSE(networkUp());
  ads().CanShowAppOpenManually(true);
  comeBack();
  EXPECT_TRUE(networkUp());
}

TEST_F(AppOpenTest, RemovingAdsStoresItHidesTheBannersAndKeepsAppOpenAdsAway) {
  bootAppOpen([](AdsManager& a) { a.UseNetworkBanner2 = a.NetworkBannerADSwitch = true; });
  ads().ShowTopBannerWithMediation();
  answerView("net-banner-2");
  ASSERT_TRUE(viewUp("net-banner-2"));
  ads().RemoveADs();
  EXPECT_EQ(h->prefs().getInt("RemoveAds"), 1);
  EXPECT_FALSE(viewUp("net-banner-2"));
  comeBack();
  ads().ShowNetworkAppOpen();
  EXPECT_FALSE(networkUp());
  // One refusal comes from the return and one from the direct show; both entries check for removed
  // ads themselves.
  EXPECT_EQ(refusals, (Refusals{"remove-ads", "remove-ads"}));
}

// Consent ---------------------------------------------------------------------------------

class ConsentTest : public AdsTest {
 public:
  // Copies the text of every line now in the log. The tests compare the whole list, so they clear
  // the log just before the step they examine.
  std::vector<std::string> logged() {
    std::vector<std::string> out;
    for (const auto& l : platform::headless::LogControl::lines()) out.push_back(l.text);
    return out;
  }
};

TEST_F(ConsentTest, AFailedUpdateLogsTwoLinesAndStops) {
  boot();
  // A form is made available on purpose: with one on offer, the missing load at the end shows that
  // the failed update stopped the sequence.
  platform::headless::ConsentInformationControl::setConsentFormAvailable(true);
  platform::headless::LogControl::clear();
  platform::headless::ConsentInformationControl::answerUpdate(FormError{2, "no network"});
  EXPECT_EQ(logged(), (std::vector<std::string>{"FormError(2, no network)",
                                                "FormError(2, no network) no network 2"}));
  EXPECT_FALSE(platform::headless::ConsentFormControl::loadPending());
}

TEST_F(ConsentTest, AnAvailableFormLoadsAndShowsOnlyWhileConsentIsRequired) {
  struct Case {
    bool available;
    ConsentStatus status;
    std::optional<FormError> loadError;
    bool loaded, shown;
  };
  // Availability alone decides whether a form is loaded, and the status decides whether it is then
  // shown. With consent already obtained, the form is loaded and kept but stays off the screen. A
  // load error leaves no form to keep, even when consent is required.
  const std::vector<Case> cases = {
      {false, ConsentStatus::Required, std::nullopt, false, false},
      {true, ConsentStatus::NotRequired, std::nullopt, true, false},
      {true, ConsentStatus::Obtained, std::nullopt, true, false},
      {true, ConsentStatus::Required, std::nullopt, true, true},
      {true, ConsentStatus::Required, FormError{5, "bad form"}, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.available << static_cast<int>(c.status) << c.loadError.has_value());
    boot();
    platform::headless::ConsentInformationControl::setConsentFormAvailable(c.available);
    platform::headless::ConsentInformationControl::setConsentStatus(c.status);
    platform::headless::ConsentInformationControl::answerUpdate();
    EXPECT_EQ(platform::headless::ConsentFormControl::loadPending(), c.available);
    platform::headless::LogControl::clear();
    // Answered in every case, including the one with no load pending, where it must leave no form
    // and no log line.
    platform::headless::ConsentFormControl::answerLoad(c.loadError);
    EXPECT_EQ(static_cast<bool>(ads()._consentForm), c.loaded);
    EXPECT_EQ(platform::headless::ConsentFormControl::formOnScreen(), c.shown);
    EXPECT_EQ(logged(), c.loadError ? std::vector<std::string>{"FormError(5, bad form)"}
                                    : std::vector<std::string>{});
  }
}

// Each dismissal without an error triggers a new load, whatever the status. The status then
// decides whether the new form shows, so the cycle ends on screen once consent is obtained,
// although one more form has been loaded.
TEST_F(ConsentTest, TheFormComesBackAfterEachDismissalWhileConsentIsStillRequired) {
  boot();
  platform::headless::ConsentInformationControl::setConsentFormAvailable(true);
  platform::headless::ConsentInformationControl::setConsentStatus(ConsentStatus::Required);
  platform::headless::ConsentInformationControl::answerUpdate();
  platform::headless::ConsentFormControl::answerLoad();
  const auto first = ads()._consentForm;

  platform::headless::ConsentFormControl::dismiss(ConsentStatus::Required);
  ASSERT_TRUE(platform::headless::ConsentFormControl::loadPending());
  platform::headless::ConsentFormControl::answerLoad();
  EXPECT_TRUE(platform::headless::ConsentFormControl::formOnScreen());
  EXPECT_NE(ads()._consentForm, first);  // loaded afresh

  platform::headless::ConsentFormControl::dismiss(ConsentStatus::Obtained);
  platform::headless::ConsentFormControl::answerLoad();
  EXPECT_FALSE(platform::headless::ConsentFormControl::formOnScreen());
  EXPECT_TRUE(ads()._consentForm);  // the last loaded one stays

  // A dismissal with an error ends the round.
  platform::headless::ConsentInformationControl::setConsentStatus(ConsentStatus::Required);
  // Loads directly, without a new update, to get a form on screen again. Its dismissal leaves
  // consent required, so the error is what prevents another load.
  ads().LoadForm();
  platform::headless::ConsentFormControl::answerLoad();
  platform::headless::ConsentFormControl::dismiss(ConsentStatus::Required, FormError{7, "gone"});
  EXPECT_FALSE(platform::headless::ConsentFormControl::loadPending());
}

}  // namespace
