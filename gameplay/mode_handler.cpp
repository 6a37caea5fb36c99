/*
 * Swaps the player between walking and driving by trading a parked car for a drivable one at the
 * same pose, and back again. SwitchControll is the entry point: it leads to EnterCar, to a
 * purchase offer, or to ExitCar, which ends in setup. LevelManager holds the shared state:
 * dummyCar is the parked car in reach, drivenDummyCar the hidden parked twin of the car being
 * driven, and activeCar the drivable car itself. Entry hands dummyCar over to drivenDummyCar, so
 * steps that need the old value of either must run before that point. Ads accompany entry and exit
 * but do not hold them up.
 */
#include "gameplay/mode_handler.h"

#include <string>

#include "gameplay/dog_controller.h"
#include "gameplay/dummy_car.h"
#include "gameplay/level_manager.h"
#include "gameplay/player_car.h"
#include "missions/jump_missions.h"
#include "missions/mission_system.h"
#include "missions/path_drawer.h"
#include "platform/audio.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/render.h"
#include "platform/run_state.h"
#include "platform/traffic.h"
#include "platform/ui.h"
#include "platform/vehicle.h"
#include "services/ingame_inapps.h"
#include "services/my_remote_config.h"
#include "shell/ad_requests.h"
#include "shell/game_manager.h"
#include "shell/game_play_sound_manager.h"
#include "shell/settings_choice.h"
#include "shell/world.h"

using namespace platform;

namespace Zorvat::RudezaGame {

bool ModeHandler::OnetimePlayerAmbience = false;
std::set<std::string> ModeHandler::unlockedCarIds;

namespace {

// Both values are static and outlive the scene, so a scene load alone would not clear them.
const OnNewRun kRun{[] {
  ModeHandler::OnetimePlayerAmbience = false;
  ModeHandler::unlockedCarIds.clear();
}};

constexpr double kEngineOffDelay = 0.5;
constexpr int kHighlights = settings::kChoices;
constexpr int kDefaultHighlight = settings::kMissingChoice;

// A missing source still overwrites the target's sprite; a missing target, or one without an
// Image, is left alone.
void copySprite(Object* target, const Ref<Image>& from) {
  if (!target) return;
  if (Image* img = target->getComponent<Image>()) img->sprite = from ? from->sprite : std::string();
}

// A stored highlight choice; values the settings never write count as none.
bool storedChoice(const std::string& key, int& value) {
  // The value is read before the key is tested, so a missing key and an out-of-range number both
  // end as 0 with a false result. Callers need the result to tell a stored 0 from no choice.
  value = Prefs::getInt(key);
  if (Prefs::hasKey(key) && value >= 0 && value < kHighlights) return true;
  value = 0;
  return false;
}

// Destroys the driven car and says where it stood; false on foot.
bool takeOutDrivenCar(LevelManager& lm, Vec3& position, Quat& rotation) {
  VehicleController* car = lm.activeCar.get();
  if (!car) return false;
  // The pose is copied out first because the car is destroyed below; setupSwitchCar and setup use
  // it to put the parked twin where the drive ended.
  position = car->transform().position();
  rotation = car->transform().rotation();
  if (auto* body = car->getComponent<PlayerCar>()) {
    body->leftRaycastchecker = false;
    body->rightRaycastchecker = false;
    body->corvinPos.reset();
  }
  destroy(car->object());
  lm.activeCar.reset();
  return true;
}

// Undoes what EnterCar did to the parked car: object, arrow and light come back together. A null
// car is accepted, since there may be no driven twin.
void showParked(DummyCar* car) {
  if (!car) return;
  car->object().setActive(true);
  car->ArrowOn();
  setActive(car->Light, true);
}

}  // namespace

void ModeHandler::awake() {
  // The listener's pause is global, so one still set from an earlier scene would keep this one
  // silent.
  AudioListener::setPause(false);
  if (!Instance) Instance = this;
}

// Restores the stored settings and lights one button in each group. All highlights are switched
// off first, so a button left active in the scene cannot stay lit beside the chosen one.
void ModeHandler::start() {
  const bool hasGraphic = storedChoice(world::kGraphicSettingKey, GraphicId);
  const bool hasControl = storedChoice(world::kControlSettingKey, ControlId);
  for (int i = 0; i < kHighlights; ++i) {
    if (i < static_cast<int>(GraphicsPressBtns.size())) setActive(GraphicsPressBtns[i], false);
    if (i < static_cast<int>(ControlsPressBtns.size())) setActive(ControlsPressBtns[i], false);
  }
  VehicleSettings& vehicle = CarSettings ? *CarSettings : VehicleSettings::instance();
  const int control = hasControl ? ControlId : kDefaultHighlight;
  if (control < static_cast<int>(ControlsPressBtns.size()))
    setActive(ControlsPressBtns[control], true);
  // A control choice that maps to no scheme falls back to the touch screen, so the vehicle
  // settings are given a scheme on each start.
  vehicle.mobileController = settings::schemeFor(control).value_or(MobileController::TouchScreen);
  const int graphic = hasGraphic ? GraphicId : kDefaultHighlight;
  if (graphic < static_cast<int>(GraphicsPressBtns.size()))
    setActive(GraphicsPressBtns[graphic], true);

  if (!OnetimePlayerAmbience) {
    OnetimePlayerAmbience = true;
    if (GamePlaySoundManager* sounds = GamePlaySoundManager::instance.get()) {
      // The old track is stopped before the slot is pointed at PlayerMusic; after the change it
      // could no longer be reached through backgroundMusic.
      if (sounds->backgroundMusic) sounds->backgroundMusic->stop();
      sounds->backgroundMusic = sounds->PlayerMusic;
      if (sounds->backgroundMusic) sounds->backgroundMusic->play();
      if (sounds->PlayerAmbience) sounds->PlayerAmbience->play();
    }
  }

  if (GameManager* gm = GameManager::Instance.get()) gm->ShowMediumBanner();
  GameManager::LogWhenRunning("Kelvor_GameplayOpen");
}

// Ends the medium banner that start put up and puts the top banners in its place.
void ModeHandler::onGameObjectiveClose() {
  if (GameManager* gm = GameManager::Instance.get()) {
    gm->HideMediumBanner();
    gm->ShowTopBanners();
  }
}

void ModeHandler::SwitchControll(bool type) {
  if (!type) {
    ExitCar();
    return;
  }
  LevelManager* lm = LevelManager::instance.get();
  DummyCar* car = lm ? lm->dummyCar.get() : nullptr;
  if (!car) return;
  const IngameInapps* offers = IngameInapps::Instance.get();
  // A car opens if it is not for sale, is already bought, has its Watched flag set, or an entry
  // offer is pending. For example, a purchasable car with neither flag set and no offer goes to
  // ShowInapp, and the player stays where they are.
  if (!car->IsPurchasable || car->Purchased || car->Watched || (offers && offers->OfferCarEnter))
    EnterCar();
  else
    ShowInapp();
}

void ModeHandler::ShowInapp() {
  LevelManager* lm = LevelManager::instance.get();
  DummyCar* car = lm ? lm->dummyCar.get() : nullptr;
  if (!car || car->Purchased || car->Watched) return;
  if (IngameInapps* offers = IngameInapps::Instance.get()) offers->showInapps(car->InappId);
}

// One id indexes three lists, so id 4 needs at least five entries in each. EnterCar asks before it
// changes anything, because a failed lookup halfway would leave the walking controls hidden with
// no car to drive. The range tests come before cars[id] so that the index is valid when it is
// read.
bool ModeHandler::HasTableEntries(int id) const {
  const LevelManager* lm = LevelManager::instance.get();
  const bool ok = lm && id >= 0 && id < static_cast<int>(lm->cars.size()) && lm->cars[id] &&
                  id < static_cast<int>(lm->dummyCars.size()) &&
                  id < static_cast<int>(CarCams.size());
  if (!ok)
    Log::error("ModeHandler: car " + std::to_string(id) +
               " is missing from the car, parked-car or camera tables");
  return ok;
}

void ModeHandler::EnterCar() {
  LevelManager* lm = LevelManager::instance.get();
  if (!lm || !lm->dummyCar) return;
  if (!HasTableEntries(lm->dummyCar->id)) return;
  // Keeps its own reference, because lm->dummyCar is cleared below while the parked car is still
  // needed to the end of the method.
  const Ref<DummyCar> target = lm->dummyCar;
  const bool career = world::inCareer();

  if (!career) setActive(lm->GetinBtn, false);
  setActive(lm->SwitchCarBtn, false);
  // The walker is switched off without a trigger exit from the animal in reach.
  setActive(AnimalShiftBtn, false);
  UserInCar = true;
  // The offer is good for one entry. SwitchControll has already read it by now.
  if (IngameInapps* offers = IngameInapps::Instance.get()) offers->OfferCarEnter = false;
  // Must run while drivenDummyCar still names the previous car, so that the previous car is the
  // one parked again.
  if (carEnter) setupSwitchCar();
  // Must come before dummyCar is cleared, since CarEnterAd looks the car up there, and before
  // Watched is rewritten at the end, since EntryAd decides by its old value.
  EntryAd(*target);
  lm->WastedPanel = lm->WastedPanelCar;

  lm->drivenDummyCar = target;
  lm->dummyCar.reset();
  DummyCar& parked = *target;
  CarID = parked.id;
  parked.ArrowOff();
  setActive(parked.Light, false);

  Image* fuel = lm->FuelBar.get();
  Image* damage = lm->DamageBar.get();
  if (fuel) fuel->setFillAmount(parked.FeulAmount);
  if (damage) damage->setFillAmount(parked.DamageAmount);
  // The levels are read back from the bars, so the checks below agree with what is displayed;
  // without a bar the parked car's stored amount is used.
  const float fuelFill = fuel ? fuel->fillAmount() : parked.FeulAmount;
  const float damageFill = damage ? damage->fillAmount() : parked.DamageAmount;

  if (lm->lowFuelAnim) lm->lowFuelAnim->setEnabled(fuelFill <= LevelManager::kLowFuel);
  // The one-time flag is cleared only above the threshold. Entering a car that is already low
  // leaves the flag as it was.
  if (fuelFill > LevelManager::kLowFuel) lm->onetimeFuelAnimPlay = false;
  if (lm->lowDamageAnim) lm->lowDamageAnim->setEnabled(damageFill <= LevelManager::kLowDamage);
  if (damageFill > LevelManager::kLowDamage) lm->onetimeDamageAnimPlay = false;

  if (fuelFill > 0) {
    lm->onetimefuelwarning = false;
    setActive(lm->FuelWarning, false);
  } else {
    // The drivable car does not exist yet. The routine waits, and the car is spawned later in this
    // same call, so the stop comes after the spawn.
    startRoutine(_Engineoff());
  }
  if (damageFill > 0) {
    lm->onetimeDamagewarning = false;
    setActive(lm->DamageWarning, false);
  } else {
    setActive(lm->DamageWarning, true);
    startRoutine(_Engineoff());
  }

  // In career the walker, its camera and its canvas are left as they are; ExitCar, which brings
  // them back, acts in free roam only.
  if (!career) {
    if (lm->corvinUi)
      if (auto* canvas = lm->corvinUi->getComponent<Canvas>()) canvas->setEnabled(false);
    setActive(lm->Corvin, false);
    setActive(lm->corvinCamera, false);
  }
  setActive(lm->VehicleUIComponents, true);
  if (lm->lowDamageAnim) copySprite(&lm->lowDamageAnim->object(), lm->LowDamagePngCar);
  if (!career) {
    copySprite(lm->GetOutBtn.get(), lm->GetOutCarPng);
    if (!MissionSystem::MissionRunning()) setActive(lm->GetOutBtn, true);
  }
  setActive(lm->CarRampPng, true);
  lm->MoneyParticle = lm->MoneyParticleCar;
  lm->nosParticles = lm->nosParticlesCar;
  lm->WastedCamera = lm->WastedCameraCar;
  if (Spawner) Spawner->mainCamera = lm->DriveCamera;
  setActive(lm->carController, true);
  setActive(lm->car_camera, true);

  // The index is in range because HasTableEntries checked this id at the top.
  const CamData& cam = CarCams[CarID];
  if (VehicleCamera* rig = vehicleCam.get()) {
    rig->TPSDistance = cam.DefaultCamDistance;
    rig->TPSHeight = cam.DefaultCamHeight;
    rig->TPSPitch = cam.TpsPitch;
  }

  // The parked car gives up its place before the drivable one is spawned at the same pose, so the
  // two do not overlap. Its transform can still be read while it is inactive.
  parked.object().setActive(false);
  const Transform& pose = parked.transform();
  lm->activeCar =
      SpawnPlayerVehicle(lm->cars[CarID], pose.position(), pose.rotation(), true, true, true);
  if (VehicleController* car = lm->activeCar.get()) {
    if (JumpMissions* jumps = JumpMissions::Instance.get()) jumps->carRigidbody = car->rigidbody();
    if (Path) Path->player = &car->object();
  }
  if (MissionSystem::MissionRunning() && MissionSystem::CollectingCars())
    MissionSystem::Instance->CarCollectionParking();
  if (lm->trafic) lm->trafic->transform().setPosition(Vec3::zero());
  lm->CarEnter = true;
  if (!career && Animal) Animal->object().setActive(false);
  // A Watched flag covers a single entry unless the car is a test drive, which keeps it.
  parked.Watched = parked.testDrive;
  GameManager::LogWhenRunning("Kelvor_GetInCar" + std::to_string(CarID));
  RadioOn();
}

// Picks the ad for an entry. A bought car gets an interstitial, unless it is Watched or cars are
// being collected; a car that is Watched but not bought gets none; a phone delivery is let off
// once by its MobileCar flag. What is left goes to CarEnterAd, unless the remote config is present
// and switches it off.
void ModeHandler::EntryAd(DummyCar& car) {
  if (!GameManager::AdsOrNull()) return;
  GameManager* gm = GameManager::Instance.get();
  if (car.Purchased) {
    if (!car.Watched && !MissionSystem::CollectingCars()) gm->ShowInterstetial();
    return;
  }
  if (car.Watched) return;
  if (car.MobileCar) {
    car.MobileCar = false;
    return;
  }
  const MyRemoteConfig* remote = MyRemoteConfig::Instance.get();
  if (!remote || remote->CarEnterAdSwitch) CarEnterAd();
}

void ModeHandler::CarEnterAd() {
  LevelManager* lm = LevelManager::instance.get();
  DummyCar* car = lm ? lm->dummyCar.get() : nullptr;
  if (!car) return;
  GameManager* gm = GameManager::Instance.get();
  // The reward callback takes a copy of this string, so it does not depend on the car still
  // existing when the ad ends.
  const std::string id = std::to_string(car->id);
  if ((gm && car->id == gm->carToSpawn) || unlockedCarIds.count(id)) {
    if (gm && !MissionSystem::CollectingCars()) gm->ShowInterstetial();
    return;
  }
  // Getting in never waits for this ad: its reward only unlocks the car for
  // the rest of the run, so that later entries show an interstitial; it
  // outlives the scene, so it has no owner.
  if (AdRequests* ads = GameManager::AdsOrNull())
    ads->ShowRewardedWithMediation(nullptr, [id] { unlockedCarIds.insert(id); });
}

// Clears away the car being driven when the player moves straight into another. The pose is
// applied only if a car was really taken out; otherwise the old twin reappears where it was last
// parked.
void ModeHandler::setupSwitchCar() {
  LevelManager* lm = LevelManager::instance.get();
  if (!lm) return;
  Vec3 position;
  Quat rotation;
  const bool taken = takeOutDrivenCar(*lm, position, rotation);
  IngameInapps* offers = IngameInapps::Instance.get();
  if (offers && offers->OfferSwitchCar) {
    offers->OfferSwitchCar = false;
    return;
  }
  DummyCar* old = lm->drivenDummyCar.get();
  if (old && taken) old->transform().setPositionAndRotation(position, rotation);
  showParked(old);
}

Routine ModeHandler::_Engineoff() {
  co_await waitSeconds(kEngineOffDelay);
  // Looked up after the wait, because the scene or the engine may have gone in the meantime;
  // getting out clears CarEngine.
  LevelManager* lm = LevelManager::instance.get();
  if (lm && lm->CarEngine) lm->StopEngine();
}

void ModeHandler::engineOff() {
  startRoutine(_Engineoff());
}

void ModeHandler::engineOn() {
  LevelManager* lm = LevelManager::instance.get();
  if (lm && lm->CarEngine) lm->RestartEngine();
}

void ModeHandler::ExitCar() {
  if (!world::inFreeRoam()) return;
  LevelManager* lm = LevelManager::instance.get();
  if (!lm) return;
  setActive(lm->GetinBtn, false);
  VehicleController* car = lm->activeCar.get();
  PlayerCar* body = car ? car->getComponent<PlayerCar>() : nullptr;
  // The left side is preferred and the right is used when the left checker is set. With both set
  // no side is chosen here, and if corvinPos is empty the player stays in the car.
  if (body) {
    if (!body->leftRaycastchecker)
      body->corvinPos = body->corvinPosLeft;
    else if (!body->rightRaycastchecker)
      body->corvinPos = body->corvinPosRight;
  }
  if (!car || !body || !body->corvinPos) return;

  if (DummyCar* driven = lm->drivenDummyCar.get()) driven->Watched = driven->testDrive;
  if (Path) Path->player = lm->Corvin;
  carEnter = false;
  RadioOff();
  lm->WastedPanel = lm->WastedPanelPlayer;
  lm->WastedCamera = lm->WastedCameraPlayer;
  lm->CarEngine.reset();
  lm->CarEnter = false;
  UserInCar = false;
  setActive(Animal, true);
  body->leftRaycastchecker = false;
  body->rightRaycastchecker = false;
  setActive(lm->car_camera, false);
  setActive(lm->carController, false);
  // The exit point belongs to the driven car, so it must be read before setup destroys that car.
  // The walker is placed before being switched on, so it does not appear at its old position.
  if (lm->Corvin) lm->Corvin->transform().setPosition(body->corvinPos->transform().position());
  setActive(lm->VehicleUIComponents, false);
  setActive(lm->Corvin, true);
  setActive(lm->corvinCamera, true);
  if (lm->corvinUi)
    if (auto* canvas = lm->corvinUi->getComponent<Canvas>()) canvas->setEnabled(true);
  if (lm->trafic) lm->trafic->transform().setPosition(Vec3::zero());
  setActive(lm->GetinBtn, false);
  // The driven car goes without a trigger exit: a switch offered to it would
  // stay up on foot.
  setActive(lm->SwitchCarBtn, false);
  // Comes after the last use of car and body, both of which are gone once it returns.
  setup();
  GameManager::LogWhenRunning("Kelvor_GetOutOfCar");
}

void ModeHandler::setup() {
  LevelManager* lm = LevelManager::instance.get();
  if (!lm) return;
  DummyCar* parked = lm->drivenDummyCar.get();
  Vec3 position;
  Quat rotation;
  // Without a driven car the pose is never filled in, so the parked twin keeps its own.
  if (takeOutDrivenCar(*lm, position, rotation) && parked)
    parked->transform().setPositionAndRotation(position, rotation);
  showParked(parked);
  if (Spawner) Spawner->mainCamera = lm->WalkCamera;
  const MyRemoteConfig* remote = MyRemoteConfig::Instance.get();
  // A missing remote config means no ad here, whereas on entry it counts as switched on.
  if (GameManager* gm = GameManager::Instance.get(); gm && remote && remote->CarExitAdSwitch)
    gm->ShowInterstetial();
}

}  // namespace Zorvat::RudezaGame
