/*
 * Builds the list of missions, offers one as a phone call and sets the accepted one going. While
 * no popup is open, update() either counts toward the next call or hands the frame to
 * RunMission(). Ring() pauses the game's sound and shows the offer, and AcceptMission() or
 * RejectMission() brings the sound and the time scale back. After acceptance _StartDelay() holds
 * the car behind a black screen, starts the clock and places the car where the mission needs it.
 * PopupOn, MissionPopup, starting_ and isMissionActive together say which phase runs.
 */
#include "missions/mission_system.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <string>
#include <string_view>

#include "gameplay/dummy_car.h"
#include "gameplay/level_manager.h"
#include "missions/car_slot.h"
#include "missions/checkpoint.h"
#include "missions/mission_detail.h"
#include "missions/path_drawer.h"
#include "platform/app.h"
#include "platform/audio.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "platform/vehicle.h"
#include "services/my_remote_config.h"
#include "services/rate_us_manager.h"
#include "shell/game_manager.h"
#include "shell/game_play_sound_manager.h"
#include "shell/world.h"

using namespace platform;
using Zorvat::RudezaGame::DummyCar;
using Zorvat::RudezaGame::GamePlaySoundManager;
using Zorvat::RudezaGame::LevelManager;
using namespace mission_detail;

namespace {

constexpr float kCallTimeScale = 0.05f;
constexpr float kRingMusicVolume = 0.2f;
constexpr float kCollectedCarYaw = 157;

struct Entry {
  MissionSystem::MissionType type;
  const char* description;
  float duration;
  int objectiveCount;
  float targetSpeed;
};

using Kind = MissionSystem::MissionType;
// Durations are in seconds. The description repeats the target in words, so the two must be
// changed together.
constexpr Entry kSpeedAndStunts[] = {
    {Kind::SpeedCheck, "Reach 200 km/h", 40, 0, 200},
    {Kind::SpeedCheck, "Reach 240 km/h", 60, 0, 240},
    {Kind::SpeedCheck, "Reach 280 km/h", 90, 0, 280},
    {Kind::StuntJump, "Complete 3 stunt jump", 60, 3, 0},
    {Kind::StuntJump, "Complete 4 stunt jumps", 120, 4, 0},
    {Kind::StuntJump, "Complete 5 stunt jumps", 120, 5, 0},
};
// Added once per empty home slot. The count of 1 is not read for the win, which takes the first
// CarCollected.
constexpr Entry kCollection = {Kind::CarsCollection, "Collect car and return to home", 120, 1, 0};
// The three checkpoint entries must stay last and stay three: BuildCatalogue() finds them by
// counting back from the end of the list.
constexpr Entry kBlastAndCheckpoints[] = {
    {Kind::CarsBlast, "Destroy 3 traffic cars", 120, 3, 0},
    {Kind::CarsBlast, "Destroy 4 traffic cars", 120, 4, 0},
    {Kind::CarsBlast, "Destroy 5 traffic cars", 120, 5, 0},
    {Kind::Checkpoints, "Pass through 5 checkpoints", 120, 5, 0},
    {Kind::Checkpoints, "Pass through 6 checkpoints", 120, 6, 0},
    {Kind::Checkpoints, "Pass through 7 checkpoints", 120, 7, 0},
};
constexpr int kCollectionSlots = 5;

// Shared ownership lets the catalogue, a list of candidates and currentMission hold the same
// mission, so the scene objects assigned in BuildCatalogue() are seen through each of them.
std::shared_ptr<MissionSystem::Mission> makeMission(const Entry& e) {
  auto m = std::make_shared<MissionSystem::Mission>();
  m->type = e.type;
  m->description = e.description;
  m->duration = e.duration;
  m->objectiveCount = e.objectiveCount;
  m->targetSpeed = e.targetSpeed;
  return m;
}

// A text and the object that frames it are shown and hidden together.
void setTextShown(const Ref<Text>& t, bool shown) {
  if (!t) return;
  if (Object* parent = t->object().parent()) parent->setActive(shown);
  t->object().setActive(shown);
}

// A float in its shortest general form: 200 prints "200", 2.5 prints "2.5".
std::string general(float v) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

void moveCarTo(const Ref<Object>& place) {
  VehicleController* car = drivenCar();
  if (!car || !place) return;
  car->transform().setPositionAndRotation(place->transform().position(),
                                          place->transform().rotation());
}

// State 0 is an empty slot and 1 is one that holds a collected car; a slot with another value is
// neither offered as a mission nor filled.
int slotState(const CarSlot& slot) {
  return Prefs::getInt(world::homeSlotKey(slot.id));
}

}  // namespace

namespace mission_detail {

void setText(const Ref<Text>& t, std::string_view s) {
  if (t) t->setText(s);
}

LevelManager* level() {
  return LevelManager::instance.get();
}

VehicleController* drivenCar() {
  LevelManager* l = level();
  return l ? l->activeCar.get() : nullptr;
}

// Callers pair a high drag with a stopped engine and 0.01 with a running one; without a driven car
// neither is touched.
void setCarHeld(float drag, bool engineRunning) {
  VehicleController* car = drivenCar();
  if (!car) return;
  if (Rigidbody* body = car->rigidbody()) body->drag = drag;
  if (LevelManager* l = level(); l && l->CarEngine) l->CarEngine->engineRunning = engineRunning;
}

}  // namespace mission_detail

void MissionSystem::awake() {
  if (!Instance) Instance = this;
}

void MissionSystem::start() {
  BuildCatalogue();
  if (acceptButton) acceptButton->addListener(bindRef(this, &MissionSystem::AcceptMission));
  if (rejectButton) rejectButton->addListener(bindRef(this, &MissionSystem::RejectMission));
  WireClose();
  setActive(missionPopupPanel, false);
  setActive(missionActivePanel, false);
  setActive(missionResultPanel, false);
  ShowCollectedCars();
}

void MissionSystem::BuildCatalogue() {
  for (const Entry& e : kSpeedAndStunts) availableMissions.push_back(makeMission(e));
  for (int i = 0; i < kCollectionSlots; ++i) {
    const size_t n = static_cast<size_t>(i);
    if (n >= CarSlots.size() || !CarSlots[n]) {
      Log::warning("MissionSystem: home slot " + std::to_string(i) + " is missing");
      continue;
    }
    if (slotState(*CarSlots[n]) != 0) continue;
    auto m = makeMission(kCollection);
    if (n < CarDestinations.size()) m->Destination = CarDestinations[n];
    availableMissions.push_back(std::move(m));
  }
  for (const Entry& e : kBlastAndCheckpoints) availableMissions.push_back(makeMission(e));
  // The three checkpoint missions close the list, one per checkpoint set.
  const size_t first = availableMissions.size() - 3;
  for (size_t set = 0; set < 3; ++set) {
    Mission& m = *availableMissions[first + set];
    if (set < Checkpoints.size()) m.CheckpointParent = Checkpoints[set];
    if (set < CheckpointMissions.size()) m.CheckpointMission = CheckpointMissions[set];
    if (set < startLocations.size()) m.StartLocation = startLocations[set];
  }
}

void MissionSystem::ShowCollectedCars() {
  LevelManager* l = level();
  for (const Ref<CarSlot>& ref : CarSlots) {
    CarSlot* slot = ref.get();
    if (!slot || slotState(*slot) != 1) continue;
    const std::string key = world::homeSlotCarKey(slot->id);
    const int carId = Prefs::getInt(key);
    // The id comes from saved data and indexes this scene's list, so a missing level, a negative
    // or too large value and an empty entry are ruled out before use.
    if (!l || carId < 0 || static_cast<size_t>(carId) >= l->dummyCars.size() ||
        !l->dummyCars[static_cast<size_t>(carId)]) {
      Log::warning("MissionSystem: " + key + " = " + std::to_string(carId) +
                   " names no parked car; slot left empty");
      continue;
    }
    slot->CarID = carId;
    instantiate(l->dummyCars[static_cast<size_t>(carId)], slot->transform().position(),
                Quat::euler(0, kCollectedCarYaw, 0));
  }
}

void MissionSystem::update() {
  LevelManager* l = level();
  // PopupOn freezes both the mission clock and the wait for the next call.
  if (!l || l->PopupOn) return;
  if (MyRemoteConfig::Instance && MyRemoteConfig::Instance->HideMissionPopupSwitch) return;
  if (!l->activeCar) return;
  if (isMissionActive) {
    RunMission();
    return;
  }
  // starting_ covers the second between acceptance and isMissionActive, when MissionPopup is
  // already down; without it the call timer would run in that gap.
  if (MissionPopup || starting_) return;
  popupTimer += Time::deltaTime();
  if (popupTimer >= popupShowTimer) Ring();
}

void MissionSystem::Ring() {
  // With nothing to offer the phone stays silent and the game goes on.
  if (Drawable().empty()) return;
  if (LevelManager* l = level()) l->DisableInputs();
  if (GamePlaySoundManager* sound = GamePlaySoundManager::instance.get()) {
    if (sound->backgroundMusic) {
      sound->backgroundMusic->volume = kRingMusicVolume;
      // The pause below silences the listener; the music and the ring are exempted so that they
      // are heard during the call.
      sound->backgroundMusic->ignoreListenerPause = true;
    }
    if (sound->MobileRing) {
      sound->MobileRing->play();
      sound->MobileRing->ignoreListenerPause = true;
    }
  }
  AudioListener::setPause(true);
  MissionPopup = true;
  ShowMissionPopup();
  popupTimer = 0;
}

// The ring loops on the persistent sound manager: a call still up when the
// scene goes (a death in the water) must not ring on in the next one.
void MissionSystem::onDestroy() {
  // MissionPopup is up from Ring() until the call is answered, so the rest runs just for a call
  // cut off by the scene's end.
  if (!MissionPopup) return;
  AudioListener::setPause(false);
  if (GamePlaySoundManager* sound = GamePlaySoundManager::instance.get())
    if (sound->MobileRing) sound->MobileRing->stop();
}

// Leaves out the type accepted last, so two missions in a row differ in kind. After a speed
// mission 11 of 14 remain; while none has been accepted the whole list does.
std::vector<std::shared_ptr<MissionSystem::Mission>> MissionSystem::Drawable() const {
  std::vector<std::shared_ptr<Mission>> candidates;
  for (const auto& m : availableMissions)
    if (!lastMissionType || m->type != *lastMissionType) candidates.push_back(m);
  return candidates;
}

void MissionSystem::ShowMissionPopup() {
  const std::vector<std::shared_ptr<Mission>> candidates = Drawable();
  if (candidates.empty()) return;
  Time::setTimeScale(kCallTimeScale);
  currentMission = candidates[static_cast<size_t>(Random::range(0, int(candidates.size())))];
  setText(missionDescriptionText, currentMission->description);
  setActive(missionPopupPanel, true);
  if (LevelManager* l = level()) {
    l->PopupOn = true;
    if (l->activeCar) l->NosOff();
  }
  GameManager::LogWhenRunning("Kelvor_Mission_popup_On");
}

void MissionSystem::AcceptMission() {
  if (!currentMission) return;
  Mission& m = *currentMission;
  LevelManager* l = level();
  // Back to full speed first: _StartDelay() waits in game time, and its two seconds would last 40
  // at the call's scale of 0.05.
  Time::setTimeScale(1);
  setActive(missionPopupPanel, false);
  currentObjectiveCount = 0;
  // Set before the objective text is built, which prints it: 40 gives "Reach 200 in 40 Seconds".
  missionTimer = m.duration;
  setActive(missionActivePanel, true);
  if (l) {
    if (!world::inCareer()) {
      setActive(l->GetinBtn, false);
      setActive(l->GetOutBtn, false);
    }
    setActive(l->SwitchCarBtn, false);
    setActive(l->RampButton, false);
  }
  GameManager::LogWhenRunning("Kelvor_MissionAccept");

  const char* event = "";
  switch (m.type) {
    case MissionType::SpeedCheck:
      setText(objectiveText,
              "Reach " + general(m.targetSpeed) + " in " + general(missionTimer) + " Seconds");
      setTextShown(ProgressText, false);
      setText(ProgressText, "");
      event = "Kelvor_SpeedMissionStart";
      break;
    case MissionType::StuntJump:
      setText(objectiveText, "Clear " + std::to_string(m.objectiveCount) + " Stunts in " +
                                 general(missionTimer) + " Seconds");
      setTextShown(ProgressText, true);
      currentObjectiveCount = 0;
      setText(ProgressText, "Jump Count: 0");
      event = "Kelvor_JumpMissionStart";
      break;
    case MissionType::CarsCollection: {
      setText(objectiveText, "Collect Car from Location and Take it back Home");
      setActive(m.Destination, true);
      setTextShown(ProgressText, false);
      setText(ProgressText, "");
      if (path) {
        // The route leads to the waiting car until CarCollectionParking() points it at a home
        // slot.
        path->destination = m.Destination;
        path->object().setActive(true);
      }
      if (!l || l->FreedummyCars.empty()) {
        Log::warning("MissionSystem: no free parked car to put out for the collection");
      } else if (m.Destination) {
        const auto& tpl =
            l->FreedummyCars[static_cast<size_t>(Random::range(0, int(l->FreedummyCars.size())))];
        Object& car = instantiate(tpl, m.Destination->transform().position(), Quat::identity());
        // Kept so that MissionFailed() can remove the car; the copy is marked below, not the
        // parked original.
        SpawnedDummy = &car;
        if (auto* dummy = car.getComponent<DummyCar>()) dummy->collectionCar = true;
      }
      event = "Kelvor_CarCollectionMissionStart";
      break;
    }
    case MissionType::CarsBlast:
      setText(objectiveText, "Destory " + std::to_string(m.objectiveCount) + " Cars in Given Time");
      currentObjectiveCount = 0;
      setTextShown(ProgressText, true);
      setText(ProgressText, "Cars Destroyed: 0");
      DestroyMission = true;
      event = "Kelvor_CarDestroyMissionStart";
      break;
    case MissionType::Checkpoints:
      setText(objectiveText,
              "Pass" + std::to_string(m.objectiveCount) + " Checkpoints in Given Time");
      setTextShown(ProgressText, true);
      currentObjectiveCount = 0;
      setText(ProgressText, "Checkpoints Passed: 0");
      setActive(m.CheckpointParent, true);
      setActive(m.CheckpointMission, true);
      CurrentCheckpoints.clear();
      if (m.CheckpointParent) {
        const auto& children = m.CheckpointParent->children();
        for (size_t i = 0; i < children.size(); ++i) {
          // Just the first checkpoint is armed at the start, while CurrentCheckpoints takes them
          // all in child order.
          if (i == 0) Checkpoint::Arm(*children[0]);
          CurrentCheckpoints.emplace_back(children[i]);
        }
      }
      event = "Kelvor_ChcekpointMissionStart";
      break;
  }
  GameManager::LogWhenRunning(event);

  // Must be None before the clock starts, as MissionCompleted() and MissionFailed() return at once
  // while an outcome stands.
  outcome_ = Outcome::None;
  // Raised before MissionPopup drops below, so that update() sees no idle moment between call and
  // mission.
  starting_ = true;
  startRoutine(_StartDelay());
  // update() will not refresh the panel for another second, so the full time is shown now: 120
  // reads 02:00.
  UpdateMissionUI();
  // Recorded on acceptance alone, so a rejected type may be offered again by the very next call.
  lastMissionType = m.type;
  MissionPopup = false;
  if (l) l->PopupOn = false;
  ResumeSounds();
  if (GameManager* gm = GameManager::Instance.get();
      gm && MyRemoteConfig::Instance && MyRemoteConfig::Instance->MissionPassAdSwitch)
    gm->ShowInterstetial();
}

void MissionSystem::WireClose() {
  if (okButton) okButton->addListener(bindRef(this, &MissionSystem::CloseResultPanel));
}

void MissionSystem::ResumeSounds() {
  AudioListener::setPause(false);
  if (GamePlaySoundManager* sound = GamePlaySoundManager::instance.get()) {
    if (sound->MobileRing) sound->MobileRing->stop();
    // Ring() keeps no copy of the former volume; the saved setting is the source.
    if (sound->backgroundMusic) sound->backgroundMusic->volume = Prefs::getFloat(world::kSoundKey);
  }
}

Routine MissionSystem::_StartDelay() {
  setCarHeld(kHeldDrag, false);
  if (LevelManager* l = level()) setActive(l->BlackScreen, true);
  co_await waitSeconds(1);

  // The clock starts here, a second before the car is released, so about 39 of 40 seconds remain
  // when the player can drive.
  isMissionActive = true;
  starting_ = false;
  if (currentMission) {
    // The car is moved while the black screen is up and the drag holds it; the second wait passes
    // before it is let go.
    if (currentMission->type == MissionType::Checkpoints) moveCarTo(currentMission->StartLocation);
    if (currentMission->type == MissionType::StuntJump)
      if (LevelManager* l = level()) moveCarTo(l->CarJumpSpawnPos);
  }
  if (LevelManager* l = level(); l && l->NosCounter == 0) {
    l->NosCounter = 1;
    setActive(l->CarNosAdText, false);
    if (l->CarNosCounterText) {
      l->CarNosCounterText->setText("1");
      l->CarNosCounterText->object().setActive(true);
    }
  }
  co_await waitSeconds(1);

  setCarHeld(kDrivingDrag, true);
  if (LevelManager* l = level()) setActive(l->BlackScreen, false);
}

void MissionSystem::RejectMission() {
  Time::setTimeScale(1);
  setActive(missionPopupPanel, false);
  popupTimer = 0;
  MissionPopup = false;
  if (LevelManager* l = level()) l->PopupOn = false;
  ResumeSounds();
  if (GameManager* gm = GameManager::Instance.get()) {
    if (MyRemoteConfig::Instance && MyRemoteConfig::Instance->MissionDeclineAdSwitch)
      gm->ShowInterstetial();
    GameManager::LogEvent("Kelvor_Mission_Deny");
  }
  if (RateUsManager::instance) RateUsManager::instance->ShowRateUs();
}

void MissionSystem::CarCollectionParking() {
  AvailableSlot.clear();
  // A slot listed twice in CarSlots is taken once, or it would have a double chance in the draw.
  for (const Ref<CarSlot>& slot : CarSlots)
    if (slot && slotState(*slot) == 0 &&
        std::find(AvailableSlot.begin(), AvailableSlot.end(), slot) == AvailableSlot.end())
      AvailableSlot.push_back(slot);
  if (AvailableSlot.empty()) {
    Log::warning("MissionSystem: no empty home slot for the collected car");
    return;
  }
  CarSlot& slot = *AvailableSlot[static_cast<size_t>(Random::range(0, int(AvailableSlot.size())))];
  // MissionFailed() hides the slots in AvailableSlot, this one included, so the list must outlive
  // the draw.
  slot.object().setActive(true);
  if (path) path->destination = &slot.object();
  CurrentSlot = &slot.object();
  PlayerPickedCar = true;
}
