/*
 * Decides when an app-open ad may cover the game, picks mediation or the ad network to bring it,
 * and clears the banners around it. A return from pause passes the refusal checks and leads to one
 * of the two shows; the SDK callbacks then bring banners back and load the next ad.
 * AllowedToShowAppOpenAd and AppOpenCalls form a timed block that is renewed around shows and
 * closes, so that one ad does not follow straight on another. The last part runs the consent form:
 * update, load, show, load again.
 */
#include <string>

#include "platform/ads.h"
#include "platform/dispatcher.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "services/ads_manager.h"
#include "services/editor_logger.h"
#include "shell/world.h"

using namespace platform;

// The return ---------------------------------------------------------------------------------

void AdsManager::onApplicationPause(bool paused) {
  // Called on both edges of a pause, but only the return counts, and only for the instance that
  // holds the slot: a duplicate on its way out shows nothing.
  if (!paused && Instance.get() == this) ShowAppOpenWithMediation();
}

void AdsManager::ShowAppOpenWithMediation() {
  // The first reason that holds is the one traced. The block is asked through both its flag and
  // its count, because the flag can be true again while AppOpenCalls still counts a later block.
  const char* refused = AdsRemoved()              ? "remove-ads"
                        : !adSwitchRemote         ? "switch-off"
                        : !AllowedToShowAppOpenAd ? "busy"
                        : !HasInternet()          ? "offline"
                        : AppOpenCalls != 0       ? "busy"
                                                  : nullptr;
  if (refused) return AdTrace::blocked(AdFormat::AppOpen, refused);
  // Mediation goes first when its ad is ready and its switch is on. Otherwise the network ad is
  // shown now if its own switch is on, while mediation loads for a later return.
  if (MediationAds::isReady(AdFormat::AppOpen, mediatorID->AppOpenAdUnitId) &&
      MediatorAppOpenADSwitch) {
    ShowMediatorAppOpen();
  } else if (NetworkAppOpenADSwitch) {
    LoadMediatorAppOpen();  // for the next return
    ShowNetworkAppOpen();
  } else if (!MediatorAppOpenADSwitch) {
    AdTrace::blocked(AdFormat::AppOpen, "switch-off");
  }
}

// Readiness is not asked again when the queued show runs.
void AdsManager::ShowMediatorAppOpen() {
  // Asks the block again, but neither removed ads nor the switches: those are the caller's part.
  if (!AllowedToShowAppOpenAd || AppOpenCalls != 0) return;
  Dispatcher::main().enqueue([self = Ref<AdsManager>(this)] {
    if (!self) return;
    // The block starts before the show, so that a return within its time is refused as "busy".
    self->CanShowAppOpenAfterDelay();
    MediationAds::show(AdFormat::AppOpen, self->mediatorID->AppOpenAdUnitId);
  });
}

void AdsManager::LoadMediatorAppOpen() {
  MediationAds::load(AdFormat::AppOpen, mediatorID->AppOpenAdUnitId);
}

// Ungated on purpose: the launch screen and the interstitial closes show it
// inside a block. Removed ads keep it away all the same.
void AdsManager::ShowNetworkAppOpen() {
  if (AdsRemoved()) return AdTrace::blocked(AdFormat::AppOpen, "remove-ads");
  // With no network ad held the method ends before the banners are touched, so they stay on
  // screen.
  if (!adSwitchRemote || !networkAppOpenAd) return;
  HideBannersOnAppOpenAd();
  CanShowAppOpenAfterDelay();
  networkAppOpenAd->show();
}

// The network cycle --------------------------------------------------------------------------

void AdsManager::OnNetworkAppOpenAdLoaded(NetworkAdPtr ad, std::optional<AdError> error) {
  // An error with code 0 is not taken as a failure here; the test for a missing ad below decides
  // then.
  if (error && error->code != 0) {
    EditorLogger::Log("app-open ad failed to load: " + error->message);
    return;
  }
  if (!ad) {
    EditorLogger::Log("app-open ad load answered without an ad");
    return;
  }
  // A landing ad starts a block too, so a return in the next five seconds does not show it.
  CanShowAppOpenAfterDelay();
  networkAppOpenAd = ad;
  const Ref<AdsManager> self(this);
  ad->onAdFullScreenContentClosed = [self] {
    if (!self) return;
    // The ad that closed is used up: its slot is emptied before the next one is asked for.
    self->networkAppOpenAd.reset();
    self->RequestNetworkAppOpenAd();
    self->ShowBannersAfterAppOpenAd();
    self->CanShowAppOpenAfterDelay();
  };
  ad->onAdFullScreenContentFailed = [](const AdError& e) {
    EditorLogger::Log("app-open ad failed to show: " + e.message);
  };
  ad->onAdImpressionRecorded = [self] {
    if (!self) return;
    // Repeats what ShowNetworkAppOpen did before the show. ShowBigBannerAfterAppOpen keeps its
    // value through the second pass, because hiding leaves ShowingMediumRectNow alone.
    self->HideBannersOnAppOpenAd();
    self->CanShowAppOpenAfterDelay();
  };
}

// The mediation cycle ------------------------------------------------------------------------

// The SDK's loaded event is left unheard: its handler would do nothing, and
// the first ad is loaded by the first return.
void AdsManager::InitilializedAppOpenAD() {
  // The hidden event gets two listeners: OnAppOpenDismissedEvent loads the next ad, and
  // OnAppOpenAdClosed puts the top layout back and renews the block.
  MediationFullScreenEvents& events = MediationAds::events(AdFormat::AppOpen);
  const Ref<AdsManager> self(this);
  events.onAdHidden.connect(bindRef(self, &AdsManager::OnAppOpenDismissedEvent));
  events.onAdRevenuePaid.connect(bindRef(self, &AdsManager::OnAdRevenuePaidEvent));
  events.onAdRevenuePaid.connect(bindRef(self, &AdsManager::OnAppOpenRevenuePaidEventAttribution));
  events.onAdDisplayed.connect(bindRef(self, &AdsManager::OnAppOpenAdDisplayed));
  events.onAdHidden.connect(bindRef(self, &AdsManager::OnAppOpenAdClosed));
}

void AdsManager::OnAppOpenAdDisplayed(const std::string&, const MediationAdInfo&) {
  HideBannersOnAppOpenAd();
  CanShowAppOpenAfterDelay();
}

void AdsManager::OnAppOpenDismissedEvent(const std::string&, const MediationAdInfo&) {
  if (AdsManager* ads = Instance.get()) ads->ShowNetworkTopBanners();
  LoadMediatorAppOpen();
}

void AdsManager::OnAppOpenAdClosed(const std::string&, const MediationAdInfo&) {
  ShowTopBannerWithMediation();
  CanShowAppOpenAfterDelay();
}

// Banners around an app-open ad --------------------------------------------------------------

void AdsManager::HideBannersOnAppOpenAd() {
  // Remembers which layout was up, for ShowBannersAfterAppOpenAd to bring back.
  ShowBigBannerAfterAppOpen = ShowingMediumRectNow;
  if (ShowingMediumRectNow) {
    if (networkMediumRectBannerView) HideNetworkMediumRect();
    if (MediatorBannerADLoaded) HideMediatorBanner();
  }
  HideAllBanners();
}

void AdsManager::ShowBannersAfterAppOpenAd() {
  if (ShowBigBannerAfterAppOpen)
    ShowMediumRect();
  else
    ShowTopBannerWithMediation();
}

// Entries for buttons ------------------------------------------------------------------------

void AdsManager::ShowAppOpenAtStart() {
  if (ShowedAppOpenAtStart) return;
  // Set before the attempt, so a refused start uses up the single chance as well.
  ShowedAppOpenAtStart = true;
  ShowAppOpenWithMediation();
}

void AdsManager::LoadMediatorAppOpenAtStart() {
  if (!ShowNetworkAppOpenOnLaunch) LoadMediatorAppOpen();
}

// Neither a switch nor the block is asked.
void AdsManager::showAppOpen_IfReady() {
  if (AdsRemoved()) return;
  const std::string& unit = mediatorID->AppOpenAdUnitId;
  // Shown directly and not through the queue, so the readiness just read still holds. Without a
  // ready ad this call only loads one.
  if (MediationAds::isReady(AdFormat::AppOpen, unit)) {
    HideMediatorBanner();
    MediationAds::show(AdFormat::AppOpen, unit);
  } else {
    LoadMediatorAppOpen();
  }
}

void AdsManager::OnAppOpenCall() {
  HideBannersOnAppOpenAd();
  CanShowAppOpenAfterDelay();
}

// Holds app-open ads back for one block of five seconds, not for good.
void AdsManager::StopShowingAppOpenAtInApp() {
  CanShowAppOpenAfterDelay();
}

void AdsManager::ForceStopAppOpen() {
  CanShowAppOpenAfterDelay();
}

// The count of running blocks is left as it is.
void AdsManager::CanShowAppOpenManually(bool Status) {
  // With true, a running block still refuses a return, as AppOpenCalls is not 0. With false, the
  // end of a running block sets the flag back to true.
  AllowedToShowAppOpenAd = Status;
}

void AdsManager::RemoveADs() {
  Prefs::setInt(world::kRemoveAdsKey, 1);
  HideAllBanners();
}

// Consent ------------------------------------------------------------------------------------

void AdsManager::OnConsentInfoUpdated(std::optional<FormError> error) {
  if (error) {
    Log::warning(error->text());
    Log::warning(error->text() + " " + error->message + " " + std::to_string(error->errorCode));
    return;
  }
  // Without an available form the chain ends here and nothing is shown.
  if (ConsentInformation::isConsentFormAvailable()) LoadForm();
}

void AdsManager::LoadForm() {
  ConsentForm::load(bindRef(this, &AdsManager::OnLoadConsentForm));
}

void AdsManager::OnLoadConsentForm(std::shared_ptr<ConsentForm> form,
                                   std::optional<FormError> error) {
  if (error) {
    Log::warning(error->text());
    return;
  }
  // Kept in a member, because the form has to outlive this callback while it is on screen.
  _consentForm = std::move(form);
  if (ConsentInformation::consentStatus() == ConsentStatus::Required)
    _consentForm->show(bindRef(this, &AdsManager::OnShowForm));
}

// Each dismissal loads the form again; it shows again while consent is still
// required.
void AdsManager::OnShowForm(std::optional<FormError> error) {
  if (!error) LoadForm();
}
