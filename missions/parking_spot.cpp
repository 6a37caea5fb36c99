/*
 * Counts how long the player's car stays in a marked box and pays for a full stay through a popup
 * owned by the mission system. Trigger callbacks start or cancel the stay, update() runs its
 * clock, and a full stay starts _winDelay(), which slows the game, opens the popup and wires its
 * buttons to this spot. CloseResultPanel() pays the coins, restores the time scale and starts the
 * respawn clock, which update() then runs. The popup is shared between spots, so file-wide state
 * records which opening is current and whether it was doubled.
 */
#include "missions/parking_spot.h"

#include <algorithm>

#include "gameplay/level_manager.h"
#include "missions/count_up_number.h"
#include "missions/mission_system.h"
#include "platform/app.h"
#include "platform/audio.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/run_state.h"
#include "platform/ui.h"
#include "shell/ad_requests.h"
#include "shell/economy.h"
#include "shell/game_manager.h"
#include "shell/world.h"

using namespace platform;
using Zorvat::RudezaGame::Economy;
using Zorvat::RudezaGame::LevelManager;

namespace {

constexpr float kLeaveBefore = 3;  // game seconds: leaving earlier ends the stay
constexpr float kRespawn = 60;     // game seconds after the popup closed
constexpr float kPopupTimeScale = 0.05f;
constexpr double kPopupDelay = 0.3;  // real seconds

// The shared popup: bumped at each opening and close, and whether its
// reward has doubled since it opened.
std::uint64_t g_popupSerial = 0;
bool g_popupDoubled = false;
// These globals belong to the process, not to a spot, so a new run has to return them to their
// starting values.
const OnNewRun kRun{[] {
  g_popupSerial = 0;
  g_popupDoubled = false;
}};

bool outsideMissionsAndPopups() {
  const LevelManager* lm = LevelManager::instance.get();
  return !MissionSystem::MissionRunning() && !(lm && lm->PopupOn);
}

void showGetOut() {
  LevelManager* lm = LevelManager::instance.get();
  if (lm && !world::inCareer()) setActive(lm->GetOutBtn, true);
}

// The button on `o`, its listeners replaced by `handler`.
void rewire(Object* o, std::function<void()> handler) {
  if (!o) return;
  if (auto* b = o->getComponent<Button>()) {
    b->removeAllListeners();
    b->addListener(std::move(handler));
  }
}

}  // namespace

// Without either instance a stay is never counted: noPopup_ makes onTriggerStay() return before
// inSpot is set.
void ParkingSpot::start() {
  Trigger = getComponent<BoxCollider>();
  Mesh = getComponent<Renderer>();
  if (!MissionSystem::Instance || !CountUpNumberParking::Instance) {
    noPopup_ = true;
    Log::warning("ParkingSpot '" + object().name() +
                 "': no mission system or parking count-up for its popup; it pays nothing");
  }
}

// Turns off the renderer and the collider but not the component, so update() goes on counting the
// respawn while the spot is hidden.
void ParkingSpot::SwitchSpot(bool on) {
  if (Mesh) Mesh->setEnabled(on);
  if (Trigger) Trigger->setEnabled(on);
}

void ParkingSpot::onTriggerStay(Collider& other) {
  if (noPopup_ || other.object().layer() != world::kPlayerCarLayer || Parked ||
      !outsideMissionsAndPopups())
    return;
  // Stay events repeat while the car is inside; onetime limits the gauge reset to the first of
  // them.
  if (!onetime) {
    onetime = true;
    if (Fill) Fill->setFillAmount(0);
  }
  inSpot = true;
}

// Leaving at 2.9 s resets the stay. Leaving at 3.2 s returns early, so the clock runs on to
// StayTimer and the spot still pays.
void ParkingSpot::onTriggerExit(Collider& other) {
  if (other.object().layer() != world::kPlayerCarLayer || !outsideMissionsAndPopups() ||
      Timer >= kLeaveBefore)
    return;
  Timer = 0;
  if (Fill) Fill->setFillAmount(1);
  inSpot = false;
  onetime = false;
  showGetOut();
}

void ParkingSpot::update() {
  if (inSpot) {
    Timer += Time::deltaTime();
    // With the default StayTimer of 5, a stay of 2.5 s fills the gauge to 0.5.
    if (Fill) Fill->setFillAmount(Timer / StayTimer);
    if (LevelManager* lm = LevelManager::instance.get()) setActive(lm->GetOutBtn, false);
    if (Timer >= StayTimer) {
      // The collider goes off and Parked is set before the popup opens, so no new stay can start
      // here until the respawn.
      SwitchSpot(false);
      Parked = true;
      setActive(ParkUi, false);
      MissionCompleted();
      inSpot = false;
    }
  }
  if (StartReseting) {
    ResetTimer += Time::deltaTime();
    if (ResetTimer >= kRespawn) {
      StartReseting = false;
      SwitchSpot(true);
      ResetTimer = 0;
      setActive(ParkUi, true);
      Parked = false;
      onetime = false;
    }
  }
}

void ParkingSpot::MissionCompleted() {
  // Raised now rather than when the popup appears, so that no spot can begin a stay during the
  // delay in _winDelay().
  if (LevelManager* lm = LevelManager::instance.get()) lm->PopupOn = true;
  startRoutine(_winDelay());
}

Routine ParkingSpot::_winDelay() {
  PlayWinFeedback(kPopupTimeScale);
  // The wait is in real time because at a time scale of 0.05 a wait of 0.3 game seconds would last
  // 6 s.
  co_await waitRealSeconds(kPopupDelay);

  MissionSystem* missions = MissionSystem::Instance.get();
  if (!missions) co_return;
  setActive(missions->missionActivePanel, false);
  setActive(missions->missionResultPanel, false);
  setActive(missions->ParkingMissionResultPopup, true);
  setActive(missions->ParkingRewardTwoXTimerFill, true);
  // If this opening takes serial 4, its close moves the shared serial to 5, and a reward arriving
  // later no longer matches popup_.
  popup_ = ++g_popupSerial;
  g_popupDoubled = false;
  if (CountUpNumberParking* count = CountUpNumberParking::Instance.get()) {
    // A new popup never inherits the last one's doubled count.
    count->TwoXPressed = false;
    count->ShowRandomNumber();
  }
  if (LevelManager* lm = LevelManager::instance.get()) lm->DisableInputs();
  const Ref<ParkingSpot> self(this);
  if (Button* ok = missions->ParkingokButton.get()) {
    // The listeners left from an earlier opening may belong to another spot; kept, they would run
    // its close, and its payout, on the same press.
    ok->removeAllListeners();
    ok->addListener(bindRef(self, &ParkingSpot::CloseResultPanel));
  }
  rewire(missions->ParkingNothanksButton.get(), bindRef(self, &ParkingSpot::ParkingNothanksPress));
  rewire(missions->ParkingTwoXButton.get(), bindRef(self, &ParkingSpot::ParkingTwoXButton));
  GameManager::LogWhenRunning("Kelvor_VehicleParked");
  if (GameManager* gm = GameManager::Instance.get()) gm->ShowMediumBanner();
}

void ParkingSpot::ParkingTwoXButton() {
  AdRequests* ads = GameManager::AdsOrNull();
  if (!ads) {
    RewardTwoXSuccess();
    return;
  }
  ads->ShowRewardedWithMediation(this, bindRef(this, &ParkingSpot::RewardTwoXSuccess));
}

void ParkingSpot::RewardTwoXSuccess() {
  MissionSystem* missions = MissionSystem::Instance.get();
  if (!missions || popup_ != g_popupSerial || g_popupDoubled ||
      !shown(missions->ParkingMissionResultPopup))
    return;
  g_popupDoubled = true;
  doubleReward(CountUpNumberParking::Instance.get(), missions->ParkingRewardAmount,
               missions->ParkingTwoXButton.get(), missions->ParkingNothanksButton.get(),
               missions->ParkingRewardTwoXTimerFill.get());
}

void ParkingSpot::ParkingNothanksPress() {
  MissionSystem* missions = MissionSystem::Instance.get();
  if (!missions) return;
  setActive(missions->ParkingTwoXButton, false);
  setActive(missions->ParkingNothanksButton, false);
  setActive(missions->ParkingContinueButton, true);
  if (GameManager* gm = GameManager::Instance.get()) gm->ShowInterstetial();
}

void ParkingSpot::CloseResultPanel() {
  MissionSystem* missions = MissionSystem::Instance.get();
  LevelManager* lm = LevelManager::instance.get();
  // The slow motion must end before the respawn clock starts, as that clock counts game time: at
  // 0.05 its 60 s would take 20 minutes.
  Time::setTimeScale(1);
  ++g_popupSerial;
  if (missions) setActive(missions->missionResultPanel, false);
  if (!MissionSystem::MissionRunning()) showGetOut();
  Timer = 0;
  if (lm) lm->PopupOn = false;
  StartReseting = true;
  AudioListener::setPause(false);
  if (missions) {
    setActive(missions->ParkingContinueButton, false);
    setActive(missions->ParkingRewardTakenText, false);
  }
  // A doubled count still running would end on the next popup.
  if (CountUpNumberParking* count = CountUpNumberParking::Instance.get()) {
    count->StopCount();
    count->TwoXPressed = false;
  }
  if (missions && Economy::instance) Economy::instance->AddCoins(missions->ParkingRewardAmount);
  if (missions) setActive(missions->ParkingMissionResultPopup, false);
  if (GameManager* gm = GameManager::Instance.get()) gm->HideMediumBanner();
}
