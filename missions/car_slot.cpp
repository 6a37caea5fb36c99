/*
 * Completes a car delivery when the player's car enters the slot. The slot and its car are saved
 * first, then the running mission's shared state in MissionSystem is wound up: slot, mission
 * entry, path and pick-up flags.
 */
#include "missions/car_slot.h"

#include <algorithm>
#include <string>

#include "gameplay/dummy_car.h"
#include "gameplay/level_manager.h"
#include "missions/mission_system.h"
#include "missions/path_drawer.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "shell/world.h"

using namespace platform;
using Zorvat::RudezaGame::DummyCar;
using Zorvat::RudezaGame::LevelManager;

void CarSlot::onTriggerEnter(Collider& other) {
  // The first layer alone: a car on its second layer is not delivered.
  if (!other.object().compareTag(world::kPlayerTag) ||
      other.object().layer() != world::kPlayerCarLayer)
    return;
  LevelManager* level = LevelManager::instance.get();
  // The delivered car replaces the preset CarID, and must do so before the id is saved below.
  if (level && level->drivenDummyCar) CarID = level->drivenDummyCar->id;
  {
    Prefs::Batch together;
    Prefs::setInt(world::homeSlotKey(id), 1);
    Prefs::setInt(world::homeSlotCarKey(id), CarID);
  }

  MissionSystem* missions = MissionSystem::Instance.get();
  // The save above has already happened, so the slot is kept even without a mission system.
  if (!missions) return;
  missions->CarCollected = true;
  // Hidden before the reset, which drops the reference needed to reach it.
  setActive(missions->CurrentSlot, false);
  missions->CurrentSlot.reset();
  auto& slots = missions->AvailableSlot;
  // A filled slot leaves the list, so it is no longer among those available.
  slots.erase(std::remove_if(slots.begin(), slots.end(),
                             [this](const Ref<CarSlot>& s) { return s.get() == this; }),
              slots.end());
  auto& list = missions->availableMissions;
  list.erase(std::remove(list.begin(), list.end(), missions->currentMission), list.end());
  setActive(missions->path, false);
  missions->PlayerPickedCar = false;
  if (missions->SpawnedDummy)
    if (auto* dummy = missions->SpawnedDummy->getComponent<DummyCar>())
      dummy->collectionCar = false;
}
