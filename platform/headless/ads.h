#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/ads.h"
#include "platform/signal.h"

namespace platform::headless {

// The two ad SDKs as headless stand-ins: every call goes into the journal;
// nothing loads, shows, closes or pays until one of these controls (or the
// runner's rule) says so. Events reach the game on the main thread, from
// those controls.

// The journal of every SDK call, in order, for the current run of the app.
// A misuse (showing a destroyed ad, destroying one twice) is also a fault:
// it is logged as an error and kept for tests to fail on.
class AdJournal {
 public:
  static const std::vector<std::string>& calls();
  static const std::vector<std::string>& faults();
  static int count(const std::string& call);  // calls equal to `call`
  static void clear();
};

// What the runner's trace shows of the ads: each load and its answer, each
// show, reward and close, from the stand-ins, and the game's refusals.
struct AdNote {
  std::string what;    // load, loaded, load-failed, show, show-failed, reward, close, blocked
  std::string sdk;     // mediation, network, game
  std::string format;  // as adFormatName
  std::string detail;  // "slot=N" for network interstitials, "code=N", a refusal's reason
};
class AdTraceControl {
 public:
  static void note(const AdNote& note);
  static Signal<const AdNote&>& onNote();
};

// The network SDK's loads, screen and banner views.
class NetworkAdsControl {
 public:
  struct Load {
    int id = 0;
    AdFormat format = AdFormat::Interstitial;
    std::string unitId;
    int slot = 0;
    double requestedAt = 0;  // real seconds since start
  };
  static std::vector<Load> pendingLoads();  // in request order
  // Answers a pending load with an ad, an error, both or neither; returns the
  // ad handed over (null without one). Unknown ids do nothing.
  static NetworkAdPtr resolveLoad(int id, bool withAd, std::optional<AdError> error = std::nullopt);
  // The ads on screen, in the order they were shown.
  static std::vector<NetworkAdPtr> onScreen();
  static double shownAt(const NetworkAd& ad);  // real seconds since start
  // Ends the ad's full-screen content, with the reward where `reward` says.
  static void close(NetworkAd& ad, RewardTiming reward = RewardTiming::None);
  static void pay(NetworkAd& ad, long long valueMicros, const std::string& currencyCode = "USD");
  // While set, shows fail (the failed-to-show event) and nothing goes on screen.
  static void setShowFails(bool fails);

  static std::vector<NetworkBannerViewPtr> bannerViews();  // not destroyed, in the order made
  // Answers the view's pending load: loaded, or failed with `errorCode`.
  static void resolveBannerLoad(NetworkBannerView& view, bool loaded, int errorCode = 1);
  static void pay(NetworkBannerView& view, long long valueMicros,
                  const std::string& currencyCode = "USD");
};

class ConsentFormControl {
 public:
  static bool loadPending();
  static double loadRequestedAt();  // real seconds since start
  // Answers the pending load: a form, or the error.
  static void answerLoad(std::optional<FormError> error = std::nullopt);
  static bool formOnScreen();
  static double shownAt();  // real seconds since start
  // The player dismisses the form on screen, leaving the consent status so.
  static void dismiss(ConsentStatus status, std::optional<FormError> error = std::nullopt);
};

class ConsentInformationControl {
 public:
  static void setConsentStatus(ConsentStatus status);
  static void setConsentFormAvailable(bool available);
  static bool updatePending();
  // Answers the pending update (no error: a success).
  static void answerUpdate(std::optional<FormError> error = std::nullopt);
};

// The mediation SDK's loads, screen and its two views.
class MediationAdsControl {
 public:
  struct Load {
    int id = 0;
    AdFormat format = AdFormat::Interstitial;
    std::string unitId;
    double requestedAt = 0;
  };
  static std::vector<Load> pendingLoads();
  // Fills a pending load (loaded) or fails it with `errorCode` (load failed).
  static void resolveLoad(int id, bool filled, int errorCode = 1);
  static void reportInitialized();
  static bool initializeCalled();
  struct Shown {
    AdFormat format = AdFormat::Interstitial;
    std::string unitId;
    double shownAt = 0;
  };
  static std::vector<Shown> onScreen();
  // Hides the format's ad on screen, with the reward where `reward` says.
  static void close(AdFormat format, RewardTiming reward = RewardTiming::None);
  static void pay(AdFormat format, double revenue, const std::string& networkName);
  static void setShowFails(bool fails);

  static bool viewCreated(AdFormat format);
  static bool viewOnScreen(AdFormat format);
  static double viewCreatedAt(AdFormat format);  // real seconds since start
  static bool viewLoadPending(AdFormat format);  // made and not answered since
  // A load (or refresh) of the view: loaded, or failed with `errorCode`.
  static void answerView(AdFormat format, bool filled, int errorCode = 1);
};

}  // namespace platform::headless
