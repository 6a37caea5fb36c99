/*
 * Ties a parked car to the get-in and switch buttons. While the player overlaps it, each stay call
 * registers this car as the level manager's dummyCar and sets the button pictures, and the exit
 * clears them. Ownership comes from the preferences, read at start and then polled until found,
 * and it decides which label goes with the button.
 */
#include "gameplay/dummy_car.h"

#include <algorithm>
#include <string>

#include "gameplay/level_manager.h"
#include "gameplay/mode_handler.h"
#include "missions/mission_system.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "services/ingame_inapps.h"
#include "shell/world.h"

using namespace platform;

namespace Zorvat::RudezaGame {

namespace {

bool owned(int id) {
  return Prefs::getInt(world::carOwnedKey(id)) == 1;
}

// The image on the second child of the switch button carries its picture.
Image* switchButtonImage(Object& button) {
  // With fewer than two children there is no picture, and the callers then leave it alone.
  if (button.children().size() < 2) return nullptr;
  return button.children()[1]->getComponent<Image>();
}

}  // namespace

void DummyCar::start() {
  if (IsPurchasable && owned(id)) {
    Purchased = true;
    if (IngameInapps* offers = IngameInapps::Instance.get()) {
      auto& ids = offers->inAppInts;
      ids.erase(std::remove(ids.begin(), ids.end(), InappId), ids.end());
    }
  }
}

void DummyCar::update() {
  // Once ownership is found, the preference is no longer read every frame.
  if (check) return;
  if (owned(id)) {
    check = true;
    Purchased = true;
  }
}

void DummyCar::onTriggerStay(Collider& other) {
  Object& o = other.object();
  if (!o.compareTag(world::kPlayerTag)) return;
  LevelManager* lm = LevelManager::instance.get();
  if (!lm) return;
  ModeHandler* mode = ModeHandler::Instance.get();
  const MissionSystem* missions = MissionSystem::Instance.get();
  const bool missionActive = MissionSystem::MissionRunning();

  if (world::isPlayerCarLayer(o.layer())) {
    if (mode) mode->carEnter = true;
    if (Object* btn = lm->SwitchCarBtn.get()) {
      if (Image* img = switchButtonImage(*btn))
        img->sprite = lm->carSwitchPng ? lm->carSwitchPng->sprite : std::string();
      // During a mission the switch button is switched on only if cars are being collected, none
      // is picked yet and this one is marked collectionCar.
      const bool collecting =
          MissionSystem::CollectingCars() && !missions->PlayerPickedCar && collectionCar;
      if (!missionActive || collecting) btn->setActive(true);
    }
  }

  lm->dummyCar = this;
  if (Object* btn = lm->GetinBtn.get()) {
    if (Image* img = btn->getComponent<Image>())
      img->sprite = lm->GetinCarPng ? lm->GetinCarPng->sprite : std::string();
    btn->setActive(true);
  }

  if (!mode) return;
  // The two labels exclude each other: a purchasable car shows the VIP text until bought, and any
  // other car shows the ad text if interstitialBool is set.
  if (IsPurchasable) {
    setActive(mode->CarEnterVipText, !Purchased);
    setActive(mode->CarEnterAdText, false);
  } else {
    setActive(mode->CarEnterAdText, mode->interstitialBool);
    setActive(mode->CarEnterVipText, false);
  }
}

void DummyCar::onTriggerExit(Collider& other) {
  Object& o = other.object();
  // Either the tag or the car layer is enough here, while the stay call insists on the tag.
  if (!o.compareTag(world::kPlayerTag) && !world::isPlayerCarLayer(o.layer())) return;
  LevelManager* lm = LevelManager::instance.get();
  if (!lm) return;
  if (Object* btn = lm->GetinBtn.get()) {
    btn->setActive(false);
    if (Image* img = btn->getComponent<Image>()) img->sprite.clear();
  }
  if (Object* btn = lm->SwitchCarBtn.get()) {
    btn->setActive(false);
    if (Image* img = switchButtonImage(*btn)) img->sprite.clear();
  }
  lm->dummyCar.reset();
}

void DummyCar::ArrowOn() {
  setActive(Arrow, true);
}

void DummyCar::ArrowOff() {
  setActive(Arrow, false);
}

}  // namespace Zorvat::RudezaGame
