// The level manager's refill popups, car reset, wasted sequence and intro
// cutscene.
#include "gameplay/dummy_car.h"
#include "gameplay/level_manager.h"
#include "gameplay/mode_handler.h"
#include "gameplay/player_car.h"
#include "missions/jump_missions.h"
#include "platform/audio.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "platform/vehicle.h"
#include "shell/ad_requests.h"
#include "shell/game_manager.h"
#include "shell/game_play_sound_manager.h"
#include "shell/world.h"

using namespace platform;

namespace Zorvat::RudezaGame {

namespace {

constexpr float kRunningDrag = 0.01f;
constexpr float kStoppedDrag = 2;
constexpr double kResetCoolDown = 5;  // real time: the reset works in a stopped game too
constexpr int kResetsPerInterstitial = 3;
constexpr double kWastedDelay = 2;   // real time
constexpr double kCutsceneFade = 1;  // game time

void setCanvas(const Ref<Object>& holder, bool enabled) {
  if (!holder) return;
  if (auto* canvas = holder->getComponent<Canvas>()) canvas->setEnabled(enabled);
}

void setInteractable(Button* button, bool interactable) {
  if (button) button->interactable = interactable;
}

// The fill picture's animator goes back to its start, ready for the next refill.
void rewind(const Ref<Image>& picture) {
  if (!picture) return;
  picture->setFillAmount(0);
  if (auto* animator = picture->getComponent<Animator>()) animator->setEnabled(false);
}

// Closes the fuel or the damage panel with its gauge, and the parked record
// of the driven car, full again.
void fillUp(LevelManager& lm, bool fuel) {
  setActive(lm.AdPannel, false);
  if (fuel) {
    setActive(lm.AdPopupFuel, false);
    if (lm.FuelBar) lm.FuelBar->setFillAmount(1);
    if (lm.drivenDummyCar) lm.drivenDummyCar->FeulAmount = 1;
    lm.onetimefuelwarning = false;
    setActive(lm.FuelWarning, false);
  } else {
    setActive(lm.AdPopupDamage, false);
    if (lm.DamageBar) lm.DamageBar->setFillAmount(1);
    if (lm.drivenDummyCar) lm.drivenDummyCar->DamageAmount = 1;
    setActive(lm.DamageWarning, false);
  }
}

// The continue button of a refilled panel: the game goes on, and the panel
// and the low-gauge blinking are ready for the next time.
void continueDriving(LevelManager& lm, bool fuel) {
  Time::setTimeScale(1);
  fillUp(lm, fuel);
  lm.RestartEngine();
  rewind(fuel ? lm.FuelFillPng : lm.DamageFillPng);
  setActive(fuel ? lm.ContinueFuel : lm.ContinueDamage, false);
  lm.PopupOn = false;
  (fuel ? lm.onetimeFuelAnimPlay : lm.onetimeDamageAnimPlay) = false;
  if (const Ref<Animator>& blinking = fuel ? lm.lowFuelAnim : lm.lowDamageAnim)
    blinking->setEnabled(false);
  if (GameManager* gm = GameManager::Instance.get()) gm->HideMediumBanner();
}

}  // namespace

// Refill popups ---------------------------------------------------------------

void LevelManager::OpenAdpopup(bool reward) {
  rewardBool = reward;
  const Ref<Image>& gauge = reward ? FuelBar : DamageBar;
  if (!gauge || gauge->fillAmount() >= 1) return;
  setActive(AdPannel, true);
  setActive(reward ? AdPopupFuel : AdPopupDamage, true);
}

void LevelManager::ShowAD() {
  if (AdRequests* ads = GameManager::AdsOrNull(); ads && !onetimeRewardAd) {
    onetimeRewardAd = true;
    // The reward may come after the scene has gone, or after its panel was
    // closed (a cash refill): then it refills nothing and lets no other
    // popup's stopped game go.
    ads->ShowRewardedWithMediation(this, [self = Ref<LevelManager>(this)] {
      if (!self) return;
      if (shown(self->rewardBool ? self->AdPopupFuel : self->AdPopupDamage))
        self->Success();
      else
        self->onetimeRewardAd = false;
    });
  }
  GamePlaySoundManager::PlayClick();
}

// Closes the panel like its continue buttons do, so the game never stays
// stopped behind a panel that is gone.
void LevelManager::Success() {
  fillUp(*this, rewardBool);
  RestartEngine();
  onetimeRewardAd = false;
  Time::setTimeScale(1);
  PopupOn = false;
  if (GameManager* gm = GameManager::Instance.get()) gm->HideMediumBanner();
}

void LevelManager::NoPress() {
  if (GameManager* gm = GameManager::Instance.get()) gm->ShowInterstetial();
}

void LevelManager::playsound() {
  GamePlaySoundManager::PlayClick();
}

void LevelManager::FuelSuccess() {
  continueDriving(*this, true);
}

void LevelManager::DamageSuccess() {
  continueDriving(*this, false);
}

void LevelManager::Failed() {
  setActive(AdPopupFuel, false);
  setActive(AdPopupDamage, false);
  setActive(AdNotready, true);
}

// The engine may not have registered yet in the first frame of a car.
void LevelManager::RestartEngine() {
  if (!activeCar) return;
  if (CarEngine) CarEngine->engineRunning = true;
  if (Rigidbody* body = activeCar->rigidbody()) body->drag = kRunningDrag;
}

void LevelManager::StopEngine() {
  if (!activeCar) return;
  if (CarEngine) CarEngine->engineRunning = false;
  if (Rigidbody* body = activeCar->rigidbody()) body->drag = kStoppedDrag;
}

// Car reset --------------------------------------------------------------------

void LevelManager::CarReset() {
  if (AllowReset) return;
  AllowReset = true;
  SetResetButtons(false);
  startRoutine(_ResetDelay());
}

// The reset button and the first button inside it (its picture).
void LevelManager::SetResetButtons(bool interactable) {
  if (!CarResetBtn) return;
  setInteractable(CarResetBtn.get(), interactable);
  const auto& children = CarResetBtn->object().children();
  if (!children.empty())
    setInteractable(children.front()->getComponentInChildren<Button>(), interactable);
}

Routine LevelManager::_ResetDelay() {
  const int before = ResetCounter++;
  if (before == kResetsPerInterstitial - 1) {
    ResetCounter = 0;
    if (GameManager* gm = GameManager::Instance.get()) gm->ShowInterstetial();
  }
  if (auto* jumps = JumpMissions::Instance.get()) jumps->CanJump = true;
  if (activeCar)
    if (auto* car = activeCar->getComponent<PlayerCar>()) setActive(car->LeftResetChecker, true);
  co_await waitRealSeconds(kResetCoolDown);
  AllowReset = false;
  SetResetButtons(true);
  if (auto* jumps = JumpMissions::Instance.get()) jumps->CanJump = false;
}

// Wasted sequence -----------------------------------------------------------------

void LevelManager::WastedFunction() {
  startRoutine(_Wasted());
}

Routine LevelManager::_Wasted() {
  DisableInputs();
  if (WastedCamera) {
    if (auto* effect = WastedCamera->getComponent<UnderwaterEffect>()) effect->setEnabled(true);
    if (auto* effect = WastedCamera->getComponent<ColorClampEffect>()) effect->setEnabled(true);
  }
  if (activeCar) {
    StopEngine();
  } else if (Corvin) {
    if (auto* body = Corvin->getComponent<Rigidbody>()) {
      body->useGravity = false;
      body->isKinematic = true;
    }
  }
  setActive(WastedPanel, true);
  co_await waitRealSeconds(kWastedDelay);

  if (GameManager* gm = GameManager::Instance.get()) gm->HideMediumBanner();
  ModeHandler::OnetimePlayerAmbience = false;
  if (auto* sounds = GamePlaySoundManager::instance.get()) {
    if (sounds->backgroundMusic) sounds->backgroundMusic->pause();
    sounds->backgroundMusic = sounds->MainMenuBG;
    if (sounds->backgroundMusic) sounds->backgroundMusic->play();
  }
  Time::setTimeScale(1);
  GameManager* gm = GameManager::Instance.get();
  if (gm) gm->PreviousScene = SceneManager::activeSceneBuildIndex();
  GamePlaySoundManager::PlayClick();
  if (gm) gm->LoadScene(gm->scene.GamePlay);
}

// Intro cutscene ------------------------------------------------------------------

void LevelManager::CutsceneStart() {
  if (Prefs::getInt(world::kIntroCutsceneKey) != 0) return;
  // Stored first, so a run that stops during the cutscene never sees it again.
  Prefs::setInt(world::kIntroCutsceneKey, 1);
  startRoutine(_CutsceneStart());
}

Routine LevelManager::_CutsceneStart() {
  setActive(BlackScreen, true);
  setActive(WalkCamera, false);
  setCanvas(corvinUi, false);
  setActive(Cutscene, true);
  co_await waitSeconds(kCutsceneFade);
  setActive(BlackScreen, false);
}

void LevelManager::SkipCutscene() {
  if (AdRequests* ads = GameManager::AdsOrNull()) {
    ads->ShowRewardedWithMediation(this, bindRef(this, &LevelManager::CutsceneEnd));
    return;
  }
  CutsceneEnd();
}

void LevelManager::CutsceneEnd() {
  startRoutine(_CutsceneEnd());
}

Routine LevelManager::_CutsceneEnd() {
  setActive(WalkCamera, true);
  setCanvas(corvinUi, true);
  setActive(Cutscene, false);
  co_await waitSeconds(kCutsceneFade);
  setActive(BlackScreen, false);
}

}  // namespace Zorvat::RudezaGame
