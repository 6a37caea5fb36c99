#include <string>

#include "platform/audio.h"
#include "platform/ui.h"
#include "scenes/kit.h"
#include "scenes/offer_panels.h"
#include "scenes/remote_keys.h"
#include "scenes/scene_builders.h"
#include "services/ads_manager.h"
#include "services/app_updation_check.h"
#include "services/attribution_init.h"
#include "services/my_remote_config.h"
#include "shell/economy.h"
#include "shell/game_initializer.h"
#include "shell/game_manager.h"
#include "shell/game_play_sound_manager.h"
#include "shell/world.h"

using namespace platform;
using Zorvat::RudezaGame::Economy;
using Zorvat::RudezaGame::GamePlaySoundManager;

namespace scenes {

namespace {
constexpr int kRadioStations = 3;
constexpr const char* kAdCanvas = "AdCanvas";
// The two loading entries that could show at once wait behind the panel too.
constexpr bool kUseAdLoadingScreen = true;
constexpr const char* kNoInternetText = "No Internet Connection";
constexpr float kStartVolume = 1;
// Until the remote values are published, readers see the intervals the
// fall-back tables give.
constexpr float kTimerAdSeconds = 38;
constexpr float kOfferAdSeconds = 60;
constexpr const char* kStoreLink = "market://details?id=com.zorvat.rudezagame";
constexpr const char* kUpdateText = "A new version is available. Update now!";
// The attribution SDK's app key: configuration, shipped with the app, never logged.
constexpr const char* kAttributionAppKey = "rudeza-attribution-app-key";

// The ad unit ids, placeholders: the stand-in SDKs serve any id, a binding to
// the real ones takes the game's published ids. TestAd is off so that these
// are the ids in use.
constexpr bool kTestAd = false;
constexpr const char* kNetworkBanner1 = "rudeza-network-banner-1";
constexpr const char* kNetworkBanner2 = "rudeza-network-banner-2";
constexpr const char* kNetworkMediumRect = "rudeza-network-mrec";
constexpr const char* kNetworkInterstitial1 = "rudeza-network-interstitial-1";
constexpr const char* kNetworkInterstitial2 = "rudeza-network-interstitial-2";
constexpr const char* kNetworkInterstitial3 = "rudeza-network-interstitial-3";
constexpr const char* kNetworkRewarded = "rudeza-network-rewarded";
constexpr const char* kNetworkRewardedInterstitial = "rudeza-network-rewarded-interstitial";
constexpr const char* kNetworkAppOpen = "rudeza-network-app-open";
constexpr const char* kMediatorBanner = "rudeza-mediation-banner";
constexpr const char* kMediatorMediumRect = "rudeza-mediation-mrec";
constexpr const char* kMediatorInterstitial = "rudeza-mediation-interstitial";
constexpr const char* kMediatorRewarded = "rudeza-mediation-rewarded";
constexpr const char* kMediatorAppOpen = "rudeza-mediation-app-open";
// Every network slot loads at start, so each fall-back has an ad to reach.
constexpr bool kPreloadNetworkFormats = true;
// The network banners sit side by side across the top; banner 2 stays beside
// the medium rectangle, which takes the bottom left.
constexpr AdsManager::BannerType kNetworkBannerType = AdsManager::BannerType::Simple;
constexpr NetworkAdPosition kNetworkBanner1Position = NetworkAdPosition::TopLeft;
constexpr NetworkAdPosition kNetworkBanner2Position = NetworkAdPosition::TopRight;
constexpr NetworkAdPosition kNetworkMediumRectPosition = NetworkAdPosition::BottomLeft;

Ref<AudioSource> addSource(Object& holder, const std::string& name, bool loop) {
  Object& o = Object::create(name, &holder);
  auto& source = o.addComponent<AudioSource>();
  source.clip = name;
  source.loop = loop;
  source.volume = kStartVolume;
  return source;
}

GameManager& buildGameManager() {
  Object& o = Object::create("GameManager");
  // The ad canvas rides with the game manager into every scene.
  Object& canvas = Object::create(kAdCanvas, &o);
  canvas.addComponent<Canvas>();
  Object& frame = Object::create("AdCountdownFrame", &canvas);
  frame.setActive(false);
  Object& textObject = Object::create("LoadingAdText", &frame);
  auto& text = textObject.addComponent<Text>();

  auto& gm = o.addComponent<GameManager>();
  gm.nextSceneName = world::kMainMenuScene;
  gm.LoadingAdText = text;
  return gm;
}

// Its nine ad switches stay off until the remote holder writes them.
AdsManager& addAdsManager(GameManager& gm) {
  auto& ads = Object::create("AdsManager").addComponent<AdsManager>();
  ads.TestAd = kTestAd;
  ads.networkBannerAdUnitId1 = kNetworkBanner1;
  ads.networkBannerAdUnitId2 = kNetworkBanner2;
  ads.networkMediumRectAdUnitId = kNetworkMediumRect;
  ads.networkInterstitialAdUnitId = kNetworkInterstitial1;
  ads.networkInterstitialAdUnitId2 = kNetworkInterstitial2;
  ads.networkInterstitialAdUnitId3 = kNetworkInterstitial3;
  ads.networkRewardedAdUnitId = kNetworkRewarded;
  ads.networkRewardedInterstitialAdUnitId = kNetworkRewardedInterstitial;
  ads.networkAppOpenAdUnitId = kNetworkAppOpen;
  AdUnitId& mediator = *ads.Android_Mediator_ID;
  mediator.bannerAdUnitId = kMediatorBanner;
  mediator.mrecAdUnitId = kMediatorMediumRect;
  mediator.InterstitialadUnitId = kMediatorInterstitial;
  mediator.RewardadUnitId = kMediatorRewarded;
  mediator.AppOpenAdUnitId = kMediatorAppOpen;
  ads.UseInterstitial2 = ads.UseInterstitial3 = kPreloadNetworkFormats;
  ads.UsePreLoadRewarded = ads.UsePreLoadRewardedInterstitial = kPreloadNetworkFormats;
  ads.UseNetworkBanner1 = ads.UseNetworkBanner2 = true;
  ads.banner1Type = ads.banner2Type = kNetworkBannerType;
  ads.banner1Position = kNetworkBanner1Position;
  ads.banner2Position = kNetworkBanner2Position;
  ads.mediumRectPosition = kNetworkMediumRectPosition;
  // Every paid network impression reaches attribution.
  ads.ShowBannerDataAttribution = true;
  ads.FetchFallBackInterstitialAdData = ads.FetchInterstitial2AdData =
      ads.FetchInterstitial3AdData = true;
  // The launch screen's app-open ad is the network one.
  ads.ShowNetworkAppOpenOnLaunch = true;
  gm.Ads = ads;
  return ads;
}

// The loading panel, the no-internet panel (the Android variant in use) and
// a button for each parameterless loading entry, all on the ad canvas.
void addAdPanels(AdsManager& ads, Object& canvas) {
  ads.UseAdLoadingScreen = kUseAdLoadingScreen;
  Object& loading = child(canvas, "LoadingAdPanel", false);
  cover(loading, kAdPanelOrder);
  ads.LoadingAdPanel = loading;
  ads.AdStatusText = text(loading, "AdStatusText");

  Object& offline = child(canvas, "NoInternetPanel", false);
  cover(offline, kAdPanelOrder);
  ads.NoInternetPanel = offline;
  auto variant = [&offline](const char* name) -> Object& {
    Object& o = child(offline, name);
    text(o, "NoInternetText", kNoInternetText);
    return o;
  };
  ads.IOS_InternetConnection = variant("IOS_InternetConnection");
  ads.Android_InternetConnection = variant("Android_InternetConnection");
  button(offline, "HideNoInternetPanel", bindRef(&ads, &AdsManager::HideNoInternetPanel));
  button(offline, "OpenWiFiSettings", bindRef(&ads, &AdsManager::OpenWiFiSettings));

  const struct {
    const char* name;
    void (AdsManager::*entry)();
  } entries[] = {
      {"ShowInterstitialWithLoading", &AdsManager::ShowInterstitialWithLoading},
      {"ShowNetworkInterstitialWithLoading", &AdsManager::ShowNetworkInterstitialWithLoading},
      {"ShowNetworkInterstitial2WithLoading", &AdsManager::ShowNetworkInterstitial2WithLoading},
      {"ShowNetworkInterstitial3WithLoading", &AdsManager::ShowNetworkInterstitial3WithLoading},
      {"ShowNetworkRewardedWithLoadingExample", &AdsManager::ShowNetworkRewardedWithLoadingExample},
      {"ShowNetworkRewardedInterstitialWithLoadingExample",
       &AdsManager::ShowNetworkRewardedInterstitialWithLoadingExample},
  };
  for (const auto& e : entries) button(canvas, e.name, bindRef(&ads, e.entry));
}

void buildSoundManager() {
  Object& o = Object::create("GamePlaySoundManager");
  auto& sounds = o.addComponent<GamePlaySoundManager>();
  sounds.buttonClick = addSource(o, "buttonClick", false);
  sounds.MainMenuBG = addSource(o, "MainMenuBG", true);
  sounds.PlayerMusic = addSource(o, "PlayerMusic", true);
  sounds.PlayerAmbience = addSource(o, "PlayerAmbience", true);
  sounds.MobileRing = addSource(o, "MobileRing", true);
  sounds.MissionSuccess = addSource(o, "MissionSuccess", false);
  sounds.CheckpointPass = addSource(o, "CheckpointPass", false);
  for (int i = 0; i < kRadioStations; ++i)
    sounds.GameplayBgs.push_back(addSource(o, "GameplayBg" + std::to_string(i), true));
}
void addRemoteConfig(AdsManager& ads) {
  auto& holder = Object::create("MyRemoteConfig").addComponent<MyRemoteConfig>();
  nameRemoteKeys(holder);
  holder.TimerAd = kTimerAdSeconds;
  holder.OfferAd = kOfferAdSeconds;
  holder.adsData = &ads;
}

// The dialog is the check's child, so it survives every scene load with it.
void addUpdateCheck() {
  Object& o = Object::create("UpdateCheck");
  o.setActive(false);  // wired before it first becomes active
  auto& check = o.addComponent<appUpdationCheck>();
  check.versionCheckConfigKey = kUpdateCheckKey.name;
  check.liveVersionKey = kLiveVersionKey.name;
  check.gameLink = kStoreLink;
  Object& dialog = child(o, "UpdateDialog", false);
  cover(dialog, kDialogOrder);
  text(dialog, "UpdateText", kUpdateText);
  button(dialog, "UpdateButton", bindRef(&check, &appUpdationCheck::applicationLink));
  check.updateDialogueBox = dialog;
  o.setActive(true);
}

void addAttribution() {
  Object::create("AttributionInit").addComponent<AttributionInit>().AppKey = kAttributionAppKey;
}
}  // namespace

void buildEntryScene() {
  Object& splash = Object::create("SplashCanvas");
  splash.addComponent<Canvas>();
  Object::create("Splash", &splash).addComponent<Image>().sprite = "Splash";
  GameManager& gm = buildGameManager();
  AdsManager& ads = addAdsManager(gm);
  addAdPanels(ads, *gm.object().findChild(kAdCanvas));
  Object::create("Economy").addComponent<Economy>();
  buildSoundManager();
  Object::create("GameInitializer").addComponent<GameInitializer>();
  addUpdateCheck();
  addAttribution();
  addRemoteConfig(ads);
  addOfferManager(&ads);
}

}  // namespace scenes
