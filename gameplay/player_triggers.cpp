/*
 * Ends the run through the level manager when the walking character first touches water; onetime
 * makes later contacts count for nothing.
 */
#include "gameplay/player_triggers.h"

#include "gameplay/level_manager.h"
#include "platform/physics.h"
#include "shell/world.h"

using Zorvat::RudezaGame::LevelManager;

void PlayerTriggers::onTriggerEnter(platform::Collider& other) {
  if (!other.object().compareTag(world::kWaterTag) || onetime) return;
  onetime = true;
  if (LevelManager* level = LevelManager::instance.get()) level->WastedFunction();
}
