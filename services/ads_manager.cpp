/*
 * Starts the ad SDKs, chooses an ad for each interstitial or rewarded request, keeps the network
 * ads in stock and reports what they earn. Start-up requests the network ads at once and mediation
 * a little later; requests then try mediation first and fall back to a network ad. Each network ad
 * sits in a slot: a load fills it, and the close empties it and may ask for the next. Shows also
 * start the app-open block, counted in AppOpenCalls. Paid events run separately, through small
 * handlers into analytics and attribution.
 */
#include "services/ads_manager.h"

#include "platform/analytics.h"
#include "platform/app.h"
#include "platform/attribution.h"
#include "platform/device.h"
#include "platform/dispatcher.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/run_state.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "services/editor_logger.h"
#include "services/ingame_inapps.h"
#include "shell/game_manager.h"
#include "shell/persistent_service.h"
#include "shell/world.h"

using namespace platform;

// The reward of the mediation ad being shown. Network ads carry theirs in their own callback and
// do not use it.
RewardAction AdsManager::NotifyReward;
// The binding names the SDK's own class.
const PluginClass AdsManager::_mediatorPluginClass{"mediation.sdk.Plugin"};

namespace {
// The action is static and belongs to no manager object, so it is cleared for a new run instead of
// carrying a reward over.
const OnNewRun kRun{[] { AdsManager::NotifyReward = {}; }};

constexpr double kMediatorStartDelay = 1;  // game seconds
// The length of one block. Blocks may overlap, and each one runs its full time.
constexpr float kAppOpenBlock = 5;         // real seconds
// The pause between the landing of an on-demand rewarded ad and its show.
constexpr float kEarlyAdCall = 1;          // real seconds
}  // namespace

// Wake-up and start-up ------------------------------------------------------------------------

void AdsManager::awake() {
  // A duplicate manager fails to claim the slot and stops here, before any set-up.
  if (!ClaimPersistentSlot(Instance, *this)) return;
  // Mediation calls read their unit ids through this, so it is set before start() runs.
  mediatorID = Android_Mediator_ID;
}

void AdsManager::start() {
  if (Instance.get() != this) return;  // a second copy, on its way out
  setActive(IOS_InternetConnection, false);
  setActive(Android_InternetConnection, true);

  ConsentRequestParameters request;
  request.tagForUnderAgeOfConsent = false;
  request.debugSettings.debugGeography = DebugGeography::EEA;
  request.debugSettings.testDeviceHashedIds = {""};
  ConsentInformation::update(request, bindRef(this, &AdsManager::OnConsentInfoUpdated));

  // Replaces the ids before the first request below, because each request reads its id when it is
  // made. The mediation ids are not touched.
  if (TestAd) {
    networkBannerAdUnitId1 = TEST_BANNER_ID;
    networkBannerAdUnitId2 = TEST_BANNER_ID;
    networkMediumRectAdUnitId = TEST_BANNER_ID;
    networkInterstitialAdUnitId = TEST_INTERSTITIAL_ID;
    networkInterstitialAdUnitId2 = TEST_INTERSTITIAL_ID;
    networkInterstitialAdUnitId3 = TEST_INTERSTITIAL_ID;
    networkRewardedAdUnitId = TEST_REWARDED_ID;
    networkRewardedInterstitialAdUnitId = TEST_REWARDED_INTERSTITIAL_ID;
    networkAppOpenAdUnitId = TEST_APP_OPEN_ID;
  }

  // The callback is empty: the requests below do not wait for initialization to answer.
  NetworkAds::initialize([] {});
  // The handlers change this object's fields and the interface without locks, so they have to run
  // on the main thread.
  NetworkAds::setRaiseAdEventsOnMainThread(true);

  if (UsePreLoadRewarded) RequestNetworkRewarded();
  // The first interstitial is requested in any case, as the fallback for mediation; the others
  // depend on their own flags.
  RequestNetworkInterstitial();
  if (UseInterstitial2) RequestNetworkInterstitial2();
  if (UseInterstitial3) RequestNetworkInterstitial3();
  if (UsePreLoadRewardedInterstitial) RequestNetworkRewardedInterstitial();
  RequestNetworkAppOpenAd();

  // Counted in game time, so a time scale of 0 puts the mediation start off.
  invoke("MediatorStart", kMediatorStartDelay, [this] { MediatorStart(); });
  App::current().onSceneLoaded.connect(
      Ref<AdsManager>(this), [this](const std::string&, int) { OnSceneLoadedUnderPanel(); });
}

void AdsManager::MediatorStart() {
  // Connected before initialize(), so that an early answer is not missed.
  MediationAds::onSdkInitialized().connect(bindRef(this, &AdsManager::OnMediatorInitialized));
  MediationAds::initialize();
  if (!MediationAds::hasUserConsent()) _mediatorPluginClass.callStatic("showConsentDialog");
}

// Once ads are removed, only the rewarded ad is ever set up in this run.
void AdsManager::OnMediatorInitialized() {
  // Read once, as the SDK comes up: the listeners for the other formats are connected only here.
  if (!AdsRemoved()) {
    InitializeMediatorBannerAds();
    InitializeMediatorMRecAds();
    InitializeMediatorInterstitialAds();
    InitilializedAppOpenAD();
  }
  InitializeMediatorRewardedAds();
}

// The two requests ----------------------------------------------------------------------------

// A step the scene lacks the holder for is skipped.
void AdsManager::GamePlayReset() {
  if (!world::inFreeRoam()) return;
  RestartAdCountdown(false);
  if (IngameInapps* offers = IngameInapps::Instance.get()) offers->ResetInappTimer();
}

// In "GamePlay": the timed interstitial counts again from CallTimer, its text
// and frame out of sight; `held` keeps it from firing meanwhile.
void AdsManager::RestartAdCountdown(bool held) {
  if (!world::inFreeRoam()) return;
  GameManager* gm = GameManager::Instance.get();
  if (!gm) return;
  // Set before the time is refilled; the panel passes true while it is up and false when it
  // closes.
  gm->onetimeShowInter = held;
  gm->RemainingTime = gm->CallTimer;
  // The text may be gone with its scene; the countdown is reset all the same.
  if (Text* text = gm->LoadingAdText.get()) {
    text->object().setActive(false);
    setActive(text->object().parent(), false);
  }
}

void AdsManager::ShowInterstitialWithMediation() {
  if (!adSwitchRemote) {
    AdTrace::blocked(AdFormat::Interstitial, "switch-off");
    return;
  }
  GamePlayReset();
  // Readiness is read once and used for the whole choice below.
  const bool ready =
      MediationAds::isReady(AdFormat::Interstitial, mediatorID->InterstitialadUnitId);
  // Only traces the refusal. With both switches off none of the branches below shows or loads
  // anything.
  if (!MediatorInterstitialADSwitch && !NetworkInterstitialADSwitch)
    AdTrace::blocked(AdFormat::Interstitial, "switch-off");
  if (ready) {
    // A ready mediation ad is used only if its switch is on; otherwise the network ad takes its
    // place.
    if (MediatorInterstitialADSwitch)
      ShowMediatorInterstitial();
    else if (NetworkInterstitialADSwitch)
      ShowNetworkInterstitial();
  } else {
    // Not ready: mediation loads for a later request, and the network ad is shown now. With both
    // switches on, both happen.
    if (MediatorInterstitialADSwitch) LoadMediatorInterstitial();
    if (NetworkInterstitialADSwitch) ShowNetworkInterstitial();
  }
  // Started even when nothing was shown.
  CanShowAppOpenAfterDelay();
}

void AdsManager::ShowRewardedWithMediation(Ref<Component> owner, std::function<void()> onReward) {
  // Ties the action to its owner and hands both on as one value, the form the loading panel uses
  // as well.
  RewardedRequest(RewardAction(owner, std::move(onReward)));
}

void AdsManager::RewardedRequest(RewardAction action) {
  // A second request while the first ad is queued or up would show that ad
  // twice and lose the first action.
  if (mediatorRewardedBusy_) {
    Log::info("rewarded ad refused: one is already showing");
    AdTrace::blocked(AdFormat::Rewarded, "busy");
    return;
  }
  GamePlayReset();
  // Sources are tried in a fixed order: mediation, the network's rewarded ad, its rewarded
  // interstitial, and last an interstitial without a reward. Each step down also asks for ads that
  // were missing above it.
  if (MediationAds::isReady(AdFormat::Rewarded, mediatorID->RewardadUnitId)) {
    ShowMediatorRewardedAd(std::move(action));
  } else if (networkRewardedAd) {
    ShowNetworkRewarded(std::move(action));
    LoadMediatorRewardedAd();
  } else if (networkRewardedInterstitialAd) {
    LoadMediatorRewardedAd();
    RequestNetworkRewarded();
    ShowNetworkRewardedInterstitial(std::move(action));
  } else {
    NothingReady();
  }
  CanShowAppOpenAfterDelay();
}

// No reward for anyone: an action left waiting by an ad that closed unrewarded
// belongs to an earlier request, which must not be paid for this one.
void AdsManager::NothingReady() {
  NotifyReward = {};
  // The player still sees an interstitial if there is one, while all three rewarded sources are
  // asked again for the next request.
  ShowInterstitialWithMediation();
  LoadMediatorRewardedAd();
  RequestNetworkRewarded();
  RequestNetworkRewardedInterstitial();
}

// Shows ---------------------------------------------------------------------------------------

// Readiness is not asked again when the queued show runs.
void AdsManager::ShowMediatorInterstitial() {
  Dispatcher::main().enqueue([self = Ref<AdsManager>(this)] {
    if (!self) return;
    const std::string& unit = self->mediatorID->InterstitialadUnitId;
    MediationAds::show(AdFormat::Interstitial, unit);
    MediationAds::show(AdFormat::Interstitial, unit, kPlacement);
  });
}

void AdsManager::ShowMediatorRewardedAd(RewardAction onReward) {
  // Raised now and not inside the queued call, so that a second request made before the queue runs
  // is refused.
  mediatorRewardedBusy_ = true;
  Dispatcher::main().enqueue([self = Ref<AdsManager>(this), action = std::move(onReward)] {
    if (!self) return;
    // Stored just before the show, so the action in place belongs to the ad about to appear.
    NotifyReward = action;
    const std::string& unit = self->mediatorID->RewardadUnitId;
    MediationAds::show(AdFormat::Rewarded, unit);
    MediationAds::show(AdFormat::Rewarded, unit, kPlacement);
  });
}

void AdsManager::ShowNetworkInterstitial() {
  // With an empty slot nothing happens. The slot is not emptied here; that is left to the close.
  if (networkInterstitial) networkInterstitial->show();
}

void AdsManager::ShowNetworkInterstitial2() {
  if (networkInterstitial2) networkInterstitial2->show();
}

void AdsManager::ShowNetworkInterstitial3() {
  if (networkInterstitial3) networkInterstitial3->show();
}

void AdsManager::ShowNetworkRewarded(RewardAction onRewarded) {
  // The action travels inside the ad's own callback, so it runs only when the SDK grants the
  // reward.
  if (networkRewardedAd)
    networkRewardedAd->show([action = std::move(onRewarded)](const AdReward&) { action(); });
  AdToCall = {};
}

// Without an ad nothing is paid: the request falls back as one that finds
// nothing ready.
void AdsManager::ShowNetworkRewardedInterstitial(RewardAction onReward) {
  if (networkRewardedInterstitialAd)
    networkRewardedInterstitialAd->show(
        [action = std::move(onReward)](const AdReward&) { action(); });
  else
    NothingReady();
  CanShowAppOpenAfterDelay();
  AdToCall = {};
}

void AdsManager::CanShowAppOpenAfterDelay() {
  AllowedToShowAppOpenAd = false;
  // Blocks are counted because they overlap. With starts at 0 and 3 seconds, the first ends at 5
  // and takes the count from 2 to 1, so returns are still refused; the second ends at 8 and brings
  // it to 0.
  ++AppOpenCalls;
  tweens::delayedCall(kAppOpenBlock, bindRef(this, &AdsManager::AllowedToShowAppOpenAdNow),
                      &object());
}

void AdsManager::AllowedToShowAppOpenAdNow() {
  // Set at the end of each block, even with others running, so the flag alone does not prove that
  // the way is free; AppOpenCalls must be 0 too.
  AllowedToShowAppOpenAd = true;
  --AppOpenCalls;
}

// The app-open ad after an interstitial stays away once ads are removed.
bool AdsManager::AfterInterstitialAppOpen() const {
  return AppOpenAfterInter && !AdsRemoved();
}

bool AdsManager::HasInternet() {
  // Tells whether the device has a network, not whether an ad request would succeed.
  return Device::internetReachability() != NetworkReachability::NotReachable;
}

// Network loads -------------------------------------------------------------------------------

namespace {
// What a request needs for one slot. The unit id is a pointer to a member, so the string is read
// at request time and a test id set in start() is picked up.
struct SlotInfo {
  AdFormat format;
  std::string AdsManager::*unitId;
  int traceSlot;
};
}  // namespace

// Returns the holder itself by reference, so that callers can fill or empty the slot through it.
NetworkAdPtr& AdsManager::SlotAd(NetworkSlot slot) {
  switch (slot) {
    case NetworkSlot::Interstitial1: return networkInterstitial;
    case NetworkSlot::Interstitial2: return networkInterstitial2;
    case NetworkSlot::Interstitial3: return networkInterstitial3;
    case NetworkSlot::Rewarded: return networkRewardedAd;
    // Leaves the switch for the return below it, which gives the function a result on each path.
    case NetworkSlot::RewardedInterstitial: break;
  }
  return networkRewardedInterstitialAd;
}

void AdsManager::RequestNetwork(NetworkSlot slot) {
  // The slot's value is the index, so the rows have to stand in the order of NetworkSlot. The last
  // number tells the three interstitials apart and is 0 for the rewarded formats.
  static const SlotInfo kSlots[] = {
      {AdFormat::Interstitial, &AdsManager::networkInterstitialAdUnitId, 1},
      {AdFormat::Interstitial, &AdsManager::networkInterstitialAdUnitId2, 2},
      {AdFormat::Interstitial, &AdsManager::networkInterstitialAdUnitId3, 3},
      {AdFormat::Rewarded, &AdsManager::networkRewardedAdUnitId, 0},
      {AdFormat::RewardedInterstitial, &AdsManager::networkRewardedInterstitialAdUnitId, 0},
  };
  const SlotInfo& info = kSlots[static_cast<int>(slot)];
  NetworkAds::load(
      info.format, this->*info.unitId, AdRequest{info.traceSlot},
      [self = Ref<AdsManager>(this), slot](NetworkAdPtr ad, std::optional<AdError> error) {
        // The answer may come after the manager is gone; then the ad is dropped.
        if (self) self->OnNetworkLoaded(slot, std::move(ad), error);
      });
}

void AdsManager::RequestNetworkInterstitial() {
  RequestNetwork(NetworkSlot::Interstitial1);
}
void AdsManager::RequestNetworkInterstitial2() {
  RequestNetwork(NetworkSlot::Interstitial2);
}
void AdsManager::RequestNetworkInterstitial3() {
  RequestNetwork(NetworkSlot::Interstitial3);
}
void AdsManager::RequestNetworkRewarded() {
  RequestNetwork(NetworkSlot::Rewarded);
}
void AdsManager::RequestNetworkRewardedInterstitial() {
  RequestNetwork(NetworkSlot::RewardedInterstitial);
}

void AdsManager::RequestNetworkAppOpenAd() {
  // Kept out of the slot table, because its handler also deals with the banners and the block.
  NetworkAds::load(AdFormat::AppOpen, networkAppOpenAdUnitId, AdRequest{},
                   bindRef(this, &AdsManager::OnNetworkAppOpenAdLoaded));
}

// Only an ad without an error counts: an error with code 0 or no ad at all
// leaves nothing to show.
void AdsManager::OnNetworkLoaded(NetworkSlot slot, NetworkAdPtr ad,
                                 const std::optional<AdError>& error) {
  // Returning here leaves the slot as it was, so an older ad that is still held can be shown.
  if (!ad || error) return;
  NetworkAdPtr& held = SlotAd(slot);
  // A replaced ad that is up is destroyed when it closes.
  if (held && held != ad && !held->onScreen()) held->destroy();
  held = ad;
  // The ad owns its close callback. A shared pointer captured there would make the ad hold itself
  // and never be freed.
  std::weak_ptr<NetworkAd> weak = ad;
  ad->onAdFullScreenContentClosed = [self = Ref<AdsManager>(this), slot, weak] {
    if (auto closed = weak.lock(); closed && self) self->OnNetworkClosed(slot, closed);
  };
  const Ref<AdsManager> self(this);
  // Each interstitial has its own flag for paid events and a handler that names its own unit id.
  switch (slot) {
    case NetworkSlot::Interstitial1:
      if (FetchFallBackInterstitialAdData)
        ad->onAdPaid = bindRef(
            self, &AdsManager::onNetworkFallBackInterstitialAdRevenuePaidEventBothAnalytics);
      break;
    case NetworkSlot::Interstitial2:
      if (FetchInterstitial2AdData)
        ad->onAdPaid =
            bindRef(self, &AdsManager::onNetworkInterstitial2AdRevenuePaidEventBothAnalytics);
      break;
    case NetworkSlot::Interstitial3:
      if (FetchInterstitial3AdData)
        ad->onAdPaid =
            bindRef(self, &AdsManager::onNetworkInterstitial3AdRevenuePaidEventBothAnalytics);
      break;
    case NetworkSlot::Rewarded:
    case NetworkSlot::RewardedInterstitial: {
      // Serves a show waiting behind the loading panel for an on-demand ad.
      const bool preloaded =
          slot == NetworkSlot::Rewarded ? UsePreLoadRewarded : UsePreLoadRewardedInterstitial;
      // Brings the waiting show forward: an ad that lands at 4 seconds is called at 5 instead of
      // 10. One that lands at 9.5 is called by the timer at 10, and the early call at 10.5 finds
      // the flag cleared and returns.
      if (!preloaded && AdYetToDisplayed)
        tweens::delayedCall(kEarlyAdCall, bindRef(self, &AdsManager::PerformAdCallAfterDelay),
                            &object());
      break;
    }
  }
}

// A late close of an ad that a newer load replaced leaves the newer one be.
void AdsManager::OnNetworkClosed(NetworkSlot slot, const NetworkAdPtr& closed) {
  closed->destroy();
  NetworkAdPtr& held = SlotAd(slot);
  // Compared before the slot is emptied. If a newer ad is already held, it stays there and no
  // further load is needed.
  const bool current = held == closed;
  if (current) held.reset();
  switch (slot) {
    case NetworkSlot::Interstitial1:
      if (current) RequestNetworkInterstitial();
      // Follows the close of the first interstitial whether or not a newer ad had replaced it.
      if (AfterInterstitialAppOpen()) ShowNetworkAppOpen();
      break;
    case NetworkSlot::Interstitial2:
    case NetworkSlot::Interstitial3:
      if (current) RequestNetwork(slot);
      break;
    case NetworkSlot::Rewarded:
      // Without preloading the slot stays empty until the next entry asks for an ad.
      if (current && UsePreLoadRewarded) RequestNetworkRewarded();
      break;
    case NetworkSlot::RewardedInterstitial:
      if (current && UsePreLoadRewardedInterstitial) RequestNetworkRewardedInterstitial();
      break;
  }
}

// Revenue reporting ---------------------------------------------------------------------------

namespace {
// The network SDK's own network, reported by its side alone.
bool FilteredNetwork(const std::string& name) {
  // The comparison is exact, so the spelling with a trailing space needs its own entry.
  return name == "Google AdMob" || name == "Google AdMob " || name == "AdMob";
}

// The single way to attribution for both sources; the caller has to pass `ecpm` as earnings per
// thousand impressions, not per impression.
void RecordImpression(std::string adPlatform, std::string mediationPlatform, std::string adId,
                      int adType, double ecpm, std::string currency) {
  Attribution::AdImpression record;
  record.ad_platform = std::move(adPlatform);
  record.mediation_platform = std::move(mediationPlatform);
  record.ad_id = std::move(adId);
  record.ad_type = adType;
  record.ad_ecpm = ecpm;
  record.currency_type = std::move(currency);
  record.is_rendered = true;
  Attribution::recordAdImpression(record);
}

void MediationAttribution(const std::string& unit, const MediationAdInfo& info, int adType) {
  // `info.revenue` is for one impression: 0.002 becomes 2 per thousand.
  RecordImpression(info.networkName, "MAX", unit, adType, info.revenue * 1000, "USD");
}
}  // namespace

void AdsManager::OnAdRevenuePaidEvent(const std::string& unit, const MediationAdInfo& info) {
  // This filter applies to analytics only; the attribution handlers report each network they hear
  // of.
  if (FilteredNetwork(info.networkName)) return;
  using P = Analytics::Param;
  Analytics::logEvent("impressionCall");
  // Sends the plain revenue of one impression, not the figure per thousand that attribution gets.
  Analytics::logEvent("ad_impression",
                      {P::text("ad_platform", "AppLovin"), P::text("ad_source", info.networkName),
                       P::text("ad_unit_name", unit), P::text("ad_format", info.adFormat),
                       P::number("value", info.revenue), P::text("currency", "USD")});
}

// This handler and the four after it differ only in the format code they add to the record.
void AdsManager::onBannerAdRevenuePaidEventAttribution(const std::string& unit,
                                                       const MediationAdInfo& info) {
  MediationAttribution(unit, info, kBannerCode);
}
void AdsManager::onMediumRectangleRevenuePaidEventAttribution(const std::string& unit,
                                                              const MediationAdInfo& info) {
  MediationAttribution(unit, info, kMediumRectCode);
}
void AdsManager::onInterstitialRevenuePaidEventAttribution(const std::string& unit,
                                                           const MediationAdInfo& info) {
  MediationAttribution(unit, info, kInterstitialCode);
}
void AdsManager::OnRewardedAdRevenuePaidEventAttribution(const std::string& unit,
                                                         const MediationAdInfo& info) {
  MediationAttribution(unit, info, kRewardedCode);
}
void AdsManager::OnAppOpenRevenuePaidEventAttribution(const std::string& unit,
                                                      const MediationAdInfo& info) {
  MediationAttribution(unit, info, kAppOpenCode);
}

// Every network slot records the banner code and "USD": the receiving side
// relies on both, so the currency the paid event reports is not used.
void AdsManager::networkAttributionEvent(const std::string& unitId, const AdValue& value) {
  // Micros are millionths, and the record wants a figure per thousand impressions, so dividing by
  // 1000 does both steps: 2000 micros are 0.002 for one impression and 2 per thousand.
  RecordImpression("AdMob", "Google", unitId, kBannerCode,
                   static_cast<double>(value.valueMicros) / 1000.0, "USD");
}

// The paid event carries no unit id here, so each slot has a handler that adds its own. The ids
// are read when the event arrives.
void AdsManager::onNetworkBanner1AdRevenuePaidEventBothAnalytics(const AdValue& value) {
  networkAttributionEvent(networkBannerAdUnitId1, value);
}
void AdsManager::onNetworkBanner2AdRevenuePaidEventBothAnalytics(const AdValue& value) {
  networkAttributionEvent(networkBannerAdUnitId2, value);
}
void AdsManager::onNetworkBigBannerAdRevenuePaidEventBothAnalytics(const AdValue& value) {
  networkAttributionEvent(networkMediumRectAdUnitId, value);
}
void AdsManager::onNetworkFallBackInterstitialAdRevenuePaidEventBothAnalytics(
    const AdValue& value) {
  networkAttributionEvent(networkInterstitialAdUnitId, value);
}
void AdsManager::onNetworkInterstitial2AdRevenuePaidEventBothAnalytics(const AdValue& value) {
  networkAttributionEvent(networkInterstitialAdUnitId2, value);
}
void AdsManager::onNetworkInterstitial3AdRevenuePaidEventBothAnalytics(const AdValue& value) {
  networkAttributionEvent(networkInterstitialAdUnitId3, value);
}
