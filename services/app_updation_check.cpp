/*
 * Decides at start-up whether the player may go on or must first see the update dialog. A routine
 * waits for the network, then a chain of asynchronous steps sets the defaults, fetches, activates
 * and compares the versions. The chain and the per-frame update meet only in ReadyForNextScene:
 * the chain raises it, and update counts down and loads the next scene.
 */
#include "services/app_updation_check.h"

#include <charconv>
#include <optional>
#include <vector>

#include "platform/app.h"
#include "platform/device.h"
#include "platform/log.h"
#include "platform/remote_config.h"
#include "services/my_remote_config.h"
#include "shell/game_initializer.h"

using namespace platform;

namespace {

constexpr double kRetrySeconds = 5;
constexpr float kLeaveAfterSeconds = 3;
constexpr int kLaunchLoadingIndex = 1;

// "1.10" -> {1, 10}; null unless every dot-separated part is a whole number.
std::optional<std::vector<unsigned long>> versionParts(const std::string& text) {
  std::vector<unsigned long> parts;
  const char* p = text.data();
  const char* end = p + text.size();
  while (true) {
    unsigned long part = 0;
    auto [next, ec] = std::from_chars(p, end, part);
    // An empty part, a sign or a letter fails to parse, and so does a number too large for
    // unsigned long, so "", "1..2" and "-1" all give null.
    if (ec != std::errc() || next == p) return std::nullopt;
    parts.push_back(part);
    if (next == end) return parts;
    if (*next != '.') return std::nullopt;
    // Steps over the dot. After a trailing dot, as in "1.5.", p equals end and the next parse
    // fails, which rejects the text.
    p = next + 1;
  }
}

// Missing parts count as 0: "1.5" is "1.5.0".
bool older(const std::vector<unsigned long>& a, const std::vector<unsigned long>& b) {
  for (size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
    const unsigned long x = i < a.size() ? a[i] : 0, y = i < b.size() ? b[i] : 0;
    // The leftmost difference decides, compared as numbers: {1, 9} against {1, 10} gives 9 < 10,
    // so the first is older. Equal versions fall through to false.
    if (x != y) return x < y;
  }
  return false;
}

}  // namespace

void appUpdationCheck::onEnable() {
  startRoutine(CheckInternetConnection([this] { remoteInitialization(); }));
  keepAcrossLoads(object());
}

Routine appUpdationCheck::CheckInternetConnection(std::function<void()> onConnected) {
  while (Device::internetReachability() == NetworkReachability::NotReachable) {
    // Being offline does not hold the player: the leave count may start while this routine goes on
    // polling every 5 s, and onConnected runs once when the network is there.
    ReadyForNextScene = true;
    Log::info("No internet connection, waiting...");
    co_await waitSeconds(kRetrySeconds);
  }
  Log::info("Internet connection available.");
  onConnected();
}

void appUpdationCheck::remoteInitialization() {
  // Each callback may run after the component is destroyed, so it checks this reference first. The
  // catch below covers only what is thrown during this call, not in a callback that runs later.
  Ref<appUpdationCheck> self(this);
  try {
    RemoteConfig::setDefaults({}).then([self](const Async<Done>&) {
      if (!self) return;
      Log::info("RemoteConfig configured and ready!");
      Log::info("Fetching data...");
      RemoteConfig::fetch(0).then([self](const Async<FetchResult>& fetch) {
        if (appUpdationCheck* check = self.get()) check->FetchComplete(fetch.value());
      });
    });
  } catch (const RemoteConfigError& e) {
    Log::warning(std::string("RemoteConfig initialization failed: ") + e.what());
  }
}

void appUpdationCheck::FetchComplete(const FetchResult& fetch) {
  LogFetchOutcome(fetch.outcome);
  // This fetch's own status: the client's may be the holder's fetch.
  switch (fetch.info.status) {
    case FetchStatus::Success: {
      Ref<appUpdationCheck> self(this);
      // Copied out so that the activation callback does not depend on the fetch reference, which
      // may have ended by then.
      const double fetchTime = fetch.info.fetchTime;
      RemoteConfig::activate().then([self, fetchTime](const Async<bool>&) {
        appUpdationCheck* check = self.get();
        if (!check) return;
        Log::info("Remote data loaded and ready (last fetch time " +
                  RemoteConfig::timeText(fetchTime) + ").");
        check->showFetchData();
      });
      break;
    }
    case FetchStatus::Failure:
      if (fetch.info.failureReason == FetchFailureReason::Throttled)
        Log::info("Fetch throttled until " + RemoteConfig::timeText(fetch.info.throttledEndTime));
      else
        Log::info("Fetch failed for unknown reason");
      break;
    case FetchStatus::Pending: Log::info("Latest Fetch call still pending."); break;
  }
}

// Runs after activation, so the values read are the fetched ones. Every way out lets the player go
// on except one: an installed version older than the live one opens the dialog and leaves
// ReadyForNextScene as it was.
void appUpdationCheck::showFetchData() {
  try {
    isVersionCheckEnable = RemoteConfig::getValue(versionCheckConfigKey).asBool();
  } catch (const RemoteConfigError& e) {
    Log::warning(std::string("Update check skipped: ") + e.what());
    ReadyForNextScene = true;
    return;
  }
  if (!isVersionCheckEnable) {
    ReadyForNextScene = true;
    return;
  }
  const ConfigValue live = RemoteConfig::getValue(liveVersionKey);
  liveVersionNumber = live.asString();
  currentVersionNumber = Device::appVersion();
  const auto liveParts = versionParts(liveVersionNumber);
  const auto installedParts = versionParts(currentVersionNumber);
  // A missing or unreadable version skips the check instead of blocking the player.
  if (!live.exists() || !liveParts || !installedParts) {
    Log::warning(!live.exists()
                     ? "Update check skipped: no live version under '" + liveVersionKey + "'"
                     : "Update check skipped: versions '" + currentVersionNumber + "' and '" +
                           liveVersionNumber + "' are not dot-separated whole numbers");
    ReadyForNextScene = true;
    return;
  }
  if (older(*installedParts, *liveParts)) {
    if (!updateDialogueBox) Log::warning("appUpdationCheck: no update dialog (updateDialogueBox)");
    setActive(updateDialogueBox, true);  // never hidden again
    return;
  }
  ReadyForNextScene = true;
}

void appUpdationCheck::update() {
  if (staticOneTime || !ReadyForNextScene) return;
  // Tested again after adding, so the frame that crosses the limit also leaves: 2.99 s plus a 0.02
  // s frame goes on at once.
  if (count < kLeaveAfterSeconds) count += Time::deltaTime();
  if (count < kLeaveAfterSeconds) return;
  ReadyForNextScene = false;
  // This object outlives the scene load, so without the flag it could leave a second time.
  // EntrySceneLeft is shared with the start-up timer: whichever comes first sets it, and the other
  // loads nothing.
  staticOneTime = true;
  if (GameInitializer::EntrySceneLeft) return;  // the start-up timer was first
  GameInitializer::EntrySceneLeft = true;
  SceneManager::loadScene(kLaunchLoadingIndex);
}

void appUpdationCheck::applicationLink() {
  Device::openURL(gameLink);
}
