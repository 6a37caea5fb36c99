/*
 * Turns the car's contact with a money pickup into a payment in two stages. The trigger switches
 * on the money animation, its particles and the 2x button, then destroys the pickup. When the
 * animation ends, AnimOff pops the coin image, and the level manager adds the coins as the pop
 * completes.
 */
#include "gameplay/money_collection.h"

#include "gameplay/level_manager.h"
#include "gameplay/mode_handler.h"
#include "platform/physics.h"
#include "platform/tween.h"
#include "shell/world.h"

using namespace platform;

namespace Zorvat::RudezaGame {

namespace {
constexpr float kPop = 1.5f;
constexpr float kPopTime = 0.5f;  // game seconds
}  // namespace

void MoneyCollection::onTriggerEnter(Collider& other) {
  if (taken_ || !world::isPlayerCarLayer(other.object().layer())) return;
  taken_ = true;
  if (LevelManager* lm = LevelManager::instance.get()) {
    setActive(lm->MoneyAnim, true);
    setActive(lm->MoneyParticle, true);
  }
  if (ModeHandler* mode = ModeHandler::Instance.get()) setActive(mode->TwoXbtn, true);
  destroy(object());
}

void MoneyAnimOff::AnimOff() {
  if (LevelManager* lm = LevelManager::instance.get()) setActive(lm->MoneyParticle, false);
  if (Object* png = MoneyPng.get()) {
    png->setActive(true);
    tweens::scale(*png, {kPop, kPop, kPop}, kPopTime)
        .setEase(Ease::OutFlash)
        .onComplete([png = MoneyPng] {
          // Looked up now and not captured: the pop ends half a game second later, and the level
          // may be gone by then.
          if (LevelManager* lm = LevelManager::instance.get()) lm->AddCoins();
          setActive(png, false);
        });
  } else if (LevelManager* lm = LevelManager::instance.get()) {
    lm->AddCoins();  // nothing to pop: paid at once
  }
  object().setActive(false);
}

}  // namespace Zorvat::RudezaGame
