#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/signal.h"

namespace platform {

namespace headless {
class NetworkAdsControl;
}

// The two ad SDKs the game drives side by side: the network SDK (called
// directly, with its consent library) and the mediation SDK (ads addressed by
// unit id). Events reach the game on the main thread.

enum class AdFormat { Interstitial, Rewarded, RewardedInterstitial, Banner, MRec, AppOpen };
// "interstitial", "rewarded", "rewarded-interstitial", "banner", "mrec", "app-open"
const char* adFormatName(AdFormat format);

// When a rewarded ad that closes reports its reward, if at all.
enum class RewardTiming { None, BeforeClose, AfterClose };

// The game's refusals of an ad request, for the runner's trace.
class AdTrace {
 public:
  // The game refused a request: remove-ads, offline, switch-off or busy.
  static void blocked(AdFormat format, const char* reason);
};

// Network SDK ------------------------------------------------------------------------------

struct AdError {
  int code = 0;
  std::string message;
};
struct AdValue {
  long long valueMicros = 0;  // millionths of the currency
  std::string currencyCode = "USD";
};
struct AdReward {
  std::string type;
  double amount = 0;
};

// A plain ad request. `slot` names the requester's slot in the runner's trace
// (a binding to a real SDK ignores it).
struct AdRequest {
  int slot = 0;
};

enum class NetworkAdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

// A loaded full-screen ad of the network SDK. Its events are single
// subscriptions that the holder sets.
class NetworkAd : public std::enable_shared_from_this<NetworkAd> {
 public:
  AdFormat format() const { return format_; }
  const std::string& unitId() const { return unitId_; }
  int slot() const { return slot_; }
  bool destroyed() const { return destroyed_; }
  bool onScreen() const;

  std::function<void()> onAdFullScreenContentClosed;
  std::function<void(const AdError&)> onAdFullScreenContentFailed;
  std::function<void(const AdValue&)> onAdPaid;
  std::function<void()> onAdImpressionRecorded;
  std::function<void()> onAdClicked;

  void show();                                                         // interstitial, app-open
  void show(std::function<void(const AdReward&)> onUserEarnedReward);  // rewarded formats
  void destroy();

  NetworkAd(int id, AdFormat format, std::string unitId, int slot)
      : id_(id), format_(format), unitId_(std::move(unitId)), slot_(slot) {}

 private:
  friend class NetworkAds;
  friend class headless::NetworkAdsControl;
  int id_;
  AdFormat format_;
  std::string unitId_;
  int slot_;
  bool destroyed_ = false;
  bool onScreen_ = false;
  std::function<void(const AdReward&)> earned_;
};
using NetworkAdPtr = std::shared_ptr<NetworkAd>;

// A banner size; `fullWidth` is the SDK's full-width smart banner, whose
// height the SDK chooses.
struct AdSize {
  int width = 0;
  int height = 0;
  bool fullWidth = false;
  static AdSize Banner() { return {320, 50, false}; }
  static AdSize MediumRectangle() { return {300, 250, false}; }
  static AdSize FullWidth() { return {0, 0, true}; }
};

// A banner view of the network SDK (banners and the medium rectangle). A
// made view shows itself once loaded, unless hidden since; a failed one stays
// empty.
class NetworkBannerView : public std::enable_shared_from_this<NetworkBannerView> {
 public:
  std::function<void()> onBannerAdLoaded;
  std::function<void(const AdError&)> onBannerAdLoadFailed;
  std::function<void(const AdValue&)> onAdPaid;

  void loadAd(const AdRequest& request);
  void show();
  void hide();
  void setPosition(NetworkAdPosition position);
  void destroy();

  const std::string& unitId() const { return unitId_; }
  AdSize size() const { return size_; }
  NetworkAdPosition position() const { return position_; }
  AdFormat format() const { return format_; }
  bool loaded() const { return loaded_; }
  bool loadPending() const { return loadPending_; }
  double loadRequestedAt() const { return loadRequestedAt_; }
  bool onScreen() const { return loaded_ && !hidden_ && !destroyed_; }

  NetworkBannerView(std::string unitId, AdSize size, NetworkAdPosition position);

 private:
  friend class NetworkAds;
  friend class headless::NetworkAdsControl;
  template <class F>
  void change(F&& step);
  std::string unitId_;
  AdSize size_;
  NetworkAdPosition position_;
  AdFormat format_;
  int slot_ = 0;
  bool loaded_ = false;
  bool hidden_ = false;
  bool destroyed_ = false;
  bool loadPending_ = false;
  double loadRequestedAt_ = 0;
};
using NetworkBannerViewPtr = std::shared_ptr<NetworkBannerView>;

class NetworkAds {
 public:
  using LoadCallback = std::function<void(NetworkAdPtr ad, std::optional<AdError> error)>;

  static void initialize(std::function<void()> onInitialized);
  static void setRaiseAdEventsOnMainThread(bool on);
  // Interstitial, rewarded, rewarded interstitial or app-open.
  static void load(AdFormat format, const std::string& unitId, const AdRequest& request,
                   LoadCallback onLoaded);

  // Banner views, made by the game.
  static NetworkBannerViewPtr createBannerView(const std::string& unitId, AdSize size,
                                               NetworkAdPosition position);
};

// Consent library of the network SDK -----------------------------------------------------------

enum class DebugGeography { Disabled, EEA, NotEEA };
struct ConsentDebugSettings {
  DebugGeography debugGeography = DebugGeography::Disabled;
  std::vector<std::string> testDeviceHashedIds;
};
struct ConsentRequestParameters {
  bool tagForUnderAgeOfConsent = false;
  ConsentDebugSettings debugSettings;
};
struct FormError {
  int errorCode = 0;
  std::string message;
  std::string text() const;  // the error's text form
};
enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };

// A loaded consent form; one is on screen at a time, until the player
// dismisses it.
class ConsentForm {
 public:
  using LoadCallback =
      std::function<void(std::shared_ptr<ConsentForm> form, std::optional<FormError> error)>;
  using DismissCallback = std::function<void(std::optional<FormError> error)>;
  static void load(LoadCallback onLoaded);
  // A show while a form is on screen is ignored.
  void show(DismissCallback onDismissed);
};

class ConsentInformation {
 public:
  using UpdateCallback = std::function<void(std::optional<FormError> error)>;
  static void update(const ConsentRequestParameters& parameters, UpdateCallback onUpdated);
  // Obtained unless a test or the runner says otherwise.
  static ConsentStatus consentStatus();
  static bool isConsentFormAvailable();  // false unless a test or the runner says otherwise
};

// Mediation SDK ------------------------------------------------------------------------------

struct MediationAdInfo {
  std::string adUnitIdentifier;
  std::string adFormat;
  std::string networkName;
  std::string placement;
  double revenue = 0;
};
struct MediationError {
  int code = 0;
  std::string message;
};
struct MediationReward {
  std::string label;
  int amount = 0;
};

enum class MediationAdPosition {
  TopLeft,
  TopCenter,
  TopRight,
  Centered,
  CenterLeft,
  CenterRight,
  BottomLeft,
  BottomCenter,
  BottomRight
};

// The events of one full-screen format (handlers in subscription order); the
// first argument is the unit id.
struct MediationFullScreenEvents {
  Signal<const std::string&, const MediationAdInfo&> onAdLoaded;
  Signal<const std::string&, const MediationError&> onAdLoadFailed;
  Signal<const std::string&, const MediationAdInfo&> onAdDisplayed;
  Signal<const std::string&, const MediationError&, const MediationAdInfo&> onAdDisplayFailed;
  Signal<const std::string&, const MediationAdInfo&> onAdClicked;
  Signal<const std::string&, const MediationAdInfo&> onAdHidden;
  Signal<const std::string&, const MediationAdInfo&> onAdRevenuePaid;
  Signal<const std::string&, const MediationReward&, const MediationAdInfo&> onAdReceivedReward;
};

// The events of the banner or the medium rectangle; the first argument is
// the unit id.
struct MediationViewEvents {
  Signal<const std::string&, const MediationAdInfo&> onAdLoaded;
  Signal<const std::string&, const MediationError&> onAdLoadFailed;
  Signal<const std::string&, const MediationAdInfo&> onAdClicked;
  Signal<const std::string&, const MediationAdInfo&> onAdExpanded;
  Signal<const std::string&, const MediationAdInfo&> onAdCollapsed;
  Signal<const std::string&, const MediationAdInfo&> onAdRevenuePaid;
};

// An interstitial, rewarded, rewarded interstitial or app-open ad of either
// SDK is on screen: the game underneath takes no touches.
bool fullScreenAdOnScreen();

class MediationAds {
 public:
  static Signal<>& onSdkInitialized();
  static void initialize();
  // True only while the consent library reports consent obtained.
  static bool hasUserConsent();
  // Interstitial, rewarded or app-open.
  static MediationFullScreenEvents& events(AdFormat format);
  static bool isReady(AdFormat format, const std::string& unitId);
  static void load(AdFormat format, const std::string& unitId);
  // A show while that unit's ad is on screen is ignored; one with no ad ready
  // fails (display failed).
  static void show(AdFormat format, const std::string& unitId, const std::string& placement = "",
                   const std::string& customData = "");

  // The banner and the medium rectangle (format Banner or MRec): one view
  // each, made by create, which starts its load; the SDK reloads it now and
  // then (a test answers each). It is on screen once loaded and shown.
  static MediationViewEvents& viewEvents(AdFormat format);
  static void createView(AdFormat format, const std::string& unitId, MediationAdPosition position);
  static void setViewPlacement(AdFormat format, const std::string& unitId,
                               const std::string& placement);
  static void showView(AdFormat format, const std::string& unitId);
  static void hideView(AdFormat format, const std::string& unitId);
};

// A handle on a native plug-in class of the mediation SDK; static calls go
// into the journal.
class PluginClass {
 public:
  explicit PluginClass(std::string className) : className_(std::move(className)) {}
  void callStatic(const std::string& method) const;

 private:
  std::string className_;
};

// What a binding implements to put its ad SDKs behind the calls above; each
// is the call of the same name, and the SDKs' events go to the callbacks and
// signals the calls hand over, on the main thread. The network SDK's ads and
// views are the binding's to make (their constructors are public).
class AdsBackend {
 public:
  virtual ~AdsBackend() = default;
  virtual void initializeNetwork(std::function<void()> onInitialized) = 0;
  virtual void setRaiseAdEventsOnMainThread(bool on) = 0;
  virtual void loadNetworkAd(AdFormat format, const std::string& unitId, const AdRequest& request,
                             NetworkAds::LoadCallback onLoaded) = 0;
  virtual void showNetworkAd(NetworkAd& ad,
                             std::function<void(const AdReward&)> onUserEarnedReward) = 0;
  virtual void destroyNetworkAd(NetworkAd& ad) = 0;  // the ad reads destroyed() from then on
  virtual bool networkAdOnScreen(const NetworkAd& ad) = 0;
  virtual NetworkBannerViewPtr createBannerView(const std::string& unitId, AdSize size,
                                                NetworkAdPosition position) = 0;
  virtual void loadBanner(NetworkBannerView& view, const AdRequest& request) = 0;
  virtual void showBanner(NetworkBannerView& view) = 0;
  virtual void hideBanner(NetworkBannerView& view) = 0;
  virtual void setBannerPosition(NetworkBannerView& view, NetworkAdPosition position) = 0;
  virtual void destroyBanner(NetworkBannerView& view) = 0;
  virtual void updateConsent(const ConsentRequestParameters& parameters,
                             ConsentInformation::UpdateCallback onUpdated) = 0;
  virtual ConsentStatus consentStatus() = 0;
  virtual bool isConsentFormAvailable() = 0;
  virtual void loadConsentForm(ConsentForm::LoadCallback onLoaded) = 0;
  virtual void showConsentForm(ConsentForm& form, ConsentForm::DismissCallback onDismissed) = 0;
  virtual void initializeMediation() = 0;
  virtual bool hasUserConsent() = 0;
  virtual bool isReady(AdFormat format, const std::string& unitId) = 0;
  virtual void loadMediationAd(AdFormat format, const std::string& unitId) = 0;
  virtual void showMediationAd(AdFormat format, const std::string& unitId,
                               const std::string& placement, const std::string& customData) = 0;
  virtual void createView(AdFormat format, const std::string& unitId,
                          MediationAdPosition position) = 0;
  virtual void setViewPlacement(AdFormat format, const std::string& unitId,
                                const std::string& placement) = 0;
  virtual void showView(AdFormat format, const std::string& unitId) = 0;
  virtual void hideView(AdFormat format, const std::string& unitId) = 0;
  virtual void callStatic(const std::string& className, const std::string& method) = 0;
  // Whether a full-screen ad of either SDK is on screen (taps are refused then).
  virtual bool fullScreenAdOnScreen() = 0;
};

// The SDKs behind the calls, for the whole process; null (the default) is
// the headless stand-ins.
void setAdsBackend(std::shared_ptr<AdsBackend> backend);

}  // namespace platform
