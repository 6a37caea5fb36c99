/*
 * Runs a garage that shows one car at a time with its price, stats and buttons. Starting checks
 * the per-car lists, restores the stored index and shows that car; browsing swaps the car, stores
 * the new index and refreshes the panel. The same index reads all the parallel lists, so browsing
 * and refreshing do nothing until the check has passed. Ad rewards come back through callbacks,
 * and driving hands the index to the game manager before asking for the mode selection scene.
 */
#include "frontend/car_selection.h"

#include <cstdio>
#include <functional>
#include <string>

#include "frontend/menu_calls.h"
#include "platform/app.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/run_state.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "shell/ad_requests.h"
#include "shell/game_manager.h"
#include "shell/game_play_sound_manager.h"
#include "shell/world.h"

using namespace platform;

namespace Zorvat::RudezaGame {

namespace {

constexpr float kBarTween = 0.5f;
constexpr size_t kLightMaterial = 3;

// A stat times ten in single precision, as the float's text: at most seven
// significant digits and no trailing zeros (7.5, 5, 3.3).
std::string statText(float product) {
  // The longest finite result, such as -1.234567e+38, takes 13 characters, so the buffer has room
  // to spare.
  char text[32];
  std::snprintf(text, sizeof text, "%.7g", static_cast<double>(product));
  return text;
}

void setText(const Ref<Text>& text, const std::string& value) {
  if (Text* t = text.get()) t->setText(value);
}

void fillTo(const Ref<Image>& bar, float value) {
  if (Image* image = bar.get()) tweens::fill(*image, value, kBarTween);
}

}  // namespace

CarSelection::CarSelection() : Showroom("CarSelection") {}

std::string CarSelection::ownedKey(int index) const {
  return world::carOwnedKey(index);
}

void CarSelection::awake() {
  // The first garage to wake keeps the slot; another one waking while it is set does not replace
  // it.
  if (!Instance) Instance = this;
}

void CarSelection::start() {
  if (!GameManager::Instance)
    Log::warning("CarSelection: no game manager; scene changes, events and ads are skipped");
  ready_ = CheckSetUp();
  if (!ready_) return;
  currentActive = Prefs::getInt("CurrentActive");
  // ShowCar and SetupButtons index the lists without checking, so the range is settled here. With
  // 5 cars, 0 to 4 pass, while -1 or 5 falls back to car 0; the stored value stays as it was until
  // the player browses.
  if (currentActive < 0 || currentActive >= static_cast<int>(Cars.size())) {
    Log::warning("CarSelection: stored CurrentActive " + std::to_string(currentActive) +
                 " is no car of the garage; car 0 shows");
    currentActive = 0;
  }
  ShowCar();
  SetupButtons();
  if (RightBtn) RightBtn->addListener(bindRef(this, &CarSelection::NextCar));
  if (LeftBtn) LeftBtn->addListener(bindRef(this, &CarSelection::PreviousCar));
}

// A list may be longer than Cars but not shorter, and the first short one stops the garage. A
// light without enough materials only warns, since SetupButtons skips the tint when lightReady_ is
// false.
bool CarSelection::CheckSetUp() {
  const size_t cars = Cars.size();
  if (cars == 0) {
    Log::error("CarSelection: the garage has no cars");
    return false;
  }
  struct Sized {
    const char* name;
    size_t size;
  };
  for (const Sized& a :
       {Sized{"CarPrice", CarPrice.size()}, Sized{"CarPositions", CarPositions.size()},
        Sized{"CarNames", CarNames.size()}, Sized{"NumberofAds", NumberofAds.size()},
        Sized{"CarSpecs", CarSpecs.size()}, Sized{"CarColors", CarColors.size()}})
    if (a.size < cars) {
      Log::error("CarSelection: " + std::string(a.name) + " has " + std::to_string(a.size) +
                 " entries for " + std::to_string(cars) + " cars; the garage stays empty");
      return false;
    }
  lightReady_ = EnvLight && EnvLight->materials.size() > kLightMaterial;
  if (!lightReady_)
    Log::warning("CarSelection: EnvLight needs four materials; it keeps its colour");
  return true;
}

// Without a spot the car takes the default position and rotation. A car lacking the
// CarSelectionCars component leaves currentActiveCar null, which its readers check for.
void CarSelection::ShowCar() {
  Vec3 position;
  Quat rotation;
  if (Object* spot = CarPositions[currentActive].get()) {
    position = spot->transform().position();
    rotation = spot->transform().rotation();
  }
  Object& car = instantiate(Cars[currentActive], position, rotation);
  shownCar_ = car;
  currentActiveCar = car.getComponent<CarSelectionCars>();
}

void CarSelection::SetupButtons() {
  if (!ready_) return;
  const int i = currentActive;
  const CarSelectionCars* car = currentActiveCar.get();
  const bool purchasable = car && car->purchasable;
  // Car 0 counts as owned whatever the store holds.
  const bool owned = i == 0 || Prefs::getInt(ownedKey(i)) != 0;
  if (owned) {
    setActive(buyWithCoinBtn, false);
    setActive(testDriveBtn, false);
    setActive(driveBtn, true);
  } else {
    setActive(buyWithCoinBtn, !purchasable);
    // The count is stored under the car's InappId, not its index, so cars with the same id share
    // it.
    setText(RewardSeenText,
            std::to_string(Prefs::getInt(world::carAdsWatchedKey(car ? car->InappId : 0))));
    setActive(testDriveBtn, true);
    setText(priceText, priceLabel(CarPrice[i]));
    setActive(driveBtn, false);
  }

  const Color color = CarColors[i];
  if (lightReady_ && EnvLight)
    EnvLight->materials[kLightMaterial].setColor("_EmissionColor", color);
  for (const auto& light : DiscoLights)
    if (light) light->material().setColor("_TintColor", color);
  setText(carNameText, CarNames[i]);

  const CarProperties& props = CarSpecs[i];
  fillTo(CarSpeed, props.CarSpeed);
  fillTo(CarPower, props.CarHandling);
  fillTo(CarAcceleration, props.CarAcceleration);
  fillTo(CarBrake, props.CarBrake);
  const float speed = props.CarSpeed * 10.0f;
  const float power = props.CarHandling * 10.0f;
  const float acceleration = props.CarAcceleration * 10.0f;
  const float brake = props.CarBrake * 10.0f;
  setText(SpeedText, statText(speed));
  setText(PowerText, statText(power));
  setText(AccelerationText, statText(acceleration));
  setText(BrakeText, statText(brake));
  // Each stat is truncated before adding, so the total can fall below the sum of the figures
  // shown: 7.5, 5, 3.3 and 9 give 7 + 5 + 3 + 9 = 24, not 24.8.
  const int total = static_cast<int>(speed) + static_cast<int>(power) +
                    static_cast<int>(acceleration) + static_cast<int>(brake);
  setText(TotalProperties, std::to_string(total));

  showArrows(static_cast<int>(Cars.size()));
}

void CarSelection::Browse(int step) {
  const int next = currentActive + step;
  // Browsing stops at both ends instead of wrapping: with 5 cars, a step of 1 from car 4 changes
  // nothing, though the click still sounds.
  if (ready_ && next >= 0 && next < static_cast<int>(Cars.size())) {
    // Must come before ShowCar, which overwrites shownCar_ and would leave the old car in the
    // scene. SetupButtons comes last because it reads the new car's component.
    destroy(shownCar_.get());
    currentActive = next;
    ShowCar();
    Prefs::setInt("CurrentActive", currentActive);
    SetupButtons();
  }
  GamePlaySoundManager::PlayClick();
}

// The press counts before the ad pays, and on whichever car is shown.
void CarSelection::buyWithAds() {
  AdRequests* ads = GameManager::AdsOrNull();
  if (!ads || !ready_) return;
  ++RewardCounter;
  const int car = currentActive;
  const int inappId = currentActiveCar ? currentActiveCar->InappId : 0;
  Ref<CarSelection> self(this);
  std::function<void()> reward;
  // With 3 ads for the car, presses 1 and 2 prepare a reward that raises the stored count, and
  // press 3 prepares the one that unlocks the car. The counter returns to 0 only when that
  // unlocking reward runs.
  if (RewardCounter < NumberofAds[car]) {
    reward = [self, inappId] {
      if (!self) return;
      const int watched = Prefs::getInt(world::carAdsWatchedKey(inappId)) + 1;
      Prefs::setInt(world::carAdsWatchedKey(inappId), watched);
      setText(self->RewardSeenText, std::to_string(watched));
    };
  } else {
    // The index is captured by value, so browsing before the reward arrives does not change which
    // car is unlocked. The Ref covers a garage destroyed in the meantime.
    reward = [self, car] {
      if (!self) return;
      Prefs::setInt(self->ownedKey(car), 1);
      self->SetupButtons();
      self->RewardCounter = 0;
    };
  }
  ads->ShowRewardedWithMediation(this, std::move(reward));
}

void CarSelection::TestDrive() {
  AdRequests* ads = GameManager::AdsOrNull();
  if (ads && !onetimeRewardAd) {
    // Set before the request, so a reward delivered during the call still ends with the flag
    // cleared.
    onetimeRewardAd = true;
    // A late reward must not pull the player out of whatever came after.
    ads->ShowRewardedWithMediation(this, bindRef(this, &CarSelection::TestDriveReward));
  }
  GamePlaySoundManager::PlayClick();
}

void CarSelection::GoDriving(const std::string& event, bool testDrive) {
  menu::markPreviousScene();
  if (GameManager* gm = GameManager::Instance.get()) {
    // A test drive keeps the car to return to in chosenCar. With carToSpawn 2, testing car 5 saves
    // 2; testing car 6 while testDrive is still set leaves 2 there, because carToSpawn is then the
    // trial car 5. Both fields must therefore be read before they are overwritten below.
    if (!testDrive)
      gm->chosenCar = currentActive;
    else if (!gm->testDrive)
      gm->chosenCar = gm->carToSpawn;
    gm->testDrive = testDrive;
    gm->carToSpawn = currentActive;
  }
  SceneManager::loadScene(menu::sceneNames().ModeSelection);
  GamePlaySoundManager::PlayClick();
  GameManager::LogWhenRunning(event + std::to_string(currentActive));
}

void CarSelection::TestDriveReward() {
  // The car is read when the reward arrives, not when the ad was requested, so the event name and
  // the logged index describe the same car.
  const bool purchasable = currentActiveCar && currentActiveCar->purchasable;
  GoDriving(purchasable ? "Kelvor_TestDriveInappCar_" : "Kelvor_TestDriveNoInappCar_", true);
  onetimeRewardAd = false;
}

void CarSelection::Drive() {
  GoDriving("Kelvor_eSelectedCar_", false);
}

}  // namespace Zorvat::RudezaGame
