// The speed-camera reward panel: a drawn reward that counts up, 2x by a
// rewarded ad, and Continue, which pays it a frame after the tap.
#include "gameplay/level_manager.h"
#include "gameplay/mode_handler.h"
#include "missions/count_up_number.h"
#include "platform/app.h"
#include "platform/audio.h"
#include "platform/ui.h"
#include "shell/ad_requests.h"
#include "shell/economy.h"
#include "shell/game_manager.h"
#include "shell/game_play_sound_manager.h"

using namespace platform;

namespace Zorvat::RudezaGame {

void ModeHandler::SpeedCameraUI() {
  LevelManager* lm = LevelManager::instance.get();
  if (!lm) return;
  // Numbers the panels. Opening counts up and so does closing, so an ad started on panel 3 finds 4
  // once that panel has closed, and its reward is dropped.
  ++speedPanel_;
  speedDoubled_ = false;
  lm->PopupOn = true;
  lm->DisableInputs();
  setActive(lm->SpeedPanel, true);
  setActive(lm->SpeedRewardTwoXTimerFill, true);
  if (CountUpNumber* count = CountUpNumber::Instance.get()) {
    // A new panel never inherits the last one's doubled count.
    count->TwoXPressed = false;
    count->ShowRandomNumber();
  }
  if (GameManager* gm = GameManager::Instance.get()) gm->ShowMediumBanner();
  GamePlaySoundManager::PauseAllButMusic();
}

void ModeHandler::SpeedTwoXButton() {
  AdRequests* ads = GameManager::AdsOrNull();
  // With no ad service the doubling is given at once.
  if (!ads) {
    RewardTwoXSuccess();
    return;
  }
  // The ad can end long after the tap. The Ref shows whether the handler still exists by then, and
  // the copied number whether the same panel is still open.
  ads->ShowRewardedWithMediation(this, [self = Ref<ModeHandler>(this), panel = speedPanel_] {
    if (self && self->speedPanel_ == panel) self->RewardTwoXSuccess();
  });
}

void ModeHandler::RewardTwoXSuccess() {
  LevelManager* lm = LevelManager::instance.get();
  // speedDoubled_ allows one doubling a panel: a second success changes nothing, so a reward of
  // 100 cannot go on from 200 to 400. A hidden panel takes no doubling either.
  if (!lm || speedDoubled_ || !shown(lm->SpeedPanel)) return;
  speedDoubled_ = true;
  doubleReward(CountUpNumber::Instance.get(), lm->SpeedRewardAmount, lm->SpeedTwoXButton.get(),
               lm->SpeedNothanksButton.get(), lm->SpeedRewardTwoXTimerFill.get());
}

// Trades the two offer buttons for Continue. Nothing is paid yet; that waits until the panel is
// closed.
void ModeHandler::SpeedNothanksPress() {
  LevelManager* lm = LevelManager::instance.get();
  if (!lm) return;
  setActive(lm->SpeedTwoXButton, false);
  setActive(lm->SpeedNothanksButton, false);
  setActive(lm->SpeedContinueButton, true);
  if (GameManager* gm = GameManager::Instance.get()) gm->ShowInterstetial();
}

void ModeHandler::SpeedCameraUIOFF() {
  startRoutine(_SpeedCameraOFFDelay());
  if (GameManager* gm = GameManager::Instance.get()) gm->HideMediumBanner();
}

Routine ModeHandler::_SpeedCameraOFFDelay() {
  Time::setTimeScale(1);
  // Counted up before the wait, so an ad that ends during that frame no longer matches and cannot
  // double the amount about to be paid.
  ++speedPanel_;
  if (LevelManager* lm = LevelManager::instance.get()) setActive(lm->SpeedPanel, false);
  GamePlaySoundManager::PlayClick();
  co_await nextFrame();

  AudioListener::setPause(false);
  // Looked up again, as the level may have gone during the wait; in that case nothing is paid.
  LevelManager* lm = LevelManager::instance.get();
  if (!lm) co_return;
  setActive(lm->SpeedContinueButton, false);
  setActive(lm->SpeedRewardTakenText, false);
  if (CountUpNumber* count = CountUpNumber::Instance.get()) count->TwoXPressed = false;
  if (Economy* wallet = Economy::instance.get()) wallet->AddCoins(lm->SpeedRewardAmount);
  // Set since SpeedCameraUI. While it is set, PlayerCar takes no collision damage.
  lm->PopupOn = false;
}

}  // namespace Zorvat::RudezaGame
