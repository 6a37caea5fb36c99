#include "shell/game_manager.h"

#include <string>

#include "platform/ads.h"
#include "platform/analytics.h"
#include "platform/app.h"
#include "platform/device.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/run_state.h"
#include "platform/ui.h"
#include "shell/ad_requests.h"
#include "shell/loadingscreen.h"
#include "shell/persistent_service.h"
#include "shell/world.h"

using namespace platform;

std::string GameManager::economy = world::kWalletKey;

namespace {
const OnNewRun kRun{[] { GameManager::economy = world::kWalletKey; }};

constexpr int kFirstLaunchMarker = 100;
constexpr int kFirstLaunchCoins = 150;
constexpr float kCountdownShown = 5;
}  // namespace

void GameManager::awake() {
  ClaimPersistentSlot(Instance, *this);
}

void GameManager::start() {
  if (!Prefs::hasKey("FisrtLaunch")) {
    Prefs::Batch together;
    Prefs::setInt("FisrtLaunch", kFirstLaunchMarker);
    Prefs::setInt(economy, kFirstLaunchCoins);
  }
  Setting();
}

void GameManager::Setting() {
  Device::setTargetFrameRate(60);
  Device::setSleepTimeout(Device::kNeverSleep);
}

void GameManager::LogEvent(const std::string& Log) {
  Analytics::logEvent(Log);
}

void GameManager::LogWhenRunning(const std::string& name) {
  if (Instance) LogEvent(name);
}

AdRequests* GameManager::AdsOrNull() {
  GameManager* gm = Instance.get();
  return gm ? gm->Ads.get() : nullptr;
}

void GameManager::LoadScene(const std::string& NextSceneName) {
  nextSceneName = NextSceneName;
  SceneManager::loadScene(scene.LoadingScene);
}

// A refusal with an ad manager attached shows in the trace.
bool GameManager::AdsAllowed(AdFormat format) const {
  if (!Ads) return false;
  if (!AdsRemoved()) return true;
  AdTrace::blocked(format, "remove-ads");
  return false;
}

void GameManager::ShowInterstetial() {
  if (!AdsAllowed(AdFormat::Interstitial)) return;
  if (Device::internetReachability() == NetworkReachability::NotReachable) {
    AdTrace::blocked(AdFormat::Interstitial, "offline");
    return;
  }
  Ads->ShowInterstitialWithMediation();
}

void GameManager::ShowMediumBanner() {
  if (AdsAllowed(AdFormat::MRec)) Ads->ShowMediumRect();
}

void GameManager::ShowTopBanners() {
  if (AdsAllowed(AdFormat::Banner)) Ads->ShowTopBannerWithMediation();
}

void GameManager::HideMediumBanner() {
  ShowTopBanners();
}

void GameManager::ShowAppOpen() {
  if (AdsAllowed(AdFormat::AppOpen)) Ads->ShowNetworkAppOpen();
}

void GameManager::BGSet() {
  // A screen without a background image still takes its turn, so the next
  // one shows the right picture.
  const int turn = Counter;
  Counter = Counter == 2 ? 0 : Counter + 1;
  auto* screen = Quillbrook::loadingscreen::instance.get();
  if (!screen || !screen->BG) return;
  const auto& pictures = screen->BGs;
  if (pictures.size() < 3)
    Log::warning("loading screen has " + std::to_string(pictures.size()) + " backgrounds, needs 3");
  if (!pictures.empty()) screen->BG->sprite = pictures[static_cast<size_t>(turn) % pictures.size()];
  screen->BG->object().setActive(true);
}

// The ad countdown holds over any gameplay popup and a mission (an ad must not
// land on a timed run), and while the intro cutscene shares the screen with
// the objective panel or the ad loading panel. It must not hold on
// onetimeShowInter alone: with ads removed nothing clears it.
bool GameManager::TimerHeld() const {
  const OpenWorldScreen screen = openWorldScreen ? openWorldScreen() : OpenWorldScreen{};
  if (screen.busy) return true;
  return screen.cutscene && (onetimeShowInter || screen.objectivePanel);
}

void GameManager::ShowAdText(bool shown) {
  Text* text = LoadingAdText.get();
  if (!text) return;
  if (Object* parent = text->object().parent()) parent->setActive(shown);
  text->object().setActive(shown);
}

void GameManager::update() {
  if (!CanShowTimerAd || SceneManager::activeSceneName() != scene.GamePlay) {
    RemainingTime = CallTimer;
    ShowAdText(false);
    return;
  }
  if (TimerHeld()) {
    ShowAdText(false);
    return;
  }
  RemainingTime -= Time::deltaTime();
  if (RemainingTime > kCountdownShown) {
    ShowAdText(false);
    return;
  }
  ShowAdText(true);
  if (LoadingAdText)
    LoadingAdText->setText("Showing Ad in " + std::to_string(static_cast<int>(RemainingTime)));
  if (RemainingTime > 0) return;
  ShowAdText(false);
  onetimeShowInter = true;
  RemainingTime = CallTimer;
  ShowInterstetial();
}
