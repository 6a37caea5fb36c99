/*
 * Trigger volumes measure the player's car, and the flash of the capture display turns a good
 * result into a reward. Both camera kinds write the same text line through showCapture, but only
 * SpeedCamera sets LevelManager::CorrectSpeed. EffectFadout carries that flag through its routine:
 * flash, sound and money effects, a short wait, then the reward panel through ModeHandler. The
 * flag is cleared only when the panel is asked for, so a capture made during a mission stays
 * pending for a later flash.
 */
#include "gameplay/speed_camera.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "gameplay/level_manager.h"
#include "gameplay/mode_handler.h"
#include "missions/mission_system.h"
#include "platform/app.h"
#include "platform/audio.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/vehicle.h"
#include "shell/game_manager.h"
#include "shell/game_play_sound_manager.h"
#include "shell/world.h"

using namespace platform;

namespace {

// The capture display shows the line both camera kinds write.
Text* showCapture(Zorvat::RudezaGame::LevelManager& lm, bool captured, int shownSpeed) {
  setActive(lm.speedCheckObject, true);
  Text* line = lm.speedCheckText.get();
  if (line)
    line->setText(std::string(captured ? "Speed Captured " : "Too Low Speed Captured ") +
                  std::to_string(shownSpeed) + "km/h");
  // Handed back so that a caller can colour the line; null when the display has no text.
  return line;
}

}  // namespace

namespace Zorvat::RudezaGame {

namespace {

constexpr float kFlashIn = 0.01f;  // game seconds
constexpr float kFlashOut = 1;
constexpr double kLineStays = 0.5;  // real seconds
constexpr float kSlowMotion = 0.05f;

// Neither a mission nor its call, nor another popup on show (a timed offer's
// page opened during the flash): a capture may be paid now.
bool outsideMissions() {
  const MissionSystem* missions = MissionSystem::Instance.get();
  const LevelManager* lm = LevelManager::instance.get();
  // A missing mission system counts as no mission, and a missing level manager as no popup.
  return (!missions || (!missions->isMissionActive && !missions->MissionPopup)) &&
         !(lm && lm->PopupOn);
}

}  // namespace

void SpeedCamera::onTriggerEnter(Collider& other) {
  if (!world::isPlayerCarLayer(other.object().layer())) return;
  const VehicleController* car = VehicleRegistry::activePlayerVehicle.get();
  LevelManager* lm = LevelManager::instance.get();
  if (!car || !lm) return;
  // The sign is dropped, so reversing through counts too, and the fraction is cut off: -87.9 gives
  // 87, which is too low for a limit of 88.
  const int measured = std::abs(static_cast<int>(car->speed));
  if (measured < speed) {
    showCapture(*lm, false, measured);
  } else {
    lm->CorrectSpeed = true;
    // This text gets the camera's own limit, while the capture line gets the measured speed.
    if (Text* line = lm->CurrentSpeed.get()) line->setText(std::to_string(speed) + " KM/H");
    showCapture(*lm, true, measured);
  }
  GameManager::LogWhenRunning("Kelvor_SpeedCamera_Checked");
}

void EffectFadout::onEnable() {
  if (Image* overlay = objectTMP.get()) overlay->crossFadeAlpha(1, kFlashIn);
  startRoutine(enumerator());
}

Routine EffectFadout::enumerator() {
  co_await waitSeconds(kFlashIn);
  if (Image* overlay = objectTMP.get()) overlay->crossFadeAlpha(0, kFlashOut);
  co_await waitSeconds(kFlashOut);

  LevelManager* lm = LevelManager::instance.get();
  const bool captured = lm && lm->CorrectSpeed;
  // Set before the wait below, so the line is read in slow motion.
  if (captured && outsideMissions()) Time::setTimeScale(kSlowMotion);
  if (GamePlaySoundManager* sounds = GamePlaySoundManager::instance.get();
      sounds && sounds->MissionSuccess)
    sounds->MissionSuccess->play();
  // A true `captured` implies a non-null `lm`, and no wait lies between the two, so `lm` needs no
  // second check here.
  if (captured) {
    setActive(lm->MoneyAnim, true);
    setActive(lm->MoneyParticle, true);
  }
  // Real time, because the time scale may now be 0.05: half a game second would then last ten real
  // seconds.
  co_await waitRealSeconds(kLineStays);

  // Looked up afresh, since the level manager may have changed during the wait.
  lm = LevelManager::instance.get();
  if (lm && lm->speedCheckText) lm->speedCheckText->setText("");
  // Asked again because a mission or popup may have begun during the wait; the flag then stays
  // set.
  if (lm && lm->CorrectSpeed && outsideMissions()) {
    lm->CorrectSpeed = false;
    if (ModeHandler* mode = ModeHandler::Instance.get()) mode->SpeedCameraUI();
  }
  object().setActive(false);
}

}  // namespace Zorvat::RudezaGame

using Zorvat::RudezaGame::LevelManager;

// Checked once here, so that the trigger can index colours 0 and 1 without testing the size.
void cameraDetector::start() {
  if (colors.size() >= 2) return;
  misconfigured_ = true;
  Log::warning("cameraDetector '" + object().name() + "': needs two colours, has " +
               std::to_string(colors.size()) + "; it captures nothing");
}

void cameraDetector::onTriggerEnter(Collider& other) {
  if (misconfigured_ || !world::isPlayerCarLayer(other.object().layer())) return;
  const VehicleController* car = VehicleRegistry::activePlayerVehicle.get();
  LevelManager* lm = LevelManager::instance.get();
  if (!car || !lm) return;
  const bool captured = car->speed >= static_cast<float>(speed);
  if (Text* line = showCapture(*lm, captured, static_cast<int>(car->speed)))
    line->color = colors[captured ? 1 : 0];
  setActive(captureEffect, true);
}
