#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ads.h"
#include "platform/fwd.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/run_state.h"
#include "shell/ad_requests.h"

// The mediation SDK's unit ids, one per format.
struct AdUnitId {
  std::string bannerAdUnitId;
  std::string mrecAdUnitId;
  std::string InterstitialadUnitId;
  std::string RewardadUnitId;
  std::string AppOpenAdUnitId;
};

// A reward action with the component it works for: it is dropped once that
// owner has gone, and runs always when it has none.
struct RewardAction {
  RewardAction() = default;
  RewardAction(platform::Ref<platform::Component> owner, std::function<void()> action)
      : owner_(owner), owned_(static_cast<bool>(owner)), action_(std::move(action)) {}

  explicit operator bool() const { return static_cast<bool>(action_); }
  bool live() const { return action_ && (!owned_ || owner_); }
  void operator()() const {
    if (live()) action_();
  }

 private:
  platform::Ref<platform::Component> owner_;
  bool owned_ = false;
  std::function<void()> action_;
};

// The game's one ad component: drives the network SDK and the mediation SDK
// side by side; remote switches decide which may serve which format. Lives
// for the whole process.
class AdsManager : public AdRequests {
 public:
  enum class BannerType { Simple = 0, FullWidth = 1, Native = 2 };
  enum class ADType {
    Interstitial = 0,
    Rewarded = 1,
    RewardedInterstitial = 2,
    NetworkInterstitial = 3,
    NetworkInterstitial2 = 4,
    NetworkInterstitial3 = 5
  };

  static inline platform::Slot<AdsManager> Instance;

  std::shared_ptr<platform::ConsentForm> _consentForm;
  // Remote switches, written by the remote holder. The master switch gates
  // interstitial, banner, medium-rectangle and app-open requests; rewarded
  // requests ignore it.
  bool adSwitchRemote = false;
  bool NetworkBannerADSwitch = false;
  bool NetworkMRECADSwitch = false;
  bool NetworkInterstitialADSwitch = false;  // network interstitial 1 may serve
  bool NetworkAppOpenADSwitch = false;
  bool MediatorBannerADSwitch = false;
  bool MediatorMRECADSwitch = false;
  bool MediatorInterstitialADSwitch = false;
  bool MediatorAppOpenADSwitch = false;
  bool ShowNetworkAppOpenOnLaunch = false;
  bool UseAdLoadingScreen = false;
  bool BannerRivert = false;       // remote: prefer the mediation banner
  bool AppOpenAfterInter = false;  // remote: a closed interstitial brings the network app-open ad
  bool ShowingMediumRectNow = false;  // the latest banner request was for the medium rectangle
  bool AllowedToShowMediumRectAfterADPanel = false;
  platform::Ref<platform::Object> LoadingAdPanel;
  platform::Ref<platform::Object> NoInternetPanel;
  platform::Ref<platform::Text> AdStatusText;
  // Two platform variants of the no-internet content; either may be empty.
  platform::Ref<platform::Object> IOS_InternetConnection;
  platform::Ref<platform::Object> Android_InternetConnection;
  bool ShowBannerDataAttribution = false;  // banner paid events make attribution records
  bool TestAd = true;                      // at start, the network unit ids become the sample ids
  bool UseNetworkBanner1 = false;
  std::string networkBannerAdUnitId1;
  BannerType banner1Type = BannerType::Simple;
  platform::NetworkAdPosition banner1Position = platform::NetworkAdPosition::TopLeft;
  bool UseNetworkBanner2 = false;
  std::string networkBannerAdUnitId2;
  BannerType banner2Type = BannerType::Simple;
  platform::NetworkAdPosition banner2Position = platform::NetworkAdPosition::TopRight;
  std::string networkMediumRectAdUnitId;
  platform::NetworkAdPosition mediumRectPosition = platform::NetworkAdPosition::BottomLeft;
  bool FetchFallBackInterstitialAdData = false;  // subscribe interstitial 1's paid event
  std::string networkInterstitialAdUnitId;       // interstitial 1, the fall-back
  bool UseInterstitial2 = false;                 // load interstitial 2 at start
  bool FetchInterstitial2AdData = false;
  std::string networkInterstitialAdUnitId2;
  bool UseInterstitial3 = false;
  bool FetchInterstitial3AdData = false;
  std::string networkInterstitialAdUnitId3;
  bool UsePreLoadRewarded = false;  // load at start and again after each close
  std::string networkRewardedAdUnitId;
  bool UsePreLoadRewardedInterstitial = false;
  std::string networkRewardedInterstitialAdUnitId;
  std::string networkAppOpenAdUnitId;
  // The network SDK's sample unit ids. Placeholders of the published ids'
  // form: a binding to the real SDK sets its maker's ones.
  static constexpr const char* TEST_BANNER_ID = "sample-pub-0000000000000000/1000000001";
  static constexpr const char* TEST_INTERSTITIAL_ID = "sample-pub-0000000000000000/1000000002";
  static constexpr const char* TEST_REWARDED_ID = "sample-pub-0000000000000000/1000000003";
  static constexpr const char* TEST_REWARDED_INTERSTITIAL_ID =
      "sample-pub-0000000000000000/1000000004";
  static constexpr const char* TEST_APP_OPEN_ID = "sample-pub-0000000000000000/1000000005";
  bool AllowedToShowAppOpenAd = true;  // false while an app-open block runs
  bool showedNoInternetOnInterstitial = false;
  float CurrentTimeScale = 0;  // saved by the loading panel
  float CurrentAudioValue = 0;
  RewardAction AdToCall;  // the reward action waiting behind the loading panel
  ADType AdTypeToCall = ADType::Interstitial;
  platform::NetworkBannerViewPtr networkBannerView1;
  platform::NetworkBannerViewPtr networkBannerView2;
  platform::NetworkBannerViewPtr networkMediumRectBannerView;
  bool isBanner1Created = false;
  bool isBanner1Hidden = false;
  bool isBanner2Created = false;
  bool isBanner2Hidden = false;
  bool isMediumRectCreated = false;
  bool isMediumRectHidden = false;
  bool ShowBigBannerAfterAppOpen = false;
  bool HideMediumRectAtAllCost = false;
  // Loaded network full-screen ads; empty when none is loaded.
  platform::NetworkAdPtr networkInterstitial;
  platform::NetworkAdPtr networkInterstitial2;
  platform::NetworkAdPtr networkInterstitial3;
  platform::NetworkAdPtr networkRewardedAd;
  platform::NetworkAdPtr networkRewardedInterstitialAd;
  platform::NetworkAdPtr networkAppOpenAd;
  platform::MediationAdPosition bannerPosition = platform::MediationAdPosition::TopLeft;
  platform::MediationAdPosition MediumRectanglePosition = platform::MediationAdPosition::TopLeft;
  std::shared_ptr<AdUnitId> Android_Mediator_ID = std::make_shared<AdUnitId>();
  // The mediation ids in use; at wake-up the same record as Android_Mediator_ID.
  std::shared_ptr<AdUnitId> mediatorID = std::make_shared<AdUnitId>();
  // The pending reward of the mediation rewarded ad: one for the whole run.
  static RewardAction NotifyReward;
  // Opens the mediation SDK's consent dialog.
  static const platform::PluginClass _mediatorPluginClass;
  bool isMediumRectCreating = false;
  int AppOpenCalls = 0;           // app-open blocks still running
  bool AdYetToDisplayed = false;  // a full-screen show waits behind the loading panel
  bool MediatorBannerADLoaded = false;
  bool MediatorMRecADLoaded = false;
  int retryAttempt = 0;         // failed mediation interstitial loads in a row
  int Reward_retryAttempt = 0;  // failed mediation rewarded loads in a row
  bool ShowedAppOpenAtStart = false;

  void awake() override;
  void start() override;

  // The requests of the rest of the game.
  void ShowRewardedWithMediation(platform::Ref<platform::Component> owner,
                                 std::function<void()> onReward) override;
  void ShowInterstitialWithMediation() override;
  void ShowMediumRect() override;
  void ShowTopBannerWithMediation() override;
  void HideAllBanners() override;
  void ShowNetworkAppOpen() override;

  // Any reachability other than none counts: the probe is not consulted.
  static bool HasInternet();

  void MediatorStart();
  void ShowNetworkInterstitial();
  void ShowNetworkInterstitial2();
  void ShowNetworkInterstitial3();
  void ShowNetworkRewarded(RewardAction onRewarded);
  void ShowNetworkRewardedInterstitial(RewardAction onReward);
  // The app-open block: no gated app-open ad until 5 real s after the latest.
  void CanShowAppOpenAfterDelay();
  void AllowedToShowAppOpenAdNow();

  void RequestNetworkInterstitial();
  void RequestNetworkInterstitial2();
  void RequestNetworkInterstitial3();
  void RequestNetworkRewarded();
  void RequestNetworkRewardedInterstitial();
  void RequestNetworkAppOpenAd();
  void InitializeMediatorInterstitialAds();
  void InitializeMediatorRewardedAds();
  void LoadMediatorInterstitial();
  void LoadMediatorRewardedAd();

  // Banners and the medium rectangle.
  void InitializeMediatorBannerAds();
  void InitializeMediatorMRecAds();
  void ShowNetworkTopBanners();
  void HideNetworkMediumRect();
  void CreateNetworkBanner1();
  void CreateNetworkBanner2();
  void ShowNetworkBanner1();
  void ShowNetworkBanner2();
  void HideNetworkBanner1();
  void HideNetworkBanner2();
  void ShowNetworkMediumRect();
  void CreateMediumRectBanner();
  void CreateMediatorBanner();
  void CreateMediatorMrec();
  void ShowMediatorBanner();
  void HideMediatorBanner();
  void ShowMediatorMRECBanner();
  void HideMediatorMRECBanner();

  // App-open ads and consent.
  void onApplicationPause(bool paused) override;  // the return brings an app-open ad
  void ShowAppOpenWithMediation();
  void ShowMediatorAppOpen();
  void LoadMediatorAppOpen();
  void InitilializedAppOpenAD();
  void OnNetworkAppOpenAdLoaded(platform::NetworkAdPtr ad, std::optional<platform::AdError> error);
  void OnAppOpenAdDisplayed(const std::string& unit, const platform::MediationAdInfo& info);
  void OnAppOpenDismissedEvent(const std::string& unit, const platform::MediationAdInfo& info);
  void OnAppOpenAdClosed(const std::string& unit, const platform::MediationAdInfo& info);
  void HideBannersOnAppOpenAd();
  void ShowBannersAfterAppOpenAd();
  // Entries for buttons; nothing in the game calls them.
  void ShowAppOpenAtStart();
  void LoadMediatorAppOpenAtStart();
  void showAppOpen_IfReady();
  void OnAppOpenCall();
  void StopShowingAppOpenAtInApp();
  void ForceStopAppOpen();
  void CanShowAppOpenManually(bool Status);
  void RemoveADs();
  void OnConsentInfoUpdated(std::optional<platform::FormError> error);
  void LoadForm();
  void OnLoadConsentForm(std::shared_ptr<platform::ConsentForm> form,
                         std::optional<platform::FormError> error);
  void OnShowForm(std::optional<platform::FormError> error);

  // The loading panel: the game stops, the panel reads "Loading AD" over the
  // medium rectangle, the waiting show runs after a delay of real time, and
  // 3 s later the game resumes. Offline, the no-internet panel instead. One
  // request at a time: an entry is refused while another waits, closes or
  // holds the no-internet panel, since it would overwrite the saved time
  // scale and volume with the stopped ones.
  void ShowInterstitialWithLoading();
  void ShowNetworkInterstitialWithLoading();
  void ShowNetworkInterstitial2WithLoading();
  void ShowNetworkInterstitial3WithLoading();
  void ShowRewardedNetworkWithLoading(RewardAction onReward);
  void ShowRewardedWithLoading(RewardAction onReward, bool unused);  // the bool does nothing
  void ShowAdRewardedInterstitialWithLoading(RewardAction onReward);
  void ShowNetworkRewardedWithLoadingExample();  // rewarded, a reward that does nothing
  void ShowNetworkRewardedInterstitialWithLoadingExample();
  void LoadingScreenBeforeAd(float delay);  // real seconds until the show
  void ShowLoadingPanel();
  // Runs the waiting show once; of the delay and an early load, the first wins.
  void PerformAdCallAfterDelay();
  void HideLoadingPanel();  // "Back To Game", then OnHideLoading 3 real s later
  void OnHideLoading();
  void ShowNoInternetPanel();
  void HideNoInternetPanel();  // back to the saved time scale and volume
  void OnSceneLoadedUnderPanel();
  void RestoreHeldTime();
  void OpenWiFiSettings();

  // Revenue reporting: mediation impressions to analytics and attribution,
  // network ones to attribution only.
  void OnAdRevenuePaidEvent(const std::string& unit, const platform::MediationAdInfo& info);
  void onBannerAdRevenuePaidEventAttribution(const std::string& unit,
                                             const platform::MediationAdInfo& info);
  void onMediumRectangleRevenuePaidEventAttribution(const std::string& unit,
                                                    const platform::MediationAdInfo& info);
  void onInterstitialRevenuePaidEventAttribution(const std::string& unit,
                                                 const platform::MediationAdInfo& info);
  void OnRewardedAdRevenuePaidEventAttribution(const std::string& unit,
                                               const platform::MediationAdInfo& info);
  void OnAppOpenRevenuePaidEventAttribution(const std::string& unit,
                                            const platform::MediationAdInfo& info);
  void onNetworkBanner1AdRevenuePaidEventBothAnalytics(const platform::AdValue& value);
  void onNetworkBanner2AdRevenuePaidEventBothAnalytics(const platform::AdValue& value);
  void onNetworkBigBannerAdRevenuePaidEventBothAnalytics(const platform::AdValue& value);
  void onNetworkFallBackInterstitialAdRevenuePaidEventBothAnalytics(const platform::AdValue& value);
  void onNetworkInterstitial2AdRevenuePaidEventBothAnalytics(const platform::AdValue& value);
  void onNetworkInterstitial3AdRevenuePaidEventBothAnalytics(const platform::AdValue& value);
  // Attribution codes of the formats.
  static constexpr int kAppOpenCode = 0, kRewardedCode = 1, kInterstitialCode = 3, kBannerCode = 5,
                       kMediumRectCode = 10;
  static void networkAttributionEvent(const std::string& unitId, const platform::AdValue& value);

 private:
  // The letter's bytes around the word are an encoding artefact.
  static constexpr const char* kPlacement = "placement";

  void OnMediatorInitialized();
  void RetryMediatorLoads(platform::MediationFullScreenEvents& events, int AdsManager::*failures,
                          const char* name, void (AdsManager::*load)());
  void GamePlayReset();
  void NothingReady();
  void ShowMediatorInterstitial();
  void ShowMediatorRewardedAd(RewardAction onReward);
  bool AfterInterstitialAppOpen() const;
  // The five network full-screen slots that load and reload alike.
  enum class NetworkSlot {
    Interstitial1,
    Interstitial2,
    Interstitial3,
    Rewarded,
    RewardedInterstitial
  };
  platform::NetworkAdPtr& SlotAd(NetworkSlot slot);
  void RequestNetwork(NetworkSlot slot);
  void OnNetworkLoaded(NetworkSlot slot, platform::NetworkAdPtr ad,
                       const std::optional<platform::AdError>& error);
  void OnNetworkClosed(NetworkSlot slot, const platform::NetworkAdPtr& closed);

  platform::NetworkBannerViewPtr MakeNetworkBanner(
      const std::string& unitId, BannerType type, platform::NetworkAdPosition position, int slot,
      void (AdsManager::*paid)(const platform::AdValue&), std::function<void()> onLoaded = {});

  bool mediatorRewardedBusy_ = false;  // a mediation rewarded show is queued or on screen
  // The loading panel's request, once its entry's gate passed and it was not refused.
  void EnterLoading(ADType type, RewardAction onReward, float delay, bool withPanel = true);
  bool LoadingBusy() const;  // logs the refusal
  bool NetworkInterstitialEntryOpen() const;
  void RestartAdCountdown(bool held);
  void RewardedRequest(RewardAction onReward);
  // Numbers the waits: a delay left over from an earlier one does nothing.
  unsigned loadingWait_ = 0;
  bool loadingPanelOpen_ = false;       // from ShowLoadingPanel to OnHideLoading
  bool offlineHold_ = false;            // an entry's no-internet panel holds the saved time scale
  std::uint64_t heldScaleSets_ = 0;     // time scale writes when the panel stopped the game
  bool sceneLoadedUnderPanel_ = false;  // the next scene goes on at 1 once the panel closes
};
