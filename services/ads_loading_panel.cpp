/*
 * Puts a loading panel in front of a full-screen ad and freezes the game while it is up. An entry
 * refuses if another request is under way, asks for an ad where needed and picks a wait;
 * EnterLoading stores the request and starts the panel. PerformAdCallAfterDelay then makes the
 * call once, and the panel closes a little later. Time scale and volume are saved on the way in
 * and given back by RestoreHeldTime on the way out. Without a network no ad is called, and the
 * no-internet panel takes the place of the loading one.
 */
#include <string>

#include "platform/ads.h"
#include "platform/app.h"
#include "platform/audio.h"
#include "platform/device.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "services/ads_manager.h"
#include "services/editor_logger.h"

using namespace platform;

namespace {
// Real seconds from the panel to the show.
constexpr float kLoadedDelay = 2.5f;            // an interstitial that is there
constexpr float kInterstitialLoadDelay = 4.5f;  // one asked for now
// The wait when a rewarded ad is preloaded or already there.
constexpr float kRewardedDelay = 3;
// The longest wait for a rewarded ad asked for now. One that lands sooner cuts it short through
// OnNetworkLoaded.
constexpr float kRewardedLoadDelay = 10;
// How long the panel stays up after the ad has been called; the game's time stands still until
// then.
constexpr float kBackToGameSeconds = 3;
constexpr const char* kLoadingText = "Loading AD";
constexpr const char* kBackToGameText = "Back To Game";
}  // namespace

// Entries -------------------------------------------------------------------------------------

// An entry asks for its ad only when a network is there to bring it.

void AdsManager::ShowInterstitialWithLoading() {
  if (AdsRemoved() || !adSwitchRemote) return;
  if (!MediatorInterstitialADSwitch && !NetworkInterstitialADSwitch) return;
  if (LoadingBusy()) return;
  // No ad is requested here. Without the loading screen the delay is unused and the call is made
  // at once.
  EnterLoading(ADType::Interstitial, {}, kLoadedDelay, UseAdLoadingScreen);
}

void AdsManager::ShowNetworkInterstitialWithLoading() {
  if (!NetworkInterstitialEntryOpen() || LoadingBusy()) return;
  EnterLoading(ADType::NetworkInterstitial, {}, kLoadedDelay);
}

void AdsManager::ShowNetworkInterstitial2WithLoading() {
  if (!NetworkInterstitialEntryOpen() || LoadingBusy()) return;
  // A held ad waits 2.5 seconds. Without one a load is started and given 4.5 seconds; if it has
  // not landed by then, the show finds nothing and does nothing.
  const bool loaded = static_cast<bool>(networkInterstitial2);
  if (!loaded && HasInternet()) RequestNetworkInterstitial2();
  EnterLoading(ADType::NetworkInterstitial2, {}, loaded ? kLoadedDelay : kInterstitialLoadDelay);
}

void AdsManager::ShowNetworkInterstitial3WithLoading() {
  if (!NetworkInterstitialEntryOpen() || LoadingBusy()) return;
  const bool loaded = static_cast<bool>(networkInterstitial3);
  if (!loaded && HasInternet()) RequestNetworkInterstitial3();
  EnterLoading(ADType::NetworkInterstitial3, {}, loaded ? kLoadedDelay : kInterstitialLoadDelay);
}

void AdsManager::ShowRewardedNetworkWithLoading(RewardAction onReward) {
  if (LoadingBusy()) return;
  // With preloading off a new ad is asked for on each entry, which is why the wait grows from 3 to
  // 10 seconds.
  if (!UsePreLoadRewarded && HasInternet()) RequestNetworkRewarded();
  EnterLoading(ADType::Rewarded, std::move(onReward),
               UsePreLoadRewarded ? kRewardedDelay : kRewardedLoadDelay);
}

void AdsManager::ShowRewardedWithLoading(RewardAction onReward, bool /*unused*/) {
  if (LoadingBusy()) return;
  // Without the panel there is no time to wait for a load, so the request goes out with what is
  // there now.
  if (!UseAdLoadingScreen) return EnterLoading(ADType::Rewarded, std::move(onReward), 0, false);
  const bool ready = MediationAds::isReady(AdFormat::Rewarded, mediatorID->RewardadUnitId);
  const bool online = HasInternet();
  if (!ready && online) LoadMediatorRewardedAd();
  // Without a ready mediation ad, both sources are asked when the network ad is not preloaded, and
  // the wait is 10 seconds. With preloading on, only mediation is asked and 3 seconds are enough.
  if (!ready && !UsePreLoadRewarded && online) RequestNetworkRewarded();
  EnterLoading(ADType::Rewarded, std::move(onReward),
               ready || UsePreLoadRewarded ? kRewardedDelay : kRewardedLoadDelay);
}

void AdsManager::ShowAdRewardedInterstitialWithLoading(RewardAction onReward) {
  if (LoadingBusy()) return;
  if (!UsePreLoadRewardedInterstitial && HasInternet()) RequestNetworkRewardedInterstitial();
  EnterLoading(ADType::RewardedInterstitial, std::move(onReward),
               UsePreLoadRewardedInterstitial ? kRewardedDelay : kRewardedLoadDelay);
}

void AdsManager::ShowNetworkRewardedWithLoadingExample() {
  // An empty owner and an action that does nothing: the whole path runs, and no reward is given.
  ShowRewardedWithLoading(RewardAction({}, [] {}), false);
}

void AdsManager::ShowNetworkRewardedInterstitialWithLoadingExample() {
  ShowAdRewardedInterstitialWithLoading(RewardAction({}, [] {}));
}

bool AdsManager::LoadingBusy() const {
  // Entries ask this before EnterLoading, which overwrites the waiting type, action and saved time
  // scale. A second request under an open panel would save the scale 0 and later bring that back,
  // leaving the game frozen.
  if (!AdYetToDisplayed && !loadingPanelOpen_ && !offlineHold_) return false;
  Log::info("loading-panel ad refused: an earlier one is still under way");
  return true;
}

bool AdsManager::NetworkInterstitialEntryOpen() const {
  return !AdsRemoved() && adSwitchRemote && NetworkInterstitialADSwitch;
}

void AdsManager::EnterLoading(ADType type, RewardAction onReward, float delay, bool withPanel) {
  AdTypeToCall = type;
  AdToCall = std::move(onReward);
  if (withPanel) return LoadingScreenBeforeAd(delay);
  // PerformAdCallAfterDelay does nothing unless this is set.
  AdYetToDisplayed = true;
  PerformAdCallAfterDelay();
}

// The panel -----------------------------------------------------------------------------------

void AdsManager::LoadingScreenBeforeAd(float delay) {
  // Both are read before the scale is set to 0, or the frozen state would be saved as the one to
  // return to.
  CurrentTimeScale = Time::timeScale();
  CurrentAudioValue = AudioListener::volume();
  Time::setTimeScale(0);
  // Read after the panel's own change, so that change is not taken for someone else's in
  // RestoreHeldTime.
  heldScaleSets_ = App::current().time.timeScaleSets;
  sceneLoadedUnderPanel_ = false;
  if (!HasInternet()) {
    // Until a button of the panel closes it, the saved scale is the one to go back to.
    offlineHold_ = true;
    const bool rewarded =
        AdTypeToCall == ADType::Rewarded || AdTypeToCall == ADType::RewardedInterstitial;
    if (rewarded || !showedNoInternetOnInterstitial) {
      // An interstitial brings up the no-internet panel only the first time; a rewarded request,
      // which the player waits for, does so each time.
      if (!rewarded) showedNoInternetOnInterstitial = true;
      ShowNoInternetPanel();
    } else {
      // Shows nothing and gives the time back at once. It depends on offlineHold_ being set above,
      // or the scale would stay at 0.
      HideNoInternetPanel();
    }
    return;
  }
  // Saved before ShowMediumRect, which sets ShowingMediumRectNow to true.
  AllowedToShowMediumRectAfterADPanel = ShowingMediumRectNow;
  ShowMediumRect();
  ShowLoadingPanel();
  AdYetToDisplayed = true;
  // Numbers this wait, so that its timer cannot fire for a later request. If the wait is 5 and the
  // ad lands early, the call raises the counter to 6, and the old timer finds 6 instead of 5 and
  // does nothing.
  const unsigned wait = ++loadingWait_;
  tweens::delayedCall(
      delay,
      [self = Ref<AdsManager>(this), wait] {
        if (self && self->loadingWait_ == wait) self->PerformAdCallAfterDelay();
      },
      &object());
}

void AdsManager::ShowLoadingPanel() {
  setActive(LoadingAdPanel, true);
  loadingPanelOpen_ = true;
  if (AdStatusText) AdStatusText->setText(kLoadingText);
  // Holds the timed interstitial back while the panel is up; OnHideLoading lets it count again.
  RestartAdCountdown(true);
}

void AdsManager::PerformAdCallAfterDelay() {
  // The wait's timer and an early landing can both arrive here. The first one clears the flag and
  // the other returns.
  if (!AdYetToDisplayed) return;
  AdYetToDisplayed = false;
  ++loadingWait_;
  // Comes before the show and only starts the closing: the text changes now, the panel goes three
  // seconds later.
  HideLoadingPanel();
  CanShowAppOpenAfterDelay();
  switch (AdTypeToCall) {
    case ADType::Interstitial: ShowInterstitialWithMediation(); break;
    case ADType::Rewarded: RewardedRequest(std::move(AdToCall)); break;
    case ADType::RewardedInterstitial: ShowNetworkRewardedInterstitial(std::move(AdToCall)); break;
    case ADType::NetworkInterstitial: ShowNetworkInterstitial(); break;
    case ADType::NetworkInterstitial2: ShowNetworkInterstitial2(); break;
    case ADType::NetworkInterstitial3: ShowNetworkInterstitial3(); break;
  }
  // Drops an action that the chosen show did not take, so it cannot reach a later request.
  AdToCall = {};
}

void AdsManager::HideLoadingPanel() {
  // A request made without the panel held no time, so there is nothing to give back.
  if (!loadingPanelOpen_) return;
  if (AdStatusText) AdStatusText->setText(kBackToGameText);
  tweens::delayedCall(kBackToGameSeconds, bindRef(this, &AdsManager::OnHideLoading), &object());
}

void AdsManager::OnHideLoading() {
  RestoreHeldTime();
  setActive(LoadingAdPanel, false);
  loadingPanelOpen_ = false;
  // If the rectangle was up before the panel, it stays; otherwise the top layout returns.
  if (!AllowedToShowMediumRectAfterADPanel) ShowTopBannerWithMediation();
  RestartAdCountdown(false);
}

// A time scale saved under a popup of a scene since left would stop the next
// scene for good once the panel closes: that scene goes on at normal speed.
void AdsManager::OnSceneLoadedUnderPanel() {
  // A scene load counts only while a request is under way; others have no saved scale to spoil.
  if (AdYetToDisplayed || loadingPanelOpen_ || offlineHold_) sceneLoadedUnderPanel_ = true;
}

// The saved scale and volume come back only when nothing else set the time
// scale while the panel was up: a popup that opened or closed meanwhile (a
// Resume, a result's Continue) knows better, and its scale stays.
void AdsManager::RestoreHeldTime() {
  if (sceneLoadedUnderPanel_) {
    // Used up here, so it affects a single closing.
    sceneLoadedUnderPanel_ = false;
    Time::setTimeScale(1);
  } else if (App::current().time.timeScaleSets == heldScaleSets_) {
    Time::setTimeScale(CurrentTimeScale);
    AudioListener::setVolume(CurrentAudioValue);
  }
}

// The no-internet panel -----------------------------------------------------------------------

void AdsManager::ShowNoInternetPanel() {
  setActive(NoInternetPanel, true);
}

// The saved scale, not 1: a game paused behind the request stays paused.
void AdsManager::HideNoInternetPanel() {
  setActive(NoInternetPanel, false);
  // Closing the panel when nothing is held must leave the time scale alone.
  if (!offlineHold_) return;
  offlineHold_ = false;
  RestoreHeldTime();
}

void AdsManager::OpenWiFiSettings() {
  try {
    Device::openWifiSettings();
  } catch (const DeviceError& e) {
    EditorLogger::Log(std::string("Failed to open Wi-Fi settings on Android: ") + e.what());
  }
  // Reached after a failure too, so the panel closes and the time returns even if the settings did
  // not open.
  HideNoInternetPanel();
}
