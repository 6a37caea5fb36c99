#include "shell/loadingscreen.h"

#include <algorithm>
#include <cstdio>

#include "platform/app.h"
#include "platform/log.h"
#include "platform/run_state.h"
#include "platform/ui.h"
#include "services/my_remote_config.h"
#include "shell/game_manager.h"

using namespace platform;

namespace Quillbrook {

Ref<loadingscreen> loadingscreen::instance;

namespace {
const OnNewRun kRun{[] { loadingscreen::instance.reset(); }};

constexpr int kLaunchLoadingIndex = 1;
constexpr float kAppOpenAfter = 12;

bool HasAds(const GameManager* gm) {
  return gm && gm->Ads;
}
}  // namespace

void loadingscreen::awake() {
  if (!instance) instance = this;
}

void loadingscreen::start() {
  GameManager* gm = GameManager::Instance.get();
  if (gm) gm->BGSet();
  if (SceneManager::activeSceneBuildIndex() != kLaunchLoadingIndex && HasAds(gm) &&
      (gm->PreviousScene == 3 || gm->PreviousScene == 4))
    gm->ShowInterstetial();
  startRoutine(Progress());
}

void loadingscreen::ShowProgress(float percent) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%.0f", percent);
  if (loadingBar) loadingBar->setText(std::string(digits) + "%");
  if (loadingFill) loadingFill->setFillAmount(percent / 100);
}

Routine loadingscreen::Progress() {
  onLaunchDealy = 0;
  const bool launch = SceneManager::activeSceneBuildIndex() == kLaunchLoadingIndex;
  if (!launch && HasAds(GameManager::Instance.get())) GameManager::Instance->ShowMediumBanner();
  while (onLaunchDealy < delay) {
    onLaunchDealy += Time::deltaTime();
    ShowProgress(std::clamp(onLaunchDealy / delay, 0.0f, 1.0f) * 100);
    if (launch && !OnetimeShowAppOpen && onLaunchDealy >= kAppOpenAfter) {
      OnetimeShowAppOpen = true;
      if (GameManager::Instance) GameManager::Instance->ShowAppOpen();
    }
    co_await nextFrame();
  }
  GameManager* gm = GameManager::Instance.get();
  if (!gm) {
    Log::error("loading screen: no game manager to name the next scene");
    co_return;
  }
  if (!launch && HasAds(gm)) gm->HideMediumBanner();
  MyRemoteConfig* remote = MyRemoteConfig::Instance.get();
  SceneManager::loadScene(remote && remote->SceneSwitch ? gm->scene.GamePlay : gm->nextSceneName);
  if (loadingBar) loadingBar->setText("100%");
  if (loadingFill) loadingFill->setFillAmount(1);
}

}  // namespace Quillbrook
