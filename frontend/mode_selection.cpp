#include "frontend/mode_selection.h"

#include "frontend/menu_calls.h"
#include "platform/app.h"
#include "platform/log.h"
#include "platform/ui.h"
#include "services/in_app_manager.h"
#include "shell/ad_requests.h"
#include "shell/game_manager.h"
#include "shell/game_play_sound_manager.h"

using namespace platform;

namespace Zorvat::RudezaGame {

void ModeSelection::start() {
  if (GameManager* gm = GameManager::Instance.get()) {
    gm->ShowMediumBanner();
    GameManager::LogEvent("Kelvor_ModeSelectionScene");
  } else {
    Log::warning("ModeSelection: no game manager; the modes cannot be loaded");
  }
  InAppManager* offers = InAppManager::instance.get();
  if (!offers) {
    Log::info("ModeSelection: no offer manager; the mode buttons go straight to their scenes");
    return;
  }
  setActive(offers->ContinueBtn, !AdsRemoved());
  // The button outlives this scene: only this visit may answer it.
  if (Button* b = offers->ContinueBtn.get()) {
    b->removeAllListeners();
    b->addListener(bindRef(this, &ModeSelection::ContinuePress));
  }
}

void ModeSelection::ModeSelectionBtn(int id) {
  SceneId = id;
  InAppManager* offers = InAppManager::instance.get();
  if (!AdsRemoved() && offers) {
    offers->showRemoveAds();
    return;
  }
  GoToMode();
}

void ModeSelection::ContinuePress() {
  if (InAppManager* offers = InAppManager::instance.get()) {
    offers->Hidebanner();
    setActive(offers->inAppCanvas, false);
    setActive(offers->removeAds, false);
    setActive(offers->ContinueBtn, false);
  }
  GoToMode();
}

void ModeSelection::GoToMode() {
  menu::markPreviousScene();
  GameManager* gm = GameManager::Instance.get();
  if (gm && SceneId == 1) gm->LoadScene(gm->scene.CareerMode);
  if (gm && SceneId == 0) gm->LoadScene(gm->scene.GamePlay);
  GamePlaySoundManager::PlayClick();
  if (gm) {
    gm->HideMediumBanner();
    GameManager::LogEvent("Kelvor_OpenWorldModeSelected");
  }
}

void ModeSelection::BackBtn() {
  if (InAppManager* offers = InAppManager::instance.get()) setActive(offers->ContinueBtn, false);
  menu::markPreviousScene();
  if (GameManager* gm = GameManager::Instance.get()) gm->LoadScene(gm->scene.MainMenu);
  GamePlaySoundManager::PlayClick();
}

}  // namespace Zorvat::RudezaGame
