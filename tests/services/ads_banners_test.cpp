/*
 * Checks which banner and medium rectangle views the ad manager has on screen after requests, load
 * answers, hides and switch changes arrive in varying orders. A case boots through the fixture to
 * the gameplay scene, calls the manager and answers the SDK loads itself through the headless
 * controls. A load stays pending until then, which is how a case puts a hide or a second request
 * in the middle of one. Results are read from the views, the manager's flags and the journal of
 * SDK calls. The fixture holds one app at a time, so a table boots again for each row.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ads.h"
#include "platform/headless/ads.h"
#include "platform/prefs.h"
#include "services/ads_manager.h"
#include "tests/services/ads_fixture.h"

using namespace platform;
using testing_support::AdsTest;

namespace {

class BannersTest : public AdsTest {
 public:
  // Both network banners in use, every banner switch on, the master on.
  void bootWithBanners(std::function<void(AdsManager&)> more = {}) {
    // The hook is stored and runs later, while the Boot scene is built, so it holds its own copy
    // of the callback. The callback goes last and can therefore turn off a switch set just above
    // it, as the master switch case does.
    configure = [more](AdsManager& a) {
      a.adSwitchRemote = true;
      a.UseNetworkBanner1 = a.UseNetworkBanner2 = true;
      a.banner2Type = AdsManager::BannerType::FullWidth;
      a.NetworkBannerADSwitch = a.NetworkMRECADSwitch = true;
      a.MediatorBannerADSwitch = a.MediatorMRECADSwitch = true;
      if (more) more(a);
    };
    bootToGamePlay();
  }
  NetworkBannerViewPtr view(const std::string& unit) {
    // The first view with that unit id wins; null means the manager has not made one.
    for (const auto& v : platform::headless::NetworkAdsControl::bannerViews())
      if (v->unitId() == unit) return v;
    return nullptr;
  }
  // A view that was never made counts as off screen, so expecting false here does not prove that
  // the view exists.
  bool onScreen(const std::string& unit) {
    auto v = view(unit);
    return v && v->onScreen();
  }
  void loadView(const std::string& unit, bool ok = true) {
    auto v = view(unit);
    // A failed assertion leaves only this helper, not the calling test. It fails if the view is
    // absent or its load was already answered.
    ASSERT_TRUE(v && v->loadPending()) << unit;
    platform::headless::NetworkAdsControl::resolveBannerLoad(*v, ok);
  }
  // Both network banners made, loaded and on screen.
  void networkBannersUp() {
    // Two requests are needed: the first makes the views, and banner 1, though loaded by then,
    // comes on screen only with the next one.
    ads().ShowTopBannerWithMediation();
    loadView("net-banner-1");
    loadView("net-banner-2");
    ads().ShowTopBannerWithMediation();
    h->runFrames(1);
    ASSERT_TRUE(onScreen("net-banner-1"));
    ASSERT_TRUE(onScreen("net-banner-2"));
  }
  // The network medium rectangle made and loaded.
  void networkMrecUp() {
    ads().ShowMediumRect();
    loadView("net-mrec");
  }
};

// Each row starts with the network banners up, plus the mediation banner if it loaded, and then
// makes one request. With the rivert flag on, a loaded mediation banner wins and the network ones
// are the fallback; with it off, the network ones win while their switch is on. Row {false, true,
// false} has that switch off, so the mediation banner is shown and both network banners go.
TEST_F(BannersTest, TopBannersFollowTheSourceTable) {
  enum Shown { Network, Mediation, Unchanged };
  struct Case {
    bool rivert, mediationLoaded, networkSwitch;
    Shown shown;
  };
  const std::vector<Case> cases = {
      {true, true, true, Mediation},    {true, false, true, Network},
      {true, false, false, Unchanged},  {false, true, true, Network},
      {false, false, true, Network},    {false, true, false, Mediation},
      {false, false, false, Unchanged},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rivert << c.mediationLoaded << c.networkSwitch);
    bootWithBanners();
    // Answered before the network banners go up, because a mediation banner that loads later would
    // hide them.
    platform::headless::MediationAdsControl::answerView(AdFormat::Banner, c.mediationLoaded);
    networkBannersUp();
    // Puts both sources on screen at once, so that the request has to take one of them down.
    if (c.mediationLoaded) MediationAds::showView(AdFormat::Banner, "med-banner");
    // Set after the banners are up, so that the row's values govern only the request under test.
    ads().BannerRivert = c.rivert;
    ads().NetworkBannerADSwitch = c.networkSwitch;
    mark();
    ads().ShowTopBannerWithMediation();
    h->runFrames(1);
    // Unchanged keeps the network banners left by the setup, so for these two views it expects the
    // same as Network.
    const bool network = c.shown == Network || c.shown == Unchanged;
    EXPECT_EQ(onScreen("net-banner-1"), network);
    EXPECT_EQ(onScreen("net-banner-2"), network);
    EXPECT_EQ(platform::headless::MediationAdsControl::viewOnScreen(AdFormat::Banner),
              c.shown == Mediation || (c.shown == Unchanged && c.mediationLoaded));
    // The rectangle is hidden once per request, even in the rows where the banners stay as they
    // were.
    EXPECT_EQ(platform::headless::AdJournal::count("mediation hide mrec med-mrec"), 1);
    EXPECT_TRUE(ads().HideMediumRectAtAllCost);
    EXPECT_FALSE(ads().ShowingMediumRectNow);
  }
}

TEST_F(BannersTest, RemovedAdsChangeNothingAndKeepAQueuedMediationBannerAway) {
  bootWithBanners([](AdsManager& a) { a.BannerRivert = true; });
  platform::headless::MediationAdsControl::answerView(AdFormat::Banner, true);
  ads().ShowTopBannerWithMediation();  // queued
  h->prefs().setInt("RemoveAds", 1);
  mark();
  ads().ShowMediumRect();
  EXPECT_FALSE(ads().ShowingMediumRectNow);
  // Forced to true by hand: it was already false, so a request that still cleared it would
  // otherwise go unnoticed.
  ads().ShowingMediumRectNow = true;
  ads().ShowTopBannerWithMediation();
  EXPECT_TRUE(ads().ShowingMediumRectNow);
  // Gives the banner queued before the ads were removed its chance to appear.
  h->runFrames(1);
  EXPECT_EQ(calls(), std::vector<std::string>{});
  EXPECT_FALSE(platform::headless::MediationAdsControl::viewOnScreen(AdFormat::Banner));
}

TEST_F(BannersTest, TheMasterSwitchOffOnlyRecordsTheWantedLayout) {
  bootWithBanners([](AdsManager& a) { a.adSwitchRemote = false; });
  mark();
  ads().ShowMediumRect();
  // The flag follows the latest request although no SDK call goes out: true after the rectangle,
  // false again after the top banners.
  EXPECT_TRUE(ads().ShowingMediumRectNow);
  ads().ShowTopBannerWithMediation();
  EXPECT_FALSE(ads().ShowingMediumRectNow);
  h->runFrames(1);
  EXPECT_EQ(calls(), std::vector<std::string>{});
}

TEST_F(BannersTest, TheFirstRequestMakesBothViewsAndBanner1WaitsForTheNext) {
  bootWithBanners();
  ads().ShowTopBannerWithMediation();
  ASSERT_EQ(platform::headless::NetworkAdsControl::bannerViews().size(), 2u);
  EXPECT_EQ(view("net-banner-1")->size().width, 320);
  EXPECT_EQ(view("net-banner-1")->size().height, 50);
  EXPECT_EQ(view("net-banner-1")->position(), NetworkAdPosition::TopLeft);
  // Banner 2 takes its width from banner2Type, set in bootWithBanners(); banner 1 has the fixed
  // 320x50.
  EXPECT_TRUE(view("net-banner-2")->size().fullWidth);
  EXPECT_EQ(view("net-banner-2")->position(), NetworkAdPosition::TopRight);
  loadView("net-banner-1");
  loadView("net-banner-2");
  EXPECT_FALSE(onScreen("net-banner-1"));
  EXPECT_TRUE(onScreen("net-banner-2"));
  // Brings up the loaded banner 1 and reuses both views, so their number stays at two.
  ads().ShowTopBannerWithMediation();
  EXPECT_TRUE(onScreen("net-banner-1"));
  EXPECT_EQ(platform::headless::NetworkAdsControl::bannerViews().size(), 2u);
}

TEST_F(BannersTest, AMediationBannerLoadHidesTheNetworkBanners) {
  bootWithBanners();
  networkBannersUp();
  platform::headless::MediationAdsControl::answerView(AdFormat::Banner, true);
  EXPECT_FALSE(onScreen("net-banner-1"));
  EXPECT_FALSE(onScreen("net-banner-2"));
  EXPECT_TRUE(ads().MediatorBannerADLoaded);
  platform::headless::MediationAdsControl::answerView(AdFormat::Banner, false);
  EXPECT_FALSE(ads().MediatorBannerADLoaded);
}

// With both banners in use the rectangle takes banner 1 off and leaves banner 2. With one in use,
// banner 1 stays beside a rectangle shown for the first time. A loaded mediation rectangle joins
// the network one instead of replacing it, so the third row ends with both on screen.
TEST_F(BannersTest, MediumRectLayouts) {
  struct Case {
    const char* name;
    bool bothBanners;
    bool mediationMrec;
    bool banner1, banner2, networkMrec, mediationMrecShown;
  };
  const std::vector<Case> cases = {
      {"both banners, network mrec", true, false, false, true, true, false},
      {"one banner in use", false, false, true, false, true, false},
      {"mediation mrec loaded: the network one stays", true, true, false, true, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    bootWithBanners([&](AdsManager& a) { a.UseNetworkBanner2 = c.bothBanners; });
    ads().ShowTopBannerWithMediation();
    loadView("net-banner-1");
    // Skipped when banner 2 is out of use, since loadView() fails unless a load is pending.
    if (c.bothBanners) loadView("net-banner-2");
    ads().ShowTopBannerWithMediation();
    networkMrecUp();
    if (c.mediationMrec) {
      platform::headless::MediationAdsControl::answerView(AdFormat::MRec, true);
      ads().ShowMediumRect();
    }
    EXPECT_EQ(onScreen("net-banner-1"), c.banner1);
    EXPECT_EQ(onScreen("net-banner-2"), c.banner2);
    EXPECT_EQ(onScreen("net-mrec"), c.networkMrec);
    EXPECT_EQ(view("net-mrec")->size().width, 300);
    EXPECT_EQ(view("net-mrec")->position(), NetworkAdPosition::BottomLeft);
    EXPECT_EQ(platform::headless::MediationAdsControl::viewOnScreen(AdFormat::MRec),
              c.mediationMrecShown);
    EXPECT_TRUE(ads().ShowingMediumRectNow);
    EXPECT_FALSE(ads().HideMediumRectAtAllCost);
  }
}

TEST_F(BannersTest, AMediumRectShownAgainHidesBanner1AndTheMediationOneIsMadeAgain) {
  bootWithBanners([](AdsManager& a) { a.UseNetworkBanner2 = false; });
  // The failed answer is what makes the later request create the mediation rectangle anew.
  platform::headless::MediationAdsControl::answerView(AdFormat::MRec, false);
  networkMrecUp();
  ads().ShowTopBannerWithMediation();
  loadView("net-banner-1");
  ASSERT_TRUE(onScreen("net-banner-1"));
  ASSERT_FALSE(onScreen("net-mrec"));
  // Clears the journal so that the counts below cover the second rectangle request alone.
  mark();
  ads().ShowMediumRect();
  EXPECT_TRUE(onScreen("net-mrec"));
  EXPECT_FALSE(onScreen("net-banner-1"));
  EXPECT_EQ(platform::headless::AdJournal::count("mediation create mrec med-mrec"), 1);
  EXPECT_EQ(platform::headless::AdJournal::count("mediation placement mrec med-mrec placement"), 1);
}

TEST_F(BannersTest, AMediumRectLoadingWhenTopBannersAreAskedStaysOffOnLoadWhateverBanner1Does) {
  for (bool banner1Hidden : {false, true}) {
    SCOPED_TRACE(banner1Hidden);
    bootWithBanners();
    ads().ShowMediumRect();
    ads().ShowTopBannerWithMediation();
    ads().isBanner1Hidden = banner1Hidden;
    int shows = 0;  // a moment on screen would pay an impression
    // The state after the load cannot reveal a rectangle that was shown and hidden at once, so the
    // show notes are counted while the load lands.
    platform::headless::AdTraceControl::onNote().connect(
        [&shows](const platform::headless::AdNote& n) {
          shows += n.what == "show" && n.sdk == "network" && n.format == "mrec";
        });
    loadView("net-mrec");
    EXPECT_TRUE(ads().isMediumRectCreated);
    EXPECT_FALSE(onScreen("net-mrec"));
    EXPECT_EQ(shows, 0);
  }
}

// Ads removed, or an app-open ad coming up, while the medium rectangle loads:
// it never comes on screen, and a later request brings it back while ads stay.
TEST_F(BannersTest, AMediumRectHiddenWhileItLoadsStaysOffUntilItIsAskedForAgain) {
  for (bool removed : {true, false}) {
    SCOPED_TRACE(removed);
    bootWithBanners();
    networkBannersUp();
    ads().ShowMediumRect();  // over the top banners, as a panel opens
    // Removed before the hide, so both rounds hide a loading rectangle and differ only in what the
    // later request may do.
    if (removed) Prefs::setInt("RemoveAds", 1);
    ads().HideAllBanners();
    loadView("net-mrec");
    h->runFrames(1);
    EXPECT_FALSE(onScreen("net-mrec"));
    ads().ShowMediumRect();
    EXPECT_EQ(onScreen("net-mrec"), !removed);
  }
}

// Hidden and asked for again before the load lands: it comes up with the load.
TEST_F(BannersTest, AMediumRectAskedForAgainWhileItLoadsComesUpWithTheLoad) {
  bootWithBanners();
  networkBannersUp();
  ads().ShowMediumRect();
  // Without the request that follows, this hide would keep the rectangle off when its load lands.
  ads().HideAllBanners();
  ads().ShowMediumRect();
  loadView("net-mrec");
  EXPECT_TRUE(onScreen("net-mrec"));
  EXPECT_FALSE(onScreen("net-banner-1"));
}

TEST_F(BannersTest, AFailedMediumRectIsMadeAgainAFailedBannerIsNot) {
  bootWithBanners();
  ads().ShowTopBannerWithMediation();
  loadView("net-banner-1", false);
  ads().ShowMediumRect();
  loadView("net-mrec", false);
  const NetworkBannerViewPtr failed = view("net-mrec");
  ads().ShowMediumRect();
  // Both views carry the same unit id, so only comparing the pointers tells a new view from the
  // failed one.
  ASSERT_NE(view("net-mrec"), failed);
  EXPECT_TRUE(view("net-mrec")->loadPending());
  ads().ShowTopBannerWithMediation();
  // Asked twice, because banner 1 may need a second request to come up; the creation count still
  // has to stay at one.
  ads().ShowTopBannerWithMediation();
  EXPECT_EQ(
      platform::headless::AdJournal::count("network banner create banner net-banner-1 320x50"), 1);
  EXPECT_FALSE(view("net-banner-1")->loadPending());
}

TEST_F(BannersTest, HideAllBannersTakesEveryViewOffScreen) {
  bootWithBanners();
  networkBannersUp();
  networkMrecUp();
  platform::headless::MediationAdsControl::answerView(AdFormat::MRec, true);
  // The second request brings the mediation rectangle up beside the network one, so the hide has
  // views of both SDKs to clear.
  ads().ShowMediumRect();
  ASSERT_TRUE(platform::headless::MediationAdsControl::viewOnScreen(AdFormat::MRec));
  ads().HideAllBanners();
  for (const auto& v : platform::headless::NetworkAdsControl::bannerViews())
    EXPECT_FALSE(v->onScreen()) << v->unitId();
  EXPECT_FALSE(platform::headless::MediationAdsControl::viewOnScreen(AdFormat::MRec));
  EXPECT_TRUE(ads().HideMediumRectAtAllCost);
}

}  // namespace
