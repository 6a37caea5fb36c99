#include "missions/car_slot.h"

#include <algorithm>
#include <string>

#include "gameplay/dummy_car.h"
#include "gameplay/level_manager.h"
#include "missions/mission_system.h"
#include "missions/path_drawer.h"
#include "platform/physics.h"
#include "platform/prefs.h"

using namespace platform;
using Zorvat::RudezaGame::DummyCar;
using Zorvat::RudezaGame::LevelManager;

void CarSlot::onTriggerEnter(Collider& other) {
  if (!other.object().compareTag("Player") || other.object().layer() != 13) return;
  LevelManager* level = LevelManager::instance.get();
  if (level && level->drivenDummyCar) CarID = level->drivenDummyCar->id;
  {
    Prefs::Batch together;
    Prefs::setInt("Slot" + std::to_string(id), 1);
    Prefs::setInt("CarForSlot" + std::to_string(id), CarID);
  }

  MissionSystem* missions = MissionSystem::Instance.get();
  if (!missions) return;
  missions->CarCollected = true;
  if (missions->CurrentSlot) missions->CurrentSlot->setActive(false);
  missions->CurrentSlot.reset();
  auto& slots = missions->AvailableSlot;
  slots.erase(std::remove_if(slots.begin(), slots.end(),
                             [this](const Ref<CarSlot>& s) { return s.get() == this; }),
              slots.end());
  auto& list = missions->availableMissions;
  list.erase(std::remove(list.begin(), list.end(), missions->currentMission), list.end());
  if (missions->path) missions->path->object().setActive(false);
  missions->PlayerPickedCar = false;
  if (missions->SpawnedDummy)
    if (auto* dummy = missions->SpawnedDummy->getComponent<DummyCar>())
      dummy->collectionCar = false;
}
