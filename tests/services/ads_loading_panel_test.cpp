/*
 * Checks the panel that covers the game while a full-screen ad is fetched, and the no-internet
 * panel that takes its place offline. An entry saves the time scale and volume, stops the game,
 * waits a delay that depends on the ad kind, dispatches the show and closes the panel about three
 * seconds later. Cases drive this with simulated frames and read the status text, the ad on
 * screen, the time scale, the SDK journal and the log. Waits are measured in unscaled time,
 * because the scale is 0 while the panel is up. Going offline comes after the boot helper, which
 * has loads to answer first.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ads.h"
#include "platform/app.h"
#include "platform/audio.h"
#include "platform/device.h"
#include "platform/headless/ads.h"
#include "platform/headless/device.h"
#include "platform/headless/log.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "services/ads_manager.h"
#include "shell/game_manager.h"
#include "tests/services/ads_fixture.h"

using namespace platform;
using testing_support::AdsTest;

namespace {

// Compared with whole log lines, so it must match the manager's message exactly, or refusals()
// finds nothing.
constexpr const char* kRefused = "loading-panel ad refused: an earlier one is still under way";

class LoadingPanelTest : public AdsTest {
 public:
  // The master and both interstitial switches on, the loading screen in use;
  // network interstitial 1 and the mediation interstitial loaded.
  void bootLoading(std::function<void(AdsManager&)> more = {}) {
    // Runs while the Boot scene is built, before the manager's first frame; the callback goes last
    // and may override the switches above it.
    configure = [more](AdsManager& a) {
      a.adSwitchRemote = a.MediatorInterstitialADSwitch = a.NetworkInterstitialADSwitch = true;
      a.UseAdLoadingScreen = true;
      if (more) more(a);
    };
    bootToGamePlay();
    // Both loads must already be pending once the boot is done, whatever the callback changed; the
    // fixture reports a failure otherwise.
    fillNetwork("net-inter-1");
    answerMediation(AdFormat::Interstitial, true);
  }
  // Looks at the whole hierarchy, so a panel under an inactive parent counts as hidden, as does an
  // empty reference.
  bool shown(const Ref<Object>& o) { return o && o->activeInHierarchy(); }
  bool panelUp() { return shown(ads().LoadingAdPanel); }
  bool offlinePanelUp() { return shown(ads().NoInternetPanel); }
  std::string status() { return ads().AdStatusText->text(); }
  double now() { return h->app().time.unscaledTime; }
  // The full-screen ad on screen, from either SDK; "" for none.
  std::string onScreen() {
    // The network SDK is asked first, so a mediation ad is reported only when no network ad is up.
    if (!platform::headless::NetworkAdsControl::onScreen().empty())
      return platform::headless::NetworkAdsControl::onScreen().back()->unitId();
    if (!platform::headless::MediationAdsControl::onScreen().empty())
      return platform::headless::MediationAdsControl::onScreen().back().unitId;
    return "";
  }
  // Real seconds from now until the panel reads "Back To Game"; -1 if it
  // does not within `limit`. One frame more lets a queued show land.
  double untilDispatch(double limit = 12) {
    // Uses unscaled time. The extra frame run after the text changes is taken off again: a
    // dispatch at 2.5 s reads about 2.517 s on the clock, less 1/60 gives 2.5. The default limit
    // of 12 s leaves room for the longest delay, 10 s.
    const double start = now();
    const bool came = h->runUntil([&] { return status() == "Back To Game"; }, limit);
    h->runFrames(1);
    return came ? now() - start - 1.0 / 60 : -1;
  }
  // Offline the player closes the panel; online it closes itself once the ad has been dispatched.
  bool closePanel(bool offline) {
    if (offline) return tap("CloseButton");
    untilDispatch();
    // The panel closes about 3 s after the dispatch, so 3.1 s is just past it.
    h->runFor(3.1);
    return !panelUp();
  }
  // The SDK calls since mark(), readiness questions aside.
  static std::vector<std::string> requests() {
    std::vector<std::string> out;
    // A search from position 0 makes this a prefix test; the readiness questions are dropped
    // because they load and show nothing.
    for (const auto& c : platform::headless::AdJournal::calls())
      if (c.rfind("mediation isReady", 0) != 0) out.push_back(c);
    return out;
  }
  int refusals() {
    int n = 0;
    // Counts log lines, which mark() does not clear, so refusals add up over the rounds of a case.
    for (const auto& l : platform::headless::LogControl::lines()) n += l.text == kRefused;
    return n;
  }
};

// Runs each entry through its whole course: gate, panel, load request, delay, show and close.
// Loaded interstitials wait 2.5 s, a network 3 still loading 4.5 s, loaded rewarded ads 3 s and
// rewarded ads on demand up to 10 s. When no rewarded ad arrives in that time, the loaded
// mediation interstitial is shown instead.
TEST_F(LoadingPanelTest, EntriesFollowTheirGateDelayRequestAndShow) {
  using Setup = std::function<void(AdsManager&)>;
  using Prepare = std::function<void(LoadingPanelTest&)>;
  struct Case {
    const char* name;
    // Applied during the boot, for settings the manager must have before it starts up, such as the
    // preload flags.
    Setup setup;
    // Applied after the boot loads are answered and before the journal is cleared, so a gate can
    // be shut on an ad that is already loaded.
    Prepare prepare;
    std::function<void(AdsManager&)> entry;
    double delay;      // -1: nothing happens; 0: shown at once without the panel
    std::string load;  // the load the entry asks for
    // The unit on screen after the delay, or empty when nothing may be shown.
    std::string shown;
  };
  // A reward with no owner that does nothing, since this table checks which ad is shown and not
  // the payout.
  const RewardAction none({}, [] {});
  auto inter = [](AdsManager& a) { a.ShowInterstitialWithLoading(); };
  auto net1 = [](AdsManager& a) { a.ShowNetworkInterstitialWithLoading(); };
  auto net2 = [](AdsManager& a) { a.ShowNetworkInterstitial2WithLoading(); };
  auto net3 = [](AdsManager& a) { a.ShowNetworkInterstitial3WithLoading(); };
  auto rewardedNet = [none](AdsManager& a) { a.ShowRewardedNetworkWithLoading(none); };
  auto rewarded = [](AdsManager& a) { a.ShowNetworkRewardedWithLoadingExample(); };
  auto rewardedInter = [](AdsManager& a) { a.ShowNetworkRewardedInterstitialWithLoadingExample(); };
  // Rows that use fillPreloaded need these flags, because it answers loads that must already be
  // pending.
  const Setup preload = [](AdsManager& a) {
    a.UsePreLoadRewarded = a.UsePreLoadRewardedInterstitial = a.UseInterstitial2 = true;
  };
  const Setup noScreen = [](AdsManager& a) { a.UseAdLoadingScreen = false; };
  const Prepare fillPreloaded = [](LoadingPanelTest& t) {
    t.fillNetwork("net-rewarded");
    t.fillNetwork("net-inter-2");
    t.fillNetwork("net-rewarded-inter");
  };
  const Prepare mediationRewarded = [](LoadingPanelTest& t) {
    t.answerMediation(AdFormat::Rewarded, true);
  };
  const Prepare removeAds = [](LoadingPanelTest& t) { t.h->prefs().setInt("RemoveAds", 1); };
  const Prepare masterOff = [](LoadingPanelTest& t) { t.ads().adSwitchRemote = false; };
  const Prepare networkOff = [](LoadingPanelTest& t) {
    t.ads().NetworkInterstitialADSwitch = false;
  };
  const Prepare bothOff = [](LoadingPanelTest& t) {
    t.ads().NetworkInterstitialADSwitch = t.ads().MediatorInterstitialADSwitch = false;
  };
  // The loading screen setting does not govern every entry: with it off, the general interstitial
  // and a ready rewarded ad show at once, while network 1 and the on-demand rewarded interstitial
  // still go through the panel. The master switch is not universal either: it stops the loaded
  // network 2 but not the preloaded network rewarded ad.
  const std::vector<Case> cases = {
      {"interstitial", {}, {}, inter, 2.5, "", "med-inter"},
      {"interstitial, no loading screen", noScreen, {}, inter, 0, "", "med-inter"},
      {"interstitial, network switch alone",
       {},
       [](LoadingPanelTest& t) { t.ads().MediatorInterstitialADSwitch = false; },
       inter,
       2.5,
       "",
       "net-inter-1"},
      {"interstitial, ads removed", {}, removeAds, inter, -1, "", ""},
      {"interstitial, master off", {}, masterOff, inter, -1, "", ""},
      {"interstitial, both switches off", {}, bothOff, inter, -1, "", ""},
      {"network 1, no loading screen", noScreen, {}, net1, 2.5, "", "net-inter-1"},
      {"network 1, ads removed", {}, removeAds, net1, -1, "", ""},
      {"network 1, network switch off", {}, networkOff, net1, -1, "", ""},
      {"network 2 loaded", preload, fillPreloaded, net2, 2.5, "", "net-inter-2"},
      {"network 2, master off", preload,
       [=](LoadingPanelTest& t) {
         fillPreloaded(t);
         masterOff(t);
       },
       net2, -1, "", ""},
      {"network 3 asked for, still loading",
       {},
       {},
       net3,
       4.5,
       "network load interstitial net-inter-3",
       ""},
      {"rewarded network, preloaded, master off", preload,
       [=](LoadingPanelTest& t) {
         fillPreloaded(t);
         masterOff(t);
       },
       rewardedNet, 3, "", "net-rewarded"},
      {"rewarded network on demand, none comes",
       {},
       {},
       rewardedNet,
       10,
       "network load rewarded net-rewarded",
       "med-inter"},
      {"rewarded, mediation ready", {}, mediationRewarded, rewarded, 3, "", "med-rewarded"},
      {"rewarded, network preloaded", preload, fillPreloaded, rewarded, 3,
       "mediation load rewarded med-rewarded", "net-rewarded"},
      {"rewarded, nothing preloaded",
       {},
       {},
       rewarded,
       10,
       "network load rewarded net-rewarded",
       "med-inter"},
      {"rewarded, no loading screen", noScreen, mediationRewarded, rewarded, 0, "", "med-rewarded"},
      {"rewarded interstitial preloaded", preload, fillPreloaded, rewardedInter, 3, "",
       "net-rewarded-inter"},
      {"rewarded interstitial on demand, no loading screen",
       noScreen,
       {},
       rewardedInter,
       10,
       "network load rewarded-interstitial net-rewarded-inter",
       "med-inter"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    bootLoading(c.setup);
    if (c.prepare) c.prepare(*this);
    mark();
    c.entry(ads());
    // The panel and the stopped time must be there as soon as the entry returns, before a frame
    // has run.
    EXPECT_EQ(panelUp(), c.delay > 0);
    EXPECT_EQ(Time::timeScale(), c.delay > 0 ? 0 : 1);
    // Also checked before a frame runs: the load goes out at the start of the wait, not at its
    // end.
    if (!c.load.empty()) {
      EXPECT_EQ(platform::headless::AdJournal::count(c.load), 1);
    }
    if (c.delay <= 0) {
      // Longer than the longest delay of 10 s, so a show that was wrongly put off would still turn
      // up.
      h->runFor(11);
      EXPECT_EQ(status(), "");
      EXPECT_EQ(onScreen(), c.shown);
      EXPECT_EQ(Time::timeScale(), 1);
      continue;
    }
    EXPECT_EQ(status(), "Loading AD");
    // The tolerance is a little over one frame of 1/60 s, about 0.017 s.
    EXPECT_NEAR(untilDispatch(), c.delay, 0.02);
    EXPECT_EQ(onScreen(), c.shown);
    EXPECT_EQ(Time::timeScale(), 0);
    // Brackets the close. With the extra frame in untilDispatch(), the checks fall about 2.97 s
    // and 3.07 s after the dispatch, on either side of 3 s.
    h->runFor(2.95);
    EXPECT_TRUE(panelUp());
    h->runFor(0.1);
    EXPECT_FALSE(panelUp());
    EXPECT_EQ(Time::timeScale(), 1);
  }
}

TEST_F(LoadingPanelTest, AnOnDemandRewardedLoadDispatchesASecondAfterItLandsAndTheDelayThenIdles) {
  bootLoading();
  int paid = 0;
  ads().ShowRewardedNetworkWithLoading(RewardAction(feature, [&paid] { ++paid; }));
  h->runFor(2);
  // The ad lands 2 s into the wait, so the dispatch is due at about 3 s instead of at the full 10
  // s.
  fillNetwork("net-rewarded");
  EXPECT_NEAR(untilDispatch(), 1, 0.02);
  ASSERT_EQ(onScreen(), "net-rewarded");
  platform::headless::NetworkAdsControl::close(
      *platform::headless::NetworkAdsControl::onScreen().back(), RewardTiming::BeforeClose);
  EXPECT_EQ(paid, 1);
  h->runFor(2.9);
  EXPECT_EQ(Time::timeScale(), 0);
  h->runFor(0.1);
  EXPECT_EQ(Time::timeScale(), 1);
  // A new wait begins before the first request's 10 s are up: that delay
  // leaves it be.
  h->runFor(1);
  // The first dispatch came at about 3 s and the panel closed at about 6 s, so this request starts
  // near 7 s. The next 4 s carry the clock to about 11 s, past the first request's 10 s mark but
  // well before the second's at about 17 s. If the old delay still acted, the status would already
  // have changed.
  ads().ShowRewardedNetworkWithLoading(RewardAction(feature, [&paid] { ++paid; }));
  h->runFor(4);
  EXPECT_EQ(status(), "Loading AD");
  EXPECT_EQ(paid, 1);
}

TEST_F(LoadingPanelTest, TheSavedScaleAndVolumeComeBackAndEntriesWaitTheirTurn) {
  bootLoading();
  // Neither value is the usual 1, so a close that merely reset them to 1 would fail below.
  Time::setTimeScale(0.05f);
  AudioListener::setVolume(0.4f);
  ads().ShowNetworkInterstitialWithLoading();
  h->runFor(1);
  ads().ShowInterstitialWithLoading();  // waiting: refused
  EXPECT_EQ(refusals(), 1);
  untilDispatch();
  // The ad of the first entry, not the mediation interstitial that the refused one would have
  // shown.
  EXPECT_EQ(onScreen(), "net-inter-1");
  ads().ShowNetworkRewardedWithLoadingExample();  // closing: refused
  EXPECT_EQ(refusals(), 2);
  h->runFor(3);
  EXPECT_FALSE(panelUp());
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.05f);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 0.4f);
  // The panel is down, so this entry is accepted and the count of refusals stays at two.
  ads().ShowInterstitialWithLoading();
  EXPECT_TRUE(panelUp());
  EXPECT_EQ(refusals(), 2);
}

// A popup's scale saved with the panel, then a scene load under it (a restart
// from the pause menu): the next scene must not stay stopped once it closes.
TEST_F(LoadingPanelTest, ASceneLoadedUnderThePanelGoesOnAtNormalSpeedWhenItCloses) {
  for (bool offline : {false, true}) {
    SCOPED_TRACE(offline);
    bootLoading();
    if (offline)
      platform::headless::DeviceControl::setInternetReachability(NetworkReachability::NotReachable);
    Time::setTimeScale(0.05f);
    // A rewarded entry, as those bring up the no-internet panel whenever the device is offline.
    ads().ShowNetworkRewardedWithLoadingExample();
    ASSERT_TRUE(offline ? offlinePanelUp() : panelUp());
    // The panel outlives this scene change. The 0.05 it saved belonged to the scene that is gone,
    // so closing has to give 1.
    h->app().loadSceneNow("MainMenu");
    ASSERT_TRUE(closePanel(offline));
    EXPECT_EQ(Time::timeScale(), 1);
  }
}

// A paused game behind the panel, then another part setting the scale while
// it is up (a Resume, a popup's slow motion): the panel must not put back the
// 0 it saved and leave the world stopped with nothing on show.
TEST_F(LoadingPanelTest, AScaleSetWhileThePanelIsUpStaysWhenItCloses) {
  // Covers both panels with normal speed and slow motion set in the meantime; in all four rounds
  // the newer value has to win over the saved 0.
  for (bool offline : {false, true})
    for (float setMeanwhile : {1.0f, 0.05f}) {
      SCOPED_TRACE(std::to_string(offline) + " " + std::to_string(setMeanwhile));
      bootLoading();
      if (offline)
        platform::headless::DeviceControl::setInternetReachability(
            NetworkReachability::NotReachable);
      Time::setTimeScale(0);
      ads().ShowNetworkRewardedWithLoadingExample();
      ASSERT_TRUE(offline ? offlinePanelUp() : panelUp());
      // Nothing is preloaded, so online the wait lasts 10 s and the scale changes well before the
      // dispatch.
      h->runFor(0.5);
      Time::setTimeScale(setMeanwhile);
      ASSERT_TRUE(closePanel(offline));
      EXPECT_FLOAT_EQ(Time::timeScale(), setMeanwhile);
    }
}

TEST_F(LoadingPanelTest, OfflineARewardedRequestStopsTheGameBehindTheNoInternetPanelEveryTime) {
  bootLoading();
  platform::headless::DeviceControl::setInternetReachability(NetworkReachability::NotReachable);
  Time::setTimeScale(0.05f);
  AudioListener::setVolume(0.4f);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    mark();
    ads().ShowRewardedWithLoading(RewardAction({}, [] {}), true);
    EXPECT_TRUE(offlinePanelUp());
    EXPECT_FALSE(panelUp());
    // Longer than any delay in the table, showing that the panel does not close by itself and that
    // no ad is dispatched behind it.
    h->runFor(12);
    EXPECT_EQ(Time::timeScale(), 0);
    ads().ShowInterstitialWithLoading();  // the panel holds the saved scale: refused
    // The log keeps the refusal of the first round, so the second round expects two.
    EXPECT_EQ(refusals(), round + 1);
    ASSERT_TRUE(tap("CloseButton"));
    EXPECT_FALSE(offlinePanelUp());
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.05f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.4f);
    // The journal was cleared at the start of the round, so this covers the request, the wait and
    // the close.
    EXPECT_EQ(requests(), std::vector<std::string>{});
    EXPECT_EQ(onScreen(), "");
  }
}

// The one showing is shared between the interstitial entries: network 2 uses it up here, and the
// general entry then returns without stopping the game.
TEST_F(LoadingPanelTest, OfflineAnInterstitialShowsTheNoInternetPanelOnlyTheFirstTime) {
  bootLoading();
  platform::headless::DeviceControl::setInternetReachability(NetworkReachability::NotReachable);
  ads().ShowNetworkInterstitial2WithLoading();
  EXPECT_TRUE(offlinePanelUp());
  EXPECT_EQ(Time::timeScale(), 0);
  ASSERT_TRUE(tap("CloseButton"));
  EXPECT_EQ(Time::timeScale(), 1);
  mark();
  ads().ShowInterstitialWithLoading();
  EXPECT_FALSE(offlinePanelUp());
  EXPECT_FALSE(panelUp());
  EXPECT_EQ(Time::timeScale(), 1);
  // Twice the 2.5 s an interstitial waits, so a delayed load or show would be seen.
  h->runFor(5);
  EXPECT_EQ(requests(), std::vector<std::string>{});
  EXPECT_EQ(onScreen(), "");
}

TEST_F(LoadingPanelTest, TheWifiButtonClosesThePanelWhetherTheSettingsOpenOrNot) {
  for (bool fails : {false, true}) {
    SCOPED_TRACE(fails);
    bootLoading();
    if (fails)
      platform::headless::DeviceControl::setWifiSettingsFailure(
          "No Activity found to handle Intent");
    platform::headless::DeviceControl::setInternetReachability(NetworkReachability::NotReachable);
    Time::setTimeScale(0.5f);
    ads().ShowAdRewardedInterstitialWithLoading(RewardAction({}, [] {}));
    ASSERT_TRUE(tap("WifiButton"));
    // Counts only successful openings; the panel has to close and restore the scale even when the
    // settings cannot open.
    EXPECT_EQ(platform::headless::DeviceControl::wifiSettingsOpened(), fails ? 0 : 1);
    EXPECT_FALSE(offlinePanelUp());
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
  }
}

TEST_F(LoadingPanelTest, AMediumRectangleShowingBeforeThePanelStaysElseTheTopBannersComeBack) {
  for (bool mrecBefore : {false, true}) {
    SCOPED_TRACE(mrecBefore);
    // Only the mediation view switches are turned on, so the layout is read from the mediation
    // views.
    bootLoading([](AdsManager& a) { a.MediatorMRECADSwitch = a.MediatorBannerADSwitch = true; });
    platform::headless::MediationAdsControl::answerView(AdFormat::MRec, true);
    platform::headless::MediationAdsControl::answerView(AdFormat::Banner, true);
    if (mrecBefore)
      ads().ShowMediumRect();
    else
      ads().ShowTopBannerWithMediation();
    h->runFrames(1);
    ads().ShowInterstitialWithLoading();
    h->runFrames(1);
    // The rectangle is up under the panel in both rounds, even when top banners were showing
    // before.
    EXPECT_TRUE(platform::headless::MediationAdsControl::viewOnScreen(AdFormat::MRec));
    untilDispatch();
    h->runFor(3.1);
    ASSERT_FALSE(panelUp());
    // Closing goes back to the earlier layout: the rectangle stays only if it was there before the
    // panel.
    EXPECT_EQ(platform::headless::MediationAdsControl::viewOnScreen(AdFormat::MRec), mrecBefore);
    EXPECT_EQ(ads().ShowingMediumRectNow, mrecBefore);
  }
}

TEST_F(LoadingPanelTest, InGamePlayTheCountdownHidesUnderThePanelAndStartsOverWhenItCloses) {
  bootLoading();
  // The fixture's boot scene turns the countdown off, so it is enabled here, with 4 s left to have
  // the text on show.
  gm().CanShowTimerAd = true;
  gm().RemainingTime = 4;
  h->runFrames(1);
  Object& text = gm().LoadingAdText->object();
  ASSERT_TRUE(text.activeInHierarchy());
  ads().ShowNetworkInterstitialWithLoading();
  EXPECT_FALSE(text.activeSelf());
  // The parent is the countdown's frame, which has to go as well as the text.
  EXPECT_FALSE(text.parent()->activeSelf());
  EXPECT_TRUE(gm().onetimeShowInter);
  EXPECT_EQ(gm().RemainingTime, gm().CallTimer);
  untilDispatch();
  gm().RemainingTime = 4;  // the interstitial's own reset aside, the close restarts it
  h->runFor(3.05);
  ASSERT_FALSE(panelUp());
  EXPECT_FALSE(gm().onetimeShowInter);
  // The panel closes about 3 s after the dispatch and the check comes a little later, so the
  // restarted timer has lost some hundredths of a second; 0.1 allows for that.
  EXPECT_NEAR(gm().RemainingTime, gm().CallTimer, 0.1);
}

}  // namespace
