/*
 * Runs the counting figure on the reward panels, with an optional second run for a doubled reward.
 * The first run draws and stores an amount, then offers the doubling button; doubleReward()
 * doubles the stored amount and starts the second run, which ends with the continue button. The
 * subclasses differ only in which panel's amount and widgets targets() returns.
 */
#include "missions/count_up_number.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "gameplay/level_manager.h"
#include "missions/mission_system.h"
#include "platform/app.h"
#include "platform/ui.h"

using namespace platform;
using Zorvat::RudezaGame::LevelManager;

namespace {
constexpr int kRewardMin = 700;
constexpr int kRewardMaxExclusive = 1001;
}  // namespace

void RewardCountUp::ShowRandomNumber() {
  Targets t = targets();
  int target = 0;
  if (TwoXPressed) {
    target = t.amount ? *t.amount : 0;
  } else {
    // The upper bound is excluded, so the reward lies between 700 and 1000.
    target = Random::range(kRewardMin, kRewardMaxExclusive);
    // Stored before the animation starts, so the amount does not depend on the count reaching its
    // end.
    if (t.amount) *t.amount = target;
  }
  count_ = startRoutine(CountUp(target));
}

void RewardCountUp::StopCount() {
  stopRoutine(count_);
  count_ = {};
}

Routine RewardCountUp::CountUp(int target) {
  float elapsed = 0;
  while (elapsed < countDuration) {
    elapsed += Time::deltaTime();
    const float t = std::clamp(elapsed / countDuration, 0.0f, 1.0f);
    // Cubic ease-out, fast at first and slow at the end: halfway through, e = 1 - 0.125 = 0.875,
    // so a target of 800 already shows 700.
    const float e = std::clamp(1 - std::pow(1 - t, 3.0f), 0.0f, 1.0f);
    // The targets are fetched anew each frame, because the panel's owner may go away between
    // frames.
    if (Text* figure = targets().figure)
      figure->setText(std::to_string(static_cast<int>(std::floor(target * e))));
    co_await nextFrame();
  }
  Targets t = targets();
  // Writes the exact target, also when countDuration is zero and the loop never runs.
  if (t.figure) t.figure->setText(std::to_string(target));
  if (TwoXPressed) {
    setActive(t.takenText, true);
    setActive(t.continueButton, true);
  } else {
    setActive(t.twoXButton, true);
  }
}

// The flag and the doubled amount must both be in place before the count starts, or it would draw
// a new reward. `amount` has to be the value that the counter's targets() points to: 850 then
// counts up to 1700.
void doubleReward(RewardCountUp* count, int& amount, Object* twoX, Object* noThanks, Image* ring) {
  setActive(twoX, false);
  setActive(noThanks, false);
  if (count) count->TwoXPressed = true;
  setActive(ring, false);
  amount *= 2;
  if (count) count->ShowRandomNumber();
}

RewardCountUp::Targets CountUpNumber::targets() const {
  LevelManager* level = LevelManager::instance.get();
  if (!level) return {};
  // The amount is passed by address, so the count reads and writes the manager's own value.
  return {&level->SpeedRewardAmount, level->SpeedRewardText.get(),
          level->SpeedRewardTakenText.get(), level->SpeedContinueButton.get(),
          level->SpeedTwoXButton.get()};
}

RewardCountUp::Targets CountUpNumberMission::targets() const {
  MissionSystem* missions = MissionSystem::Instance.get();
  if (!missions) return {};
  return {&missions->MissionRewardAmount, missions->MissionRewardText.get(),
          missions->MissionRewardTakenText.get(), missions->MissionContinueButton.get(),
          missions->MissionTwoXButton.get()};
}

RewardCountUp::Targets CountUpNumberParking::targets() const {
  MissionSystem* missions = MissionSystem::Instance.get();
  if (!missions) return {};
  return {&missions->ParkingRewardAmount, missions->ParkingRewardText.get(),
          missions->ParkingRewardTakenText.get(), missions->ParkingContinueButton.get(),
          missions->ParkingTwoXButton.get()};
}
