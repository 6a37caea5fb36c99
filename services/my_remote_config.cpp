/*
 * Decides once per run which remote values the game uses, and every outcome that sets them ends in
 * Write. The start routine probes the network, then a chain of callbacks checks dependencies, sets
 * defaults, fetches and activates, and PublishValues reads the table row by row. A failed probe, a
 * failed fetch or an unreadable value goes to ApplyFallBack instead, which walks the same table
 * with fixed numbers. The steps must keep this order, as each is started from the completion of
 * the one before.
 */
#include "services/my_remote_config.h"

#include <string>
#include <utility>

#include "platform/analytics.h"
#include "platform/app.h"
#include "platform/device.h"
#include "platform/log.h"
#include "platform/remote_config.h"
#include "services/ads_manager.h"
#include "shell/game_manager.h"
#include "shell/loadingscreen.h"
#include "shell/persistent_service.h"

using namespace platform;

// One value of the remote configuration: where it is read and published, and
// its fall-backs (a switch's are 0 or 1).
struct MyRemoteConfig::Entry {
  // Points at the holder's string field, not at the key itself, so the key set with the scene is
  // looked up when the value is read.
  std::string MyRemoteConfig::*key;
  // Each row sets exactly one of flag and seconds; PublishValues tests flag alone to choose how
  // the value is read.
  bool MyRemoteConfig::*flag;      // a switch, or
  float MyRemoteConfig::*seconds;  // an interval, whole seconds remotely
  bool AdsManager::*adsCopy;       // the fall-backs write only this copy
  // Null in this and the other copy columns means that the manager holds no copy of the value.
  bool GameManager::*gameManagerFlag;
  float GameManager::*gameManagerSeconds;
  // Used when the probe fails, and when the fetch or a read fails. The first row has 0 and 1: ads
  // stay off without a network but come on after a failed fetch.
  float offline, failed;
};

namespace {
using R = MyRemoteConfig;
using A = AdsManager;
using G = GameManager;
}  // namespace

// Rows are positional, so a new one must fill the columns in the order of Entry and raise the
// array's size here and in the header.
const R::Entry MyRemoteConfig::kValues[22] = {
    {&R::adSwitchRemotestring, &R::adSwitchRemote, nullptr, &A::adSwitchRemote, nullptr, nullptr, 0,
     1},
    {&R::NetworkBannerADSwitchstring, &R::NetworkBannerADSwitch, nullptr, &A::NetworkBannerADSwitch,
     nullptr, nullptr, 0, 1},
    {&R::NetworkMRECADSwitchstring, &R::NetworkMRECADSwitch, nullptr, &A::NetworkMRECADSwitch,
     nullptr, nullptr, 0, 1},
    {&R::NetworkInterstitialADSwitchstring, &R::NetworkInterstitialADSwitch, nullptr,
     &A::NetworkInterstitialADSwitch, nullptr, nullptr, 0, 1},
    {&R::NetworkAppOpenADSwitchstring, &R::NetworkAppOpenADSwitch, nullptr,
     &A::NetworkAppOpenADSwitch, nullptr, nullptr, 0, 1},
    {&R::MediatorBannerADSwitchstring, &R::MediatorBannerADSwitch, nullptr,
     &A::MediatorBannerADSwitch, nullptr, nullptr, 0, 1},
    {&R::MediatorMRECADSwitchstring, &R::MediatorMRECADSwitch, nullptr, &A::MediatorMRECADSwitch,
     nullptr, nullptr, 0, 1},
    {&R::MediatorInterstitialADSwitchstring, &R::MediatorInterstitialADSwitch, nullptr,
     &A::MediatorInterstitialADSwitch, nullptr, nullptr, 0, 1},
    {&R::MediatorAppOpenADSwitchstring, &R::MediatorAppOpenADSwitch, nullptr,
     &A::MediatorAppOpenADSwitch, nullptr, nullptr, 0, 1},
    {&R::TimerAdSwitchString, &R::showTimerAd, nullptr, nullptr, &G::CanShowTimerAd, nullptr, 0, 0},
    {&R::TimerAdValueSwitchString, nullptr, &R::TimerAd, nullptr, nullptr, &G::CallTimer, 38, 38},
    {&R::MissionFailAdSwitchString, &R::MissionDeclineAdSwitch, nullptr, nullptr, nullptr, nullptr,
     0, 0},
    {&R::MissionPassAdSwitchString, &R::MissionPassAdSwitch, nullptr, nullptr, nullptr, nullptr, 0,
     1},
    {&R::OfferPanelTimerString, nullptr, &R::OfferAd, nullptr, nullptr, nullptr, 60, 60},
    {&R::OfferPanelSwitchString, &R::showOfferPanelSwitch, nullptr, nullptr, nullptr, nullptr, 1,
     1},
    {&R::OfferCrossADSwitchString, &R::showOfferCrossAd, nullptr, nullptr, nullptr, nullptr, 1, 1},
    {&R::BannerRivertString, &R::BannerRivertSwitch, nullptr, &A::BannerRivert, nullptr, nullptr, 0,
     0},
    {&R::AppOpenAfterInterAdString, &R::AppOpenAfterInterAdSwitch, nullptr, &A::AppOpenAfterInter,
     nullptr, nullptr, 0, 0},
    {&R::CarEnterAdString, &R::CarEnterAdSwitch, nullptr, nullptr, nullptr, nullptr, 0, 1},
    {&R::CarExitAdString, &R::CarExitAdSwitch, nullptr, nullptr, nullptr, nullptr, 0, 0},
    {&R::SceneSwitchString, &R::SceneSwitch, nullptr, nullptr, nullptr, nullptr, 0, 0},
    {&R::HideMissionPopupString, &R::HideMissionPopupSwitch, nullptr, nullptr, nullptr, nullptr, 0,
     0},
};

namespace {

// Any page that answers a HEAD request with success while the network is up.
constexpr const char* kProbeUrl = "https://example.com/";
// The request has no time-out of its own; no answer counts as offline.
constexpr double kProbeTimeoutSeconds = 10;
// Whole seconds the game can count down, or the read error it raises.
float readInterval(const ConfigValue& value, const std::string& key) {
  // The range is tested on the whole number before the cast: 38 becomes 38.0f, while 0 and 86401
  // are refused. Every accepted value is small enough for a float to hold exactly.
  const long long seconds = value.asLong();
  if (MyRemoteConfig::UsableInterval(seconds)) return static_cast<float>(seconds);
  throw RemoteConfigError(std::to_string(seconds) + " under '" + key + "' is not an interval of " +
                          MyRemoteConfig::IntervalRange());
}

}  // namespace

std::string MyRemoteConfig::IntervalRange() {
  return std::to_string(kMinIntervalSeconds) + " to " + std::to_string(kMaxIntervalSeconds) +
         " seconds";
}

void MyRemoteConfig::awake() {
  // The function captures nothing and looks the holder up at each call, so it stays valid when a
  // holder goes and answers false while there is none.
  Quillbrook::loadingscreen::sceneSwitch = [] {
    const MyRemoteConfig* remote = Instance.get();
    return remote && remote->SceneSwitch;
  };
  live_ = ClaimPersistentSlot(Instance, *this);
}

void MyRemoteConfig::start() {
  // A copy that did not get the slot must not probe or fetch a second time.
  if (live_) startRoutine(CheckInternetConnection());
}

// Polls the probe once a frame, so the game keeps running while it waits.
Routine MyRemoteConfig::CheckInternetConnection() {
  Async<HttpResult> probe = Device::sendHeadRequest(kProbeUrl);
  const double giveUp = Time::realtimeSinceStartup() + kProbeTimeoutSeconds;
  while (probe.pending() && Time::realtimeSinceStartup() < giveUp) co_await nextFrame();
  // Pending is tested first, because a probe that timed out has no value to read.
  if (probe.pending() || probe.value() != HttpResult::Success) {
    const std::string why =
        probe.pending()
            ? "no answer in " + std::to_string(static_cast<int>(kProbeTimeoutSeconds)) + " s"
            : httpResultName(probe.value());
    Log::warning("No internet connection (" + why + "): the remote configuration is skipped");
    ApplyFallBack(Column::Offline);
    co_return;
  }
  InitializeRemoteConfig();
}

void MyRemoteConfig::InitializeRemoteConfig() {
  // The callbacks may run after the holder has gone, so they carry this reference and test it
  // before each use.
  Ref<MyRemoteConfig> self(this);
  // Runs on the SDK's worker thread: it logs, switches analytics on and asks
  // for the defaults, and leaves every game state to the main thread.
  RemoteConfig::checkAndFixDependencies().thenOnWorker(
      [self](const Async<DependencyStatus>& check) {
        const DependencyStatus status = check.value();
        if (status != DependencyStatus::Available) {
          Log::error(std::string("Could not resolve all app-services dependencies: ") +
                     dependencyStatusName(status));
          return;
        }
        Log::info("App services initialized");
        Analytics::setCollectionEnabled(true);
        try {
          // Chained with then, not thenOnWorker, because the fetch started here ends in writes to
          // game state. The worker callback itself only passes the reference on.
          RemoteConfig::setDefaults({}).then([self](const Async<Done>&) {
            if (MyRemoteConfig* holder = self.get()) holder->FetchDataAsync();
          });
        } catch (const RemoteConfigError& e) {
          Log::warning(std::string("RemoteConfig initialization failed: ") + e.what());
        }
      });
}

void MyRemoteConfig::FetchDataAsync() {
  Log::info("RemoteConfig configured and ready!");
  Log::info("Fetching data...");
  Ref<MyRemoteConfig> self(this);
  RemoteConfig::fetch(0).then([self](const Async<FetchResult>& fetch) {
    if (MyRemoteConfig* holder = self.get()) holder->FetchComplete(fetch.value());
  });
}

void MyRemoteConfig::FetchComplete(const FetchResult& fetch) {
  // The outcome is only logged; the status below decides what is written.
  LogFetchOutcome(fetch.outcome);
  // This fetch's own status: the client's may be the update check's fetch.
  switch (fetch.info.status) {
    case FetchStatus::Success: {
      Ref<MyRemoteConfig> self(this);
      // Copied out because the fetch result is a reference that need not live until the
      // activation's callback runs.
      const double fetchTime = fetch.info.fetchTime;
      // Values are read only once activation has finished. Its bool is not looked at, so they are
      // published on either answer.
      RemoteConfig::activate().then([self, fetchTime](const Async<bool>&) {
        MyRemoteConfig* holder = self.get();
        if (!holder) return;
        Log::info("Remote data loaded (last fetch time " + RemoteConfig::timeText(fetchTime) +
                  ").");
        holder->PublishValues();
      });
      break;
    }
    case FetchStatus::Failure:
      Log::info("RemoteConfig Fetch failed.");
      ApplyFallBack(Column::Failed);
      break;
    case FetchStatus::Pending: Log::info("Latest Fetch call still pending."); break;
  }
}

void MyRemoteConfig::PublishValues() {
  // One bad value gives up the whole pass. If the timed ad's interval reads 0, the ten rows before
  // it are already written; the fall-back then overwrites them, except the holder's own copies of
  // the ad manager's switches.
  try {
    for (const Entry& e : kValues) {
      const ConfigValue value = RemoteConfig::getValue(this->*e.key);
      // A switch travels as 1 or 0 in the same float as an interval, and Write turns it back with
      // a test against 0.
      Write(e, e.flag ? value.asBool() : readInterval(value, this->*e.key), true);
    }
  } catch (const RemoteConfigError& e) {
    Log::warning(std::string("Error fetching remote config value: ") + e.what());
    ApplyFallBack(Column::Failed);
  }
}

void MyRemoteConfig::ApplyFallBack(Column column) {
  for (const Entry& e : kValues)
    // The ad manager's switches fall back in its copy only.
    Write(e, column == Column::Offline ? e.offline : e.failed, !e.adsCopy);
}

// Puts one value in every place its row names. A holderCopy of false leaves this object's field as
// it was and still updates the managers.
void MyRemoteConfig::Write(const Entry& e, float value, bool holderCopy) {
  if (holderCopy) {
    if (e.flag) this->*e.flag = value != 0;
    if (e.seconds) this->*e.seconds = value;
  }
  if (e.adsCopy) {
    // Eleven rows have a copy here, so the flag keeps a missing ad manager to one warning instead
    // of one per row.
    if (AdsManager* ads = adsData.get())
      ads->*e.adsCopy = value != 0;
    else if (!std::exchange(warnedNoAds_, true))
      Log::warning("MyRemoteConfig: no ad manager (adsData), its switches are not set");
  }
  if (e.gameManagerFlag || e.gameManagerSeconds) {
    if (GameManager* gm = GameManager::Instance.get()) {
      // The game manager starts with this flag on; both fall-backs turn it off.
      if (e.gameManagerFlag) gm->*e.gameManagerFlag = value != 0;
      // A countdown already running in gameplay keeps its remaining time; the new interval counts
      // from the next reset.
      if (e.gameManagerSeconds) gm->*e.gameManagerSeconds = value;
    } else if (!std::exchange(warnedNoGameManager_, true)) {
      Log::warning("MyRemoteConfig: no game manager, the timed interstitial is not set");
    }
  }
}

void LogFetchOutcome(TaskOutcome outcome) {
  switch (outcome) {
    case TaskOutcome::Canceled: Log::info("Fetch canceled."); break;
    case TaskOutcome::Faulted: Log::info("Fetch encountered an error."); break;
    case TaskOutcome::Completed: Log::info("Fetch completed successfully!"); break;
  }
}
