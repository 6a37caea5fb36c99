/*
 * Turns holding an on-screen button into a value between 0 and 1. The pointer handlers only record
 * the press and, for brakes, act on the car at once; update() then ramps `input`, which
 * holdValue() reports.
 */
#include "gameplay/touch_input_button.h"

#include <algorithm>

#include "gameplay/level_manager.h"
#include "gameplay/player_car.h"

using namespace platform;
using Zorvat::RudezaGame::LevelManager;
using Zorvat::RudezaGame::PlayerCar;

namespace {

PlayerCar* drivenCar() {
  LevelManager* lm = LevelManager::instance.get();
  if (!lm || !lm->activeCar) return nullptr;
  return lm->activeCar->getComponent<PlayerCar>();
}

}  // namespace

void TouchInputButton::awake() {
  button = getComponent<Button>();
}

// Cleared here and in onDisable, so a press cut short by hiding the button does not carry over.
void TouchInputButton::onEnable() {
  input = 0;
  isPressing = false;
}

void TouchInputButton::onDisable() {
  input = 0;
  isPressing = false;
}

bool TouchInputButton::isBrake() const {
  return object().name() == "Brake" || object().name() == "EBrake";
}

void TouchInputButton::onPointerDown() {
  isPressing = true;
  if (!isBrake()) return;
  LevelManager* lm = LevelManager::instance.get();
  if (!lm || !lm->activeCar) return;
  if (PlayerCar* car = drivenCar()) car->LightOn();
  lm->NosOff();
}

void TouchInputButton::onPointerUp() {
  isPressing = false;
  if (!isBrake()) return;
  if (PlayerCar* car = drivenCar()) car->LightOff();
}

void TouchInputButton::update() {
  const Button* b = button.get();
  if (!b || b->interactable) {
    const float dt = Time::deltaTime();
    // At the default rate of 5 a full press or release takes 0.2 s, whatever the frame rate.
    input += isPressing ? dt * sensitivity : -dt * gravity;
    input = std::clamp(input, 0.0f, 1.0f);
  }
  // Forgetting the press means that a button made interactable again stays at 0 until a new
  // pointer down.
  if (b && !b->interactable) {
    isPressing = false;
    input = 0;
  }
}
