/*
 * Handles the player passing a checkpoint: it flags the pass for MissionSystem, shows the next
 * checkpoint and retires this one. The front-to-back order of CurrentCheckpoints is the order of
 * the route, and each pass removes its own entry.
 */
#include "missions/checkpoint.h"

#include <algorithm>

#include "missions/mission_system.h"
#include "platform/audio.h"
#include "platform/physics.h"
#include "shell/game_play_sound_manager.h"
#include "shell/world.h"

using namespace platform;
using Zorvat::RudezaGame::GamePlaySoundManager;

void Checkpoint::Arm(Object& checkpoint) {
  checkpoint.setActive(true);
  // Only direct children that carry a Checkpoint are switched on; other children keep their state.
  for (Object* child : checkpoint.children())
    if (child->getComponent<Checkpoint>()) child->setActive(true);
}

void Checkpoint::onTriggerEnter(Collider& other) {
  if (!world::isPlayerCarLayer(other.object().layer())) return;
  MissionSystem* missions = MissionSystem::Instance.get();
  if (!missions) return;
  missions->CheckpointPassed = true;

  Object* checkpoint = object().parent();
  auto& list = missions->CurrentCheckpoints;
  auto it = std::find_if(list.begin(), list.end(),
                         [&](const Ref<Object>& c) { return c.get() == checkpoint; });
  // A checkpoint not on the list (a second contact in the same step) lights nothing.
  if (it != list.end() && it + 1 != list.end())
    if (Object* next = (it + 1)->get()) Arm(*next);
  // Erased only after the next one is armed, because erasing invalidates the iterator used to
  // reach it. After the last checkpoint the list is empty.
  if (it != list.end()) list.erase(it);
  setActive(checkpoint, false);
  object().setActive(false);

  if (GamePlaySoundManager* sound = GamePlaySoundManager::instance.get();
      sound && sound->CheckpointPass)
    sound->CheckpointPass->play();
}
