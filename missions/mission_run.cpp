/*
 * Carries an accepted mission from its running clock to the payout. MissionSystem::update() calls
 * RunMission(), which lowers the clock; then either MissionFailed() or a met goal sets outcome_,
 * which admits one result per mission. Both results raise PopupOn and open the same panel, the win
 * after a delay. resultSerial_ tells which panel a late ad reward belongs to, and
 * CloseResultPanel() lifts the slow motion, releases the car and pays the coins.
 */
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

#include "gameplay/dummy_car.h"
#include "gameplay/level_manager.h"
#include "missions/car_slot.h"
#include "missions/count_up_number.h"
#include "missions/mission_detail.h"
#include "missions/mission_system.h"
#include "missions/path_drawer.h"
#include "platform/app.h"
#include "platform/audio.h"
#include "platform/ui.h"
#include "platform/vehicle.h"
#include "services/rate_us_manager.h"
#include "shell/ad_requests.h"
#include "shell/economy.h"
#include "shell/game_manager.h"
#include "shell/game_play_sound_manager.h"
#include "shell/world.h"

using namespace platform;
using namespace mission_detail;
using Zorvat::RudezaGame::DummyCar;
using Zorvat::RudezaGame::Economy;
using Zorvat::RudezaGame::GamePlaySoundManager;
using Zorvat::RudezaGame::LevelManager;

namespace {

constexpr float kResultTimeScale = 0.05f;
constexpr float kStoppedDrag = 5;
constexpr float kWinPanelDelay = 2.2f;  // real seconds

// "{0:00}" written at `p`: at least two digits, the sign in front. Returns
// the end.
char* putTwoDigits(char* p, int v) {
  if (v < 0) *p++ = '-';
  // Negating in unsigned arithmetic gives the magnitude even for the lowest int, whose own
  // negation would overflow; -5 comes out as "-05".
  const unsigned long long u =
      v < 0 ? 0ull - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
  if (u < 10) *p++ = '0';
  return std::to_chars(p, p + 24, u).ptr;
}

}  // namespace

void PlayWinFeedback(float timeScale) {
  Time::setTimeScale(timeScale);
  if (LevelManager* l = level()) {
    setActive(l->MoneyAnim, true);
    setActive(l->MoneyParticle, true);
  }
  if (GamePlaySoundManager* sound = GamePlaySoundManager::instance.get();
      sound && sound->MissionSuccess)
    sound->MissionSuccess->play();
}

// Running mission ------------------------------------------------------------

void MissionSystem::RunMission() {
  missionTimer -= Time::deltaTime();
  UpdateMissionUI();
  if (missionTimer <= 0) MissionFailed();
  // One outcome per mission: a goal met in the frame the clock ran out is late.
  if (outcome_ == Outcome::None) CheckMissionProgress();
}

// Runs every frame: the texts are written into buffers and set only when
// they read differently, so a steady frame builds no string.
void MissionSystem::UpdateMissionUI() {
  // With 75.4 seconds left this gives 1 minute and 15 seconds, shown as 01:15.
  const int minutes = static_cast<int>(std::floor(missionTimer / 60));
  const int seconds = static_cast<int>(std::floor(std::fmod(missionTimer, 60.0f)));
  char timer[64];
  char* end = putTwoDigits(timer, minutes);
  *end++ = ':';
  end = putTwoDigits(end, seconds);
  setText(timerText, std::string_view(timer, static_cast<size_t>(end - timer)));
  if (!currentMission) return;
  const char* label = nullptr;
  switch (currentMission->type) {
    case MissionType::StuntJump: label = "Jump Count: "; break;
    case MissionType::CarsBlast: label = "Cars Destroyed: "; break;
    case MissionType::Checkpoints: label = "Checkpoints Passed: "; break;
    case MissionType::SpeedCheck:
    case MissionType::CarsCollection: return;
  }
  char progress[64];
  // The longest label has 20 characters and an int adds at most 11, so n is the full length and
  // stays within the buffer.
  const int n = std::snprintf(progress, sizeof progress, "%s%d", label, currentObjectiveCount);
  setText(ProgressText, std::string_view(progress, static_cast<size_t>(n)));
}

void MissionSystem::CheckMissionProgress() {
  if (!currentMission || outcome_ != Outcome::None) return;
  Mission& m = *currentMission;
  // Counts one flag, and updates the panel; true when the count is reached.
  auto counted = [&](bool& flag) {
    if (!flag) return false;
    // The flag is raised elsewhere and stays up until it is taken here; left set, one jump would
    // count again on the next frame.
    flag = false;
    ++currentObjectiveCount;
    UpdateMissionUI();
    return currentObjectiveCount >= m.objectiveCount;
  };
  switch (m.type) {
    case MissionType::SpeedCheck:
      // Speed has no counter: the current reading is compared each frame, so touching 200 for a
      // single frame wins a 200 target.
      if (VehicleController* car = drivenCar(); car && car->speed >= m.targetSpeed)
        Win("Kelvor_SpeedMissionSuccess");
      break;
    case MissionType::StuntJump:
      if (counted(Jumped)) Win("Kelvor_JumpMissionSuccess");
      break;
    case MissionType::CarsCollection:
      if (CarCollected) {
        CarCollected = false;
        Win("Kelvor_CarCollectionMissionSuccess");
      }
      break;
    case MissionType::CarsBlast:
      if (counted(CarBlasted)) {
        // Win() gets no event name because this branch logs its own after DestroyMission is down.
        Win(nullptr);
        DestroyMission = false;
        GameManager::LogWhenRunning("Kelvor_CarDestuructionMissionSuccess");
      }
      break;
    case MissionType::Checkpoints:
      if (counted(CheckpointPassed)) {
        setActive(m.CheckpointMission, false);
        Win("Kelvor_CheckpointMissionSuccess");
      }
      break;
  }
}

void MissionSystem::Win(const char* event) {
  MissionCompleted();
  if (event) GameManager::LogWhenRunning(event);
}

void MissionSystem::MissionCompleted() {
  if (outcome_ != Outcome::None) return;
  outcome_ = Outcome::Won;
  // PopupOn makes update() return early, so the clock and the goal checks stop although
  // isMissionActive stays true until the panel closes.
  if (LevelManager* l = level()) l->PopupOn = true;
  setCarHeld(kStoppedDrag, false);
  startRoutine(_winDelay());
}

Routine MissionSystem::_winDelay() {
  PlayWinFeedback(kResultTimeScale);
  // Real time, because the slow motion set above would stretch 2.2 game seconds to 2.2 / 0.05 = 44
  // real ones.
  co_await waitRealSeconds(kWinPanelDelay);

  setActive(missionActivePanel, false);
  setText(resultText, "Mission Completed!");
  setActive(missionResultPanel, true);
  setActive(MissionRewardTwoXTimerFill, true);
  MissionSuccess = true;
  // Must come before ShowRandomNumber(): it clears TwoXPressed, which marks a count as a doubled
  // one instead of a fresh draw.
  OpenResult();
  if (CountUpNumberMission::Instance) CountUpNumberMission::Instance->ShowRandomNumber();
  if (LevelManager* l = level()) l->DisableInputs();
  // WireClose() adds a listener without replacing the old one; with two in place, one press would
  // run CloseResultPanel() twice and pay the coins twice.
  if (okButton) okButton->removeAllListeners();
  WireClose();
  if (GameManager* gm = GameManager::Instance.get()) gm->ShowMediumBanner();
}

void MissionSystem::OpenResult() {
  // The serial also moves on close, so a reward requested on panel 7 finds 8 once that is shut and
  // 9 on the next panel, and is dropped.
  ++resultSerial_;
  doubled_ = false;
  // A new panel never inherits the last one's doubled count.
  if (CountUpNumberMission::Instance) CountUpNumberMission::Instance->TwoXPressed = false;
}

void MissionSystem::MissionFailed() {
  if (outcome_ != Outcome::None) return;
  outcome_ = Outcome::Failed;
  LevelManager* l = level();
  setCarHeld(kHeldDrag, false);
  Time::setTimeScale(kResultTimeScale);
  setActive(missionActivePanel, false);
  setText(resultText, "Mission Failed!");
  setActive(missionResultPanel, true);
  if (l) {
    l->PopupOn = true;
    l->DisableInputs();
  }
  OpenResult();
  setActive(MissionRewardTwoXTimerFill, true);
  setText(MissionRewardText, "0");
  setActive(MissionContinueButton, true);

  // From here on the props of the unfinished mission are put away, starting with those of a
  // collection: the route, the picked-car flag and the home slots on offer.
  setActive(path, false);
  PlayerPickedCar = false;
  for (const Ref<CarSlot>& slot : AvailableSlot) setActive(slot, false);

  if (currentMission && currentMission->type == MissionType::Checkpoints) {
    Mission& m = *currentMission;
    setActive(m.CheckpointParent, false);
    setActive(m.CheckpointMission, false);
    // The next start switches the parent on again and arms just the first child, so the children's
    // own flags are cleared here too.
    if (m.CheckpointParent)
      for (Object* child : m.CheckpointParent->children()) child->setActive(false);
    CurrentCheckpoints.clear();
  }
  if (currentMission && currentMission->type == MissionType::CarsCollection) {
    // The car put out for this mission goes, unless the player is driving it.
    Object* placed = SpawnedDummy.get();
    // Compares objects, since drivenDummyCar refers to the component and SpawnedDummy to the
    // object holding it. A driven car stays with the player and loses only its collection mark.
    DummyCar* driven = l ? l->drivenDummyCar.get() : nullptr;
    if (placed && (!driven || &driven->object() != placed))
      destroy(*placed);
    else if (placed)
      if (auto* dummy = placed->getComponent<DummyCar>()) dummy->collectionCar = false;
    SpawnedDummy.reset();
  }

  DestroyMission = false;
  // Keeps RewardTwoXSuccess() from doubling and CloseResultPanel() from paying after a failure.
  MissionSuccess = false;
  if (okButton) okButton->removeAllListeners();
  WireClose();
  GameManager::LogWhenRunning("Kelvor_MissionFailed");
  if (GameManager* gm = GameManager::Instance.get()) gm->ShowMediumBanner();
}

// Result panel -----------------------------------------------------------------

void MissionSystem::MissionTwoXButtonPress() {
  AdRequests* ads = GameManager::AdsOrNull();
  // Without an ad service the doubling is granted at once.
  if (!ads) {
    RewardTwoXSuccess();
    return;
  }
  // The action may arrive long after this panel; it must find the same one.
  ads->ShowRewardedWithMediation(this, [self = Ref<MissionSystem>(this), serial = resultSerial_] {
    if (self && self->resultSerial_ == serial) self->RewardTwoXSuccess();
  });
}

void MissionSystem::RewardTwoXSuccess() {
  // A repeated or late call must do nothing: without doubled_ the stored amount would grow again,
  // say from 300 to 600 to 1200.
  if (doubled_ || !MissionSuccess || !missionResultPanel || !missionResultPanel->activeSelf())
    return;
  doubled_ = true;
  doubleReward(CountUpNumberMission::Instance.get(), MissionRewardAmount, MissionTwoXButton.get(),
               MissionNothanksButton.get(), MissionRewardTwoXTimerFill.get());
}

void MissionSystem::MissionNothanksPress() {
  setActive(MissionTwoXButton, false);
  setActive(MissionNothanksButton, false);
  setActive(MissionContinueButton, true);
  if (GameManager* gm = GameManager::Instance.get()) gm->ShowInterstetial();
}

void MissionSystem::CloseResultPanel() {
  LevelManager* l = level();
  Time::setTimeScale(1);
  setCarHeld(kDrivingDrag, true);
  isMissionActive = false;
  setActive(missionResultPanel, false);
  ++resultSerial_;
  // The next call comes a full popupShowTimer after the panel closes, not after the mission began.
  popupTimer = 0;
  if (l) l->PopupOn = false;
  AudioListener::setPause(false);
  if (l) {
    if (!world::inCareer()) setActive(l->GetOutBtn, true);
    // A ramp that stood through the mission kept the button blocked: shown
    // again, it must also work.
    setActive(l->RampButton, true);
    l->AllowRampButton = false;
  }
  setActive(MissionContinueButton, false);
  setActive(MissionRewardTakenText, false);
  // A count still running (closed during a doubled count) would end on the
  // next panel and offer its 2x there.
  if (CountUpNumberMission* count = CountUpNumberMission::Instance.get()) {
    count->StopCount();
    count->TwoXPressed = false;
  }
  setActive(MissionTwoXButton, false);
  setActive(MissionNothanksButton, false);
  if (MissionSuccess) {
    // Coins are paid here and not when the panel opens, so the amount already includes a doubling.
    if (Economy::instance) Economy::instance->AddCoins(MissionRewardAmount);
    if (RateUsManager::instance) RateUsManager::instance->ShowRateUs();
  }
  GameManager::LogWhenRunning("Kelvor_MissionFailed");
  if (GameManager* gm = GameManager::Instance.get()) gm->HideMediumBanner();
}
