// The throw and swap buttons: the companion fetches a ball; after a rewarded
// ad an idle animal takes the current companion's place.
#include "gameplay/dog_controller.h"
#include "gameplay/level_manager.h"
#include "gameplay/mode_handler.h"
#include "shell/ad_requests.h"
#include "shell/game_manager.h"

using namespace platform;

namespace Zorvat::RudezaGame {

namespace {

Object* at(const std::vector<Ref<Object>>& list, int index) {
  return index >= 0 && index < static_cast<int>(list.size()) ? list[index].get() : nullptr;
}

}  // namespace

void ModeHandler::Throw() {
  if (dogController* pet = Animal.get()) pet->ballThrowing();
}

void ModeHandler::GetAnimal() {
  AdRequests* ads = GameManager::AdsOrNull();
  if (!ads) return;
  ads->ShowRewardedWithMediation(this, bindRef(this, &ModeHandler::animalSuccess));
}

void ModeHandler::animalSuccess() {
  dogController* current = Animal.get();
  if (oneTimeDog) {
    if (current) setActive(at(DummyAnimals, current->Id), true);
  } else {
    oneTimeDog = true;  // the first dog has no idle animal to go back to
  }
  setActive(AnimalShiftBtn, false);
  setActive(current, false);
  if (LevelManager* lm = LevelManager::instance.get()) setActive(lm->Dog, false);
  setActive(at(DummyAnimals, AnimalID), false);
  Object* chosen = at(Animals, AnimalID);
  if (!chosen) return;
  chosen->setActive(true);
  // Its own registration runs once, at its first start: set it here so a pet
  // swapped back to gets the throws again.
  Animal = chosen->getComponent<dogController>();
}

}  // namespace Zorvat::RudezaGame
