/*
 * Sets up the gameplay scene, then runs the driving state frame by frame. Waking publishes the
 * instance and installs the hooks through which the vehicle package reports its engine and NOS
 * amount; start applies the memory tier and parks the chosen car. Each update drains fuel, watches
 * for the end of a NOS burn and moves the speed gauge, all for activeCar. The NOS button arms that
 * watch through onetimeNosReset.
 */
#include "gameplay/level_manager.h"

#include <cmath>
#include <string>

#include "gameplay/dummy_car.h"
#include "gameplay/mode_handler.h"
#include "gameplay/touch_input_button.h"
#include "missions/mission_system.h"
#include "platform/device.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/traffic.h"
#include "platform/ui.h"
#include "platform/vehicle.h"
#include "shell/ad_requests.h"
#include "shell/economy.h"
#include "shell/game_manager.h"
#include "shell/world.h"

using namespace platform;

namespace Zorvat::RudezaGame {

namespace {

struct Tier {
  int maxMemoryMb;  // inclusive
  int vehicles;
  float radius;
  float farClip;
};
constexpr Tier kTiers[] = {
    {2200, 3, 250, 130},
    {3800, 6, 250, 150},
    {4200, 9, 250, 250},
};
constexpr Tier kTopTier{0, 15, 300, 350};

// The first row that fits wins, so kTiers must stay sorted by memory. 3000 MB fails 2200 and fits
// 3800, giving 6 vehicles and a far clip of 150; 4201 MB passes every row and gets kTopTier, whose
// own limit is not compared.
const Tier& tierFor(int memoryMb) {
  for (const Tier& t : kTiers)
    if (memoryMb <= t.maxMemoryMb) return t;
  return kTopTier;
}

// Taken off once per update, not scaled by elapsed time: a full gauge of 1 lasts about 5000
// burning frames, roughly 83 seconds at 60 frames per second.
constexpr float kFuelPerFrame = 0.0002f;
constexpr float kBurnSpeed = 5;  // m/s; slower driving burns nothing
constexpr float kNosEnded = 0.08f;
constexpr float kNosFov = 80;
constexpr float kDriveFov = 55;
constexpr int kNosCharges = 2;
constexpr int kMoneyAnimCoins = 50;

int carToSpawn() {
  const GameManager* gm = GameManager::Instance.get();
  return gm ? gm->carToSpawn : 0;
}

VehicleCamera* carCameraRig() {
  ModeHandler* mode = ModeHandler::Instance.get();
  return mode ? mode->vehicleCam.get() : nullptr;
}

// The two game hooks inside the vehicle package.
void registerEngine(VehicleEngine& engine) {
  // Engines that start in other scenes are ignored; in the gameplay scene the latest one to start
  // replaces the one before.
  if (!world::isGameplayScene(SceneManager::activeSceneName())) return;
  if (LevelManager* lm = LevelManager::instance.get()) lm->CarEngine = &engine;
}

void feedNosGauge(VehicleNos& nos) {
  LevelManager* lm = LevelManager::instance.get();
  if (lm && lm->NosFill) lm->NosFill->setFillAmount(nos.amount);
}

// What the game manager's timed interstitial reads of the open world.
OpenWorldScreen openWorldScreen() {
  const LevelManager* level = LevelManager::instance.get();
  if (!level) return {};
  return {level->PopupOn || MissionSystem::MissionUnderway(), shown(level->Cutscene),
          shown(level->GameObjectivePanel)};
}

}  // namespace

void LevelManager::awake() {
  if (!instance) instance = this;
  GameManager::openWorldScreen = openWorldScreen;
  setActive(Env, true);
  // Installed here rather than at load time so that a test that swaps a hook
  // for its own cannot leave the gameplay scene without ours.
  VehicleEngine::onEngineStart = registerEngine;
  VehicleNos::onNosUpdated = feedNosGauge;
}

void LevelManager::start() {
  const Tier& tier = tierFor(Device::systemMemorySize());
  if (Spawner) {
    Spawner->maximumActiveVehicles = tier.vehicles;
    Spawner->radius = tier.radius;
  }
  const bool career = world::inCareer();
  if (DriveCamera) DriveCamera->farClipPlane = tier.farClip;
  // In career mode the walking camera keeps its own far clip, and no chosen car is parked below.
  if (WalkCamera && !career) WalkCamera->farClipPlane = tier.farClip;

  if (career) return;
  const int id = carToSpawn();
  // The range is tested before the index is used, so a bad id ends in a log entry and an empty
  // parking spot.
  if (id < 0 || id >= static_cast<int>(dummyCars.size()) || !dummyCars[id]) {
    Log::error("LevelManager: no parked car template for the chosen car " + std::to_string(id));
    return;
  }
  if (dummyCarMarker.empty() || !dummyCarMarker[0]) {
    Log::error("LevelManager: no parking marker for the chosen car");
    return;
  }
  const Transform& marker = dummyCarMarker[0]->transform();
  Object& chosen = instantiate(dummyCars[id], marker.position(), marker.rotation());
  const GameManager* gm = GameManager::Instance.get();
  if (DummyCar* car = chosen.getComponent<DummyCar>(); car && gm && gm->testDrive)
    car->Watched = car->testDrive = true;
}

// The visit a test drive was for is over.
void LevelManager::onDestroy() {
  // A normal visit changes nothing; after a test drive carToSpawn goes back to the chosenCar it
  // stood in for.
  GameManager* gm = GameManager::Instance.get();
  if (!gm || !gm->testDrive) return;
  gm->testDrive = false;
  gm->carToSpawn = gm->chosenCar;
}

void LevelManager::update() {
  DrainFuel();
  WatchNos();
  ShowSpeed();
}

void LevelManager::DrainFuel() {
  VehicleController* car = activeCar.get();
  Image* fuel = FuelBar.get();
  if (PopupOn || !car || MissionSystem::MissionRunning() || !fuel || fuel->fillAmount() <= 0)
    return;
  const Rigidbody* body = car->rigidbody();
  if (!body || body->velocity.magnitude() <= kBurnSpeed) return;

  // Updates go on while the time scale is 0, so without this test a stopped game would still burn
  // fuel.
  if (Time::timeScale() > 0) {
    fuel->setFillAmount(fuel->fillAmount() - kFuelPerFrame);
    if (fuel->fillAmount() < kLowFuel && !onetimeFuelAnimPlay) {
      onetimeFuelAnimPlay = true;
      if (lowFuelAnim) lowFuelAnim->setEnabled(true);
    }
  }
  // Copied on every burning frame, so the parked record is already current when the player leaves
  // the car.
  if (drivenDummyCar) drivenDummyCar->FeulAmount = fuel->fillAmount();
  // The flag allows one popup per tank and is cleared by fillUp. Time stops here and runs again
  // once Success or continueDriving closes the panel.
  if (fuel->fillAmount() <= 0 && !onetimefuelwarning) {
    onetimefuelwarning = true;
    StopEngine();
    PopupOn = true;
    rewardBool = true;  // a rewarded refill from this panel fills the tank
    setActive(AdPannel, true);
    setActive(AdPopupFuel, true);
    Time::setTimeScale(0);
    if (FuelFillPng) FuelFillPng->setFillAmount(0);
  }
}

void LevelManager::WatchNos() {
  if (!activeCar || !onetimeNosReset) return;
  VehicleController* player = VehicleRegistry::activePlayerVehicle.get();
  const VehicleNos* nos = player ? player->nos() : nullptr;
  // A burn counts as over below 0.08, not at 0. The flag drops first, so NosOff runs once per
  // burn.
  if (nos && nos->amount < kNosEnded) {
    onetimeNosReset = false;
    NosOff();
  }
}

void LevelManager::ShowSpeed() {
  const VehicleController* car = activeCar.get();
  // A maximum speed of 0 would divide by zero below.
  if (!car || !SpeedFill || car->maximumSpeed == 0) return;
  // Reversing has a negative speed: -20 with a maximum of 100 shows as 0.2.
  SpeedFill->setFillAmount(std::fabs(car->speed) / car->maximumSpeed);
}

void LevelManager::DisableInputs() {
  for (const auto& b : DriveBtns)
    if (b) b->isPressing = false;
}

// Undoes what NosInput switched on. The ramp button comes back only if NosInput hid it; during a
// mission it stays hidden and AllowRampButton stays set for a later call.
void LevelManager::NosOff() {
  TouchControls::nosInput = 0;
  if (AllowRampButton && !MissionSystem::MissionRunning()) {
    AllowRampButton = false;
    setActive(RampButton, true);
  }
  if (VehicleCamera* rig = carCameraRig()) rig->TPSMaximumFOV = kDriveFov;
  setActive(nosParticles, false);
}

void LevelManager::NosInput() {
  // Only a completely full gauge accepts a press, so a partly burnt or refilling one ignores it,
  // ad offer included.
  if (!NosFill || NosFill->fillAmount() != 1) return;
  // With 2 charges, the first press leaves 1; the second leaves 0 and swaps the counter for the ad
  // text, yet still burns. The third goes on to the ad request below.
  if (NosCounter >= 1) {
    --NosCounter;
    if (CarNosCounterText) CarNosCounterText->setText(std::to_string(NosCounter));
    onetimeNosReset = true;
    setActive(nosParticles, true);
    setActive(RampButton, false);
    AllowRampButton = true;
    if (VehicleCamera* rig = carCameraRig()) rig->TPSMaximumFOV = kNosFov;
    TouchControls::nosInput = 1;
    if (NosCounter == 0) {
      setActive(CarNosAdText, true);
      setActive(CarNosCounterText, false);
    }
    return;
  }
  // The reward only restores the charges; burning takes another press. With no ad service the
  // charges are granted at once.
  if (AdRequests* ads = GameManager::AdsOrNull()) {
    ads->ShowRewardedWithMediation(this, bindRef(this, &LevelManager::NosFromAD));
  } else {
    NosFromAD();
  }
}

void LevelManager::NosFromAD() {
  GameManager* gm = GameManager::Instance.get();
  if (!gm) return;
  gm->ShowInterstetial();
  setActive(CarNosAdText, false);
  NosCounter = kNosCharges;
  // The counter's object has to be switched on again, because spending the last charge hid it.
  if (CarNosCounterText) {
    CarNosCounterText->setText(std::to_string(NosCounter));
    CarNosCounterText->object().setActive(true);
  }
}

void LevelManager::AddCoins() {
  if (Economy* wallet = Economy::instance.get()) wallet->AddCoins(kMoneyAnimCoins);
}

void LevelManager::SpawnDummyVehicles() {
  // Both draws index dummyCars directly, so it must hold at least as many entries as the draw can
  // return.
  if (dummyCars.size() < static_cast<size_t>(world::kParkedCarDraw)) {
    Log::error("LevelManager: SpawnDummyVehicles needs " + std::to_string(world::kParkedCarDraw) +
               " parked car templates, the scene has " + std::to_string(dummyCars.size()));
    return;
  }
  if (dummyCarMarker.size() < 3 || !dummyCarMarker[1] || !dummyCarMarker[2]) {
    Log::error("LevelManager: SpawnDummyVehicles needs parking markers 1 and 2");
    return;
  }
  const int chosen = carToSpawn();
  // Draws repeat until the id is new, so the three markers get different cars: with 4 chosen and 1
  // drawn first, the second draw rejects 4 and 1. This needs kParkedCarDraw to be at least 3, or
  // the second loop could run out of ids.
  int first = Random::range(0, world::kParkedCarDraw);
  while (first == chosen) first = Random::range(0, world::kParkedCarDraw);
  // Stored even if that template is empty and the spot stays bare.
  CarNumber1 = first;
  const Transform& m1 = dummyCarMarker[1]->transform();
  if (dummyCars[first]) instantiate(dummyCars[first], m1.position(), m1.rotation());

  int second = Random::range(0, world::kParkedCarDraw);
  while (second == chosen || second == first) second = Random::range(0, world::kParkedCarDraw);
  const Transform& m2 = dummyCarMarker[2]->transform();
  if (dummyCars[second]) instantiate(dummyCars[second], m2.position(), m2.rotation());
}

}  // namespace Zorvat::RudezaGame
