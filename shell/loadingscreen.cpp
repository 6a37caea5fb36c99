/*
 * Runs a scene change: start restores normal time and calls on the game manager, then Progress
 * fills the bar frame by frame and loads the next scene. The active scene's build index tells the
 * launch screen from the others and so decides which ads are asked for. Without a game manager the
 * bar still fills, but no scene opens.
 */
#include "shell/loadingscreen.h"

#include <algorithm>

#include "platform/app.h"
#include "platform/log.h"
#include "platform/ui.h"
#include "shell/game_manager.h"
#include "shell/loading_percent.h"

using namespace platform;

namespace Quillbrook {

namespace {
constexpr int kLaunchLoadingIndex = 1;
constexpr float kAppOpenAfter = 12;
}  // namespace

void loadingscreen::awake() {
  if (!instance) instance = this;
}

void loadingscreen::start() {
  // A slow motion or a pause set in the frame the last scene was left in
  // would make the bar crawl or stand: a loading screen runs at normal speed.
  Time::setTimeScale(1);
  GameManager* gm = GameManager::Instance.get();
  if (gm) gm->BGSet();
  if (SceneManager::activeSceneBuildIndex() != kLaunchLoadingIndex && gm &&
      (gm->PreviousScene == 3 || gm->PreviousScene == 4))
    gm->ShowInterstetial();
  startRoutine(Progress());
}

Routine loadingscreen::Progress() {
  onLaunchDealy = 0;
  const bool launch = SceneManager::activeSceneBuildIndex() == kLaunchLoadingIndex;
  if (GameManager* gm = GameManager::Instance.get(); gm && !launch) gm->ShowMediumBanner();
  while (onLaunchDealy < delay) {
    onLaunchDealy += Time::deltaTime();
    ShowPercent(loadingBar, loadingFill, std::clamp(onLaunchDealy / delay, 0.0f, 1.0f) * 100);
    // With a `delay` of 10 the loop ends before 12 seconds and no ad is asked for; the flag stops
    // later frames asking again.
    if (launch && !OnetimeShowAppOpen && onLaunchDealy >= kAppOpenAfter) {
      OnetimeShowAppOpen = true;
      if (GameManager* gm = GameManager::Instance.get()) gm->ShowAppOpen();
    }
    co_await nextFrame();
  }
  GameManager* gm = GameManager::Instance.get();
  if (!gm) {
    Log::error("loading screen: no game manager to name the next scene");
    co_return;
  }
  if (!launch) gm->HideMediumBanner();
  // An unset switch counts as false, which leaves the choice to `nextSceneName`.
  const bool toGamePlay = sceneSwitch && sceneSwitch();
  SceneManager::loadScene(toGamePlay ? gm->scene.GamePlay : gm->nextSceneName);
  ShowPercent(loadingBar, loadingFill, 100);
}

}  // namespace Quillbrook
