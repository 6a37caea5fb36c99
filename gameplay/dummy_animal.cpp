/*
 * Shows the swap button while a collider whose object has PlayerTriggers stands in the trigger,
 * and hands this animal's id to the mode handler on entry.
 */
#include "gameplay/dummy_animal.h"

#include "gameplay/mode_handler.h"
#include "gameplay/player_triggers.h"
#include "platform/physics.h"

using namespace platform;
using Zorvat::RudezaGame::ModeHandler;

namespace {

bool isWalker(const Collider& c) {
  return c.object().getComponent<PlayerTriggers>() != nullptr;
}

}  // namespace

void DummyAnimal::onTriggerEnter(Collider& other) {
  ModeHandler* mode = ModeHandler::Instance.get();
  if (!mode || !isWalker(other)) return;
  mode->AnimalID = AnimalId;
  setActive(mode->AnimalShiftBtn, true);
}

void DummyAnimal::onTriggerExit(Collider& other) {
  ModeHandler* mode = ModeHandler::Instance.get();
  // AnimalID keeps its last value; leaving just hides the button.
  if (mode && isWalker(other)) setActive(mode->AnimalShiftBtn, false);
}
