#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads.h"
#include "platform/app.h"
#include "platform/headless/ads.h"
#include "platform/headless/ui.h"
#include "platform/ui.h"
#include "services/ads_manager.h"
#include "shell/game_manager.h"
#include "tests/support/harness.h"

namespace testing_support {

// The ad manager with its network app-open show requests counted, so the
// after-interstitial hook can be seen whether or not an ad is loaded.
class ProbeAds : public AdsManager {
 public:
  int appOpenShows = 0;
  void ShowNetworkAppOpen() override {
    ++appOpenShows;
    AdsManager::ShowNetworkAppOpen();
  }
};

// A feature that asks for rewarded ads; it dies with the gameplay scene.
struct Feature : platform::Component {};

// A boot scene with the game manager and the ad manager (unit ids named
// after their slot, `TestAd` off unless a case turns it on), a bare
// "GamePlay" holding a feature, and "MainMenu". Every case must leave the SDK
// stand-ins without a fault.
class AdsTest : public ::testing::Test {
 public:
  void SetUp() override {
    scenes.add("Boot", 0, [this] {
      platform::Object& o = platform::Object::create("GameManager");
      platform::Object& frame = platform::Object::create("AdCountdownFrame", &o);
      auto& text = platform::Object::create("LoadingAdText", &frame).addComponent<platform::Text>();
      auto& gm = o.addComponent<GameManager>();
      gm.CanShowTimerAd = false;
      gm.LoadingAdText = text;
      platform::Object& adsObject = platform::Object::create("AdsManager");
      auto& ads = adsObject.addComponent<ProbeAds>();
      ads.TestAd = false;
      addPanels(adsObject, ads);
      ads.networkBannerAdUnitId1 = "net-banner-1";
      ads.networkBannerAdUnitId2 = "net-banner-2";
      ads.networkMediumRectAdUnitId = "net-mrec";
      ads.networkInterstitialAdUnitId = "net-inter-1";
      ads.networkInterstitialAdUnitId2 = "net-inter-2";
      ads.networkInterstitialAdUnitId3 = "net-inter-3";
      ads.networkRewardedAdUnitId = "net-rewarded";
      ads.networkRewardedInterstitialAdUnitId = "net-rewarded-inter";
      ads.networkAppOpenAdUnitId = "net-app-open";
      ads.Android_Mediator_ID->InterstitialadUnitId = "med-inter";
      ads.Android_Mediator_ID->RewardadUnitId = "med-rewarded";
      ads.Android_Mediator_ID->AppOpenAdUnitId = "med-app-open";
      ads.Android_Mediator_ID->bannerAdUnitId = "med-banner";
      ads.Android_Mediator_ID->mrecAdUnitId = "med-mrec";
      gm.Ads = platform::Ref<AdRequests>(&ads);
      if (configure) configure(ads);
    });
    scenes.add("MainMenu", 2, [] { platform::Object::create("Menu"); });
    scenes.add("GamePlay", 3,
               [this] { feature = platform::Object::create("Feature").addComponent<Feature>(); });
  }

  void TearDown() override {
    if (h) {
      EXPECT_EQ(platform::headless::AdJournal::faults(), std::vector<std::string>{});
    }
  }

  // Boots and runs the first frame (the ad manager's start-up).
  void boot() {
    if (h) {
      EXPECT_EQ(platform::headless::AdJournal::faults(), std::vector<std::string>{});
    }
    h.reset();  // one app at a time
    h = std::make_unique<Harness>(&scenes);
    h->app().loadSceneNow("Boot");
    h->runFrames(1);
  }
  // Boots, reaches "GamePlay" and lets the mediation SDK report itself ready.
  void bootToGamePlay() {
    boot();
    h->runFor(1.1);
    platform::headless::MediationAdsControl::reportInitialized();
    h->app().loadSceneNow("GamePlay");
    h->runFrames(1);
  }

  // The loading panel with its status text, and the no-internet panel with
  // its two buttons, both hidden.
  static void addPanels(platform::Object& holder, AdsManager& ads) {
    platform::Object& loading = platform::Object::create("LoadingAdPanel", &holder);
    loading.setActive(false);
    ads.LoadingAdPanel = loading;
    ads.AdStatusText =
        platform::Object::create("AdStatusText", &loading).addComponent<platform::Text>();
    platform::Object& offline = platform::Object::create("NoInternetPanel", &holder);
    offline.setActive(false);
    ads.NoInternetPanel = offline;
    platform::Ref<AdsManager> self(&ads);
    platform::Object::create("CloseButton", &offline)
        .addComponent<platform::Button>()
        .addListener([self] { self->HideNoInternetPanel(); });
    platform::Object::create("WifiButton", &offline)
        .addComponent<platform::Button>()
        .addListener([self] { self->OpenWiFiSettings(); });
  }
  // Taps the active button of that name; false if the tap does not land.
  static bool tap(const std::string& name) {
    platform::Object* o = platform::findObject(name);
    auto* b = o ? o->getComponent<platform::Button>() : nullptr;
    return b && platform::headless::click(*b);
  }

  ProbeAds& ads() { return static_cast<ProbeAds&>(*AdsManager::Instance); }
  GameManager& gm() { return *GameManager::Instance; }

  // Answers the pending network load of that unit; null if there is none.
  platform::NetworkAdPtr fillNetwork(const std::string& unitId, bool withAd = true,
                                     std::optional<platform::AdError> error = std::nullopt) {
    for (const auto& l : platform::headless::NetworkAdsControl::pendingLoads())
      if (l.unitId == unitId)
        return platform::headless::NetworkAdsControl::resolveLoad(l.id, withAd, error);
    ADD_FAILURE() << "no network load pending for " << unitId;
    return nullptr;
  }
  int pendingNetwork(const std::string& unitId) {
    int n = 0;
    for (const auto& l : platform::headless::NetworkAdsControl::pendingLoads())
      n += l.unitId == unitId;
    return n;
  }
  // Answers the oldest pending mediation load of the format.
  void answerMediation(platform::AdFormat format, bool filled) {
    for (const auto& l : platform::headless::MediationAdsControl::pendingLoads())
      if (l.format == format)
        return platform::headless::MediationAdsControl::resolveLoad(l.id, filled);
    ADD_FAILURE() << "no mediation load pending for " << platform::adFormatName(format);
  }
  int pendingMediation(platform::AdFormat format) {
    int n = 0;
    for (const auto& l : platform::headless::MediationAdsControl::pendingLoads())
      n += l.format == format;
    return n;
  }
  // The journal from here on.
  void mark() { platform::headless::AdJournal::clear(); }
  const std::vector<std::string>& calls() { return platform::headless::AdJournal::calls(); }
  // A rewarded request for the feature whose reward counts into `paid`.
  void askRewarded(int& paid, platform::Ref<platform::Component> owner) {
    ads().ShowRewardedWithMediation(owner, [&paid] { ++paid; });
  }

  platform::SceneRegistry scenes;
  std::function<void(AdsManager&)> configure;
  platform::Ref<Feature> feature;
  std::unique_ptr<Harness> h;
};

}  // namespace testing_support
