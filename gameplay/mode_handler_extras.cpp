// Driving extras: the money pickup's 2x button, the phone that delivers a
// parked car or pays coins for an ad, the ramp and the jump.
#include <algorithm>
#include <string>

#include "gameplay/dummy_car.h"
#include "gameplay/level_manager.h"
#include "gameplay/mode_handler.h"
#include "gameplay/player_car.h"
#include "missions/mission_system.h"
#include "platform/app.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/ui.h"
#include "platform/vehicle.h"
#include "shell/ad_requests.h"
#include "shell/economy.h"
#include "shell/game_manager.h"

using namespace platform;

namespace Zorvat::RudezaGame {

namespace {

constexpr float kTwoXTime = 5;          // game seconds the 2x button stays
constexpr double kSpawnRoomWait = 0.2;  // game seconds
constexpr float kSpawnRoom = 10;        // metres clear in front of the phone's ray
constexpr int kMobileCashReward = 100;
constexpr int kRampUsesFromAd = 5;
constexpr double kRampStands = 10;  // game seconds
// Jump impulses by the car's speed (km/h): above each speed, the next force.
constexpr float kJumpForce = 7000;
constexpr float kFastJump = 9000, kFastJumpAbove = 100;
constexpr float kFasterJump = 13000, kFasterJumpAbove = 200;
constexpr double kJumpButtonBack = 5;  // game seconds

// The walking controls take touches again, or stop taking them.
void walkingControls(bool on) {
  // Switches drawing and touch together, so a hidden canvas takes no input. MobileOpen turns it
  // off; _SpawnDelay and MobilePanelClose turn it back on.
  LevelManager* lm = LevelManager::instance.get();
  if (lm && lm->corvinUi)
    if (auto* canvas = lm->corvinUi->getComponent<Canvas>()) {
      canvas->setEnabled(on);
      canvas->interactable = on;
    }
}

void showRampUses(LevelManager& lm) {
  if (lm.RampCounterText) lm.RampCounterText->setText(std::to_string(lm.RampAdCounter));
}

}  // namespace

// Money -------------------------------------------------------------------------

void ModeHandler::update() {
  // The countdown runs only while the button is visible. With 2.5 of the 5 seconds left the bar
  // stands at 0.5; the clamp keeps the last frame's negative remainder from reaching it.
  if (!shown(TwoXbtn)) return;
  TwoXtimer -= Time::deltaTime();
  if (TwoXFillbar) TwoXFillbar->setFillAmount(std::clamp(TwoXtimer / kTwoXTime, 0.0f, 1.0f));
  if (TwoXtimer <= 0) {
    setActive(TwoXbtn, false);
    // Refilled on expiry, so the next showing starts with the full time.
    TwoXtimer = kTwoXTime;
  }
}

void ModeHandler::TwoXPress() {
  TwoXsuccess();
  if (AdRequests* ads = GameManager::AdsOrNull())
    ads->ShowRewardedWithMediation(this, bindRef(this, &ModeHandler::TwoXsuccess));
}

void ModeHandler::TwoXsuccess() {
  setActive(TwoXbtn, false);
  if (TwoXFillbar) TwoXFillbar->setFillAmount(1);
  TwoXtimer = kTwoXTime;
  if (LevelManager* lm = LevelManager::instance.get()) setActive(lm->MoneyAnim, true);
}

// Phone -------------------------------------------------------------------------

void ModeHandler::MobileOpen() {
  walkingControls(false);
  setActive(SpawnText, false);
  setActive(MobilePannel, true);
  setActive(MainMenuMobile, true);
  GameManager::LogWhenRunning("Kelvor_GameMobileOpen");
}

void ModeHandler::CarSelect(int CarId) {
  const LevelManager* lm = LevelManager::instance.get();
  if (!lm || CarId < 0 || CarId >= static_cast<int>(lm->dummyCars.size()) ||
      !lm->dummyCars[CarId]) {
    Log::warning("ModeHandler: the phone has no car " + std::to_string(CarId));
    return;
  }
  // Stored in a field because RewardGetCar reads it later, possibly after an ad has played.
  CarSpawnID = CarId;
  setActive(CarPurchaseMobile, false);
  setActive(MainMenuMobile, true);
  setActive(MobilePannel, false);
  startRoutine(_SpawnDelay());
}

Routine ModeHandler::_SpawnDelay() {
  // One delivered car exists at a time. The earlier one is removed before the wait, so that it
  // does not block the ray cast afterwards.
  if (Object* previous = SpawnCar.get()) destroy(*previous);
  SpawnCar.reset();
  if (LevelManager* lm = LevelManager::instance.get()) {
    // The destroyed car may be the one these buttons were offering, and it might leave without a
    // trigger exit.
    setActive(lm->GetinBtn, false);
    setActive(lm->SwitchCarBtn, false);
  }
  co_await waitSeconds(kSpawnRoomWait);

  const Object* ray = RaycastPoint.get();
  // A hit within 10 metres means there is no room: the text is shown, with no ad and no car. A
  // missing ray object counts as clear. With no ad service the car is delivered at once.
  if (ray &&
      Physics::raycast(ray->transform().position(), ray->transform().forward(), kSpawnRoom)) {
    setActive(SpawnText, true);
  } else if (AdRequests* ads = GameManager::AdsOrNull()) {
    ads->ShowRewardedWithMediation(this, bindRef(this, &ModeHandler::RewardGetCar));
  } else {
    RewardGetCar();
  }
  // Walking resumes whether the spot was blocked, an ad was requested or the car was delivered; it
  // does not wait for the reward.
  walkingControls(true);
}

void ModeHandler::RewardGetCar() {
  LevelManager* lm = LevelManager::instance.get();
  const Object* at = CarSpawnPos.get();
  // The index is checked again although CarSelect did so, because the reward can arrive much
  // later.
  if (!lm || !at || CarSpawnID < 0 || CarSpawnID >= static_cast<int>(lm->dummyCars.size())) return;
  Object& car = instantiate(lm->dummyCars[CarSpawnID], at->transform().position(),
                            at->transform().rotation(), lm->Corvin.get());
  // Detached from the walker, because a child would be switched off along with it when EnterCar
  // hides the walker.
  car.setParent(nullptr);
  SpawnCar = car;
  // Lets EntryAd pass the first entry without another ad.
  if (auto* parked = car.getComponent<DummyCar>()) parked->MobileCar = true;
  GameManager::LogWhenRunning("Kelvor_MobileCarSpawned");
}

void ModeHandler::RewardOpenMobile() {
  setActive(MainMenuMobile, false);
  setActive(AdPopupMobile, true);
}

void ModeHandler::ShowRewardMobile() {
  AdRequests* ads = GameManager::AdsOrNull();
  if (!ads || oneTimeRewardedAd) return;
  ads->ShowRewardedWithMediation(this, bindRef(this, &ModeHandler::CashRewardSuccessMobile));
  oneTimeRewardedAd = true;
}

void ModeHandler::CashRewardSuccessMobile() {
  setActive(AdPopupMobile, false);
  setActive(RewardPannelMobile, true);
  if (Economy* wallet = Economy::instance.get()) wallet->AddCoins(kMobileCashReward);
  // Lets ShowRewardMobile ask for another ad, so the 100 coins can be earned again.
  oneTimeRewardedAd = false;
  GameManager::LogWhenRunning("Kelvor_MobileCashReward");
}

void ModeHandler::MobilePanelClose() {
  walkingControls(true);
  if (GameManager* gm = GameManager::Instance.get()) gm->ShowInterstetial();
  GameManager::LogWhenRunning("Kelvor_GameMobileClose");
}

// Ramp --------------------------------------------------------------------------

void ModeHandler::SpawnRamp() {
  LevelManager* lm = LevelManager::instance.get();
  // Despite its name, AllowRampButton is true while a ramp is standing and then blocks further
  // presses.
  if (!lm || lm->AllowRampButton || MissionSystem::MissionRunning()) return;
  // A stored use places the ramp; without one the press asks for an ad. From 1 the count drops to
  // 0 and the ad label replaces the remaining count, so the next accepted press requests an ad,
  // whose reward brings 5 uses.
  if (lm->RampAdCounter > 0) {
    lm->AllowRampButton = true;
    startRoutine(_RampDelay());
    --lm->RampAdCounter;
    showRampUses(*lm);
    if (lm->RampAdCounter == 0) {
      setActive(lm->RampCounterAD, true);
      setActive(lm->RampRemaining, false);
    }
    return;
  }
  AdRequests* ads = GameManager::AdsOrNull();
  if (!ads || onetimeRampSpwanBool) return;
  ads->ShowRewardedWithMediation(this, bindRef(this, &ModeHandler::RampRewardFromAd));
  onetimeRampSpwanBool = true;
}

void ModeHandler::RampRewardFromAd() {
  LevelManager* lm = LevelManager::instance.get();
  if (!lm) return;
  // Assigned, not added: the ad is requested only when no uses are left. The reward places no ramp
  // itself; that takes another press.
  lm->RampAdCounter = kRampUsesFromAd;
  showRampUses(*lm);
  setActive(lm->RampCounterAD, false);
  setActive(lm->RampRemaining, true);
  onetimeRampSpwanBool = false;
}

Routine ModeHandler::_RampDelay() {
  LevelManager* lm = LevelManager::instance.get();
  if (!lm) co_return;
  const VehicleController* car = lm->activeCar.get();
  const PlayerCar* body = car ? car->getComponent<PlayerCar>() : nullptr;
  // The same ramp object is moved and shown each time, so nothing is created or destroyed per use.
  // Without a spawn point on the car it is not shown, but the button still goes through its wait.
  Object* ramp = lm->InstantiatedRamp.get();
  if (ramp && body && body->RampSpawnPos) {
    const Transform& at = body->RampSpawnPos->transform();
    ramp->transform().setPositionAndRotation(at.position(), at.rotation());
    ramp->setActive(true);
  }
  setActive(lm->RampButton, false);
  co_await waitSeconds(kRampStands);

  // Fetched again because the scene may have ended during the ten seconds, which would leave the
  // earlier pointer dangling.
  lm = LevelManager::instance.get();
  if (!lm) co_return;
  if (!MissionSystem::MissionRunning()) {
    lm->AllowRampButton = false;
    setActive(lm->RampButton, true);
  }
  setActive(lm->InstantiatedRamp, false);
}

// Jump --------------------------------------------------------------------------

void ModeHandler::Jump() {
  LevelManager* lm = LevelManager::instance.get();
  VehicleController* car = lm ? lm->activeCar.get() : nullptr;
  Rigidbody* body = car ? car->rigidbody() : nullptr;
  if (!body) {
    Log::warning("ModeHandler: a jump with no car driven");
    return;
  }
  const float speed = car->speed;
  // The comparisons are strict and the higher limit is tested first: 100 km/h gives 7000, 150 and
  // exactly 200 give 9000, and 250 gives 13000.
  jumpForce = speed > kFasterJumpAbove ? kFasterJump
              : speed > kFastJumpAbove ? kFastJump
                                       : kJumpForce;
  // A press in the air does nothing and leaves the button visible, so the player can try again on
  // landing.
  if (!car->isGrounded()) return;
  setActive(lm->JumpButton, false);
  // An impulse is divided by the car's mass, so 9000 lifts a 1500 kg car at 6 m/s and a heavier
  // one more slowly.
  body->addForce(Vec3::up() * jumpForce, ForceMode::Impulse);
  invoke("JumpButtonOn", kJumpButtonBack, bindRef(this, &ModeHandler::JumpButtonOn));
}

void ModeHandler::JumpButtonOn() {
  LevelManager* lm = LevelManager::instance.get();
  if (!lm) return;
  // The five seconds may end after the player has got out, and the button must not appear over the
  // walking controls.
  if (!lm->activeCar) {
    Log::info("ModeHandler: the jump button stays hidden on foot");
    return;
  }
  setActive(lm->JumpButton, true);
}

}  // namespace Zorvat::RudezaGame
