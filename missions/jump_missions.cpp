/*
 * Turns ground probes under the driven car into jump phases and passes the landings on to the
 * mission code. Each frame update() starts a jump or advances the running one, and UpdateJump()
 * ends it once the probe finds ground again. EndJump() resets the numbers but leaves the texts to
 * _TextOff(), which also raises MissionSystem's Jumped flag, where a running stunt mission counts
 * it.
 */
#include "missions/jump_missions.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "gameplay/level_manager.h"
#include "missions/mission_system.h"
#include "platform/app.h"
#include "platform/physics.h"
#include "platform/ui.h"
#include "shell/world.h"

using namespace platform;
using Zorvat::RudezaGame::LevelManager;

namespace {
constexpr float kGroundProbe = 5;  // metres below the body

std::string oneDecimal(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(v));
  return buf;
}

}  // namespace

void JumpMissions::awake() {
  if (!Instance) Instance = this;
}

void JumpMissions::start() {
  if (TextJumpHeight) TextJumpHeight->setText("");
  if (TextJumpDistance) TextJumpDistance->setText("");
}

void JumpMissions::update() {
  LevelManager* level = LevelManager::instance.get();
  if (!level || !level->activeCar || !carRigidbody || CanJump) return;
  // StartJump() sets isJumping, so the take-off frame already goes on to UpdateJump() and its time
  // is counted.
  if (!isJumping && IsCarInAir()) StartJump();
  if (isJumping) UpdateJump();
}

// A hit anywhere along the probe counts as ground, so a hop that keeps the body within 5 m of a
// surface below it is no jump.
bool JumpMissions::IsCarInAir() const {
  return !Physics::raycast(carRigidbody->position(), -Vec3::up(), kGroundProbe);
}

void JumpMissions::StartJump() {
  LevelManager* level = LevelManager::instance.get();
  level->AllowReset = true;
  isJumping = true;
  setActive(level->RampButton, false);
  level->AllowRampButton = true;
  startPosition = carRigidbody->position();
}

void JumpMissions::UpdateJump() {
  LevelManager* level = LevelManager::instance.get();
  AirTime += Time::deltaTime();
  if (TextJumpHeight) TextJumpHeight->setText("Jump Air Time: " + oneDecimal(AirTime) + "s");
  const Vec3 now = carRigidbody->position();
  // Only x and z count, so a drop adds nothing: 30 m along x and 40 m along z read as 50.0m.
  jumpDistance = std::hypot(now.x - startPosition.x, now.z - startPosition.z);
  if (TextJumpDistance)
    TextJumpDistance->setText("Jump Distance: " + oneDecimal(jumpDistance) + "m");
  setActive(level->GetOutBtn, false);
  setActive(level->SwitchCarBtn, false);
  if (!IsCarInAir()) EndJump();
}

void JumpMissions::EndJump() {
  LevelManager* level = LevelManager::instance.get();
  level->AllowReset = false;
  isJumping = false;
  if (!MissionSystem::MissionRunning() && world::inFreeRoam()) setActive(level->GetOutBtn, true);
  // While a mission runs, AllowRampButton stays set and the button hidden;
  // MissionSystem::CloseResultPanel() then resets both.
  if (level->AllowRampButton && !MissionSystem::MissionRunning()) {
    level->AllowRampButton = false;
    setActive(level->RampButton, true);
  }
  jumpDistance = 0;
  AirTime = 0;
  if (!onetimeStuntOn) {
    onetimeStuntOn = true;
    StuntsOn();
  }
  level->OnetimeJump = false;
  startRoutine(_TextOff());
}

Routine JumpMissions::_TextOff() {
  if (LevelManager* level = LevelManager::instance.get()) {
    setActive(level->MoneyAnim, true);
    setActive(level->MoneyParticle, true);
  }
  co_await waitSeconds(1);
  // Tested after the wait, so a landing counts if a mission is running one second later, not at
  // touchdown.
  if (MissionSystem::MissionRunning()) MissionSystem::Instance->Jumped = true;
  if (TextJumpHeight) TextJumpHeight->setText("");
  if (TextJumpDistance) TextJumpDistance->setText("");
}

void JumpMissions::StuntsOff() {
  for (const Ref<Object>& s : Stunts) setActive(s, false);
}

void JumpMissions::StuntsOn() {
  for (const Ref<Object>& s : Stunts) setActive(s, true);
}
