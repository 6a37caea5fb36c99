/*
 * Reacts to what a drivable car touches: water ends the run, a jump trigger hands the car's body
 * to the jump missions, and a hard hit drains the level's damage bar. A hit sets allowdamage, and
 * update clears it after a grace period, so a crash with several contacts costs one portion. An
 * empty bar stops the engine and opens the damage panel. Apart from this, LightOn and LightOff
 * pick one of three ways to show the brake light.
 */
#include "gameplay/player_car.h"

#include <string>

#include "gameplay/dummy_car.h"
#include "gameplay/level_manager.h"
#include "missions/jump_missions.h"
#include "missions/mission_system.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "shell/world.h"

using namespace platform;

namespace Zorvat::RudezaGame {

namespace {

constexpr float kDamagingSpeed = 5;  // m/s of relative speed, exclusive
// From a full bar of 1, six hits leave 0.10 and the seventh wrecks the car.
constexpr float kDamagePerHit = 0.15f;
constexpr float kGracePeriod = 2;  // game time
constexpr float kWreckTimeScale = 0.05f;
// The car whose light renderer carries its brake light as the third material.
constexpr int kThirdMaterialCar = 2;
constexpr size_t kBrakeMaterial = 2;

}  // namespace

void PlayerCar::onTriggerEnter(Collider& other) {
  LevelManager* level = LevelManager::instance.get();
  if (other.object().compareTag(world::kWaterTag) && !onetime) {
    onetime = true;
    if (level) level->WastedFunction();
  }
  if (other.object().compareTag(world::kJumpTag) && level && !level->OnetimeJump) {
    level->OnetimeJump = true;
    if (auto* jumps = JumpMissions::Instance.get()) {
      jumps->carRigidbody = getComponent<Rigidbody>();
      jumps->StuntsOff();
      jumps->onetimeStuntOn = false;
    }
  }
}

void PlayerCar::onCollisionEnter(const Collision& collision) {
  const int layer = collision.object->layer();
  if (!world::isDamagingLayer(layer) || allowdamage) return;
  // Written as a negation, so a speed that is not a number does no damage either. Exactly 5 does
  // none.
  if (!(collision.relativeSpeed > kDamagingSpeed)) return;
  LevelManager* level = LevelManager::instance.get();
  // Also keeps a wrecked car from being wrecked again, since PopupOn is set below when the panel
  // opens.
  if (!level || level->PopupOn || MissionSystem::MissionRunning()) return;
  Image* bar = level->DamageBar.get();
  if (!bar || !(bar->fillAmount() > 0)) return;

  bar->setFillAmount(bar->fillAmount() - kDamagePerHit);
  allowdamage = true;
  // Read back and not worked out, so the tests below use the value the bar really holds.
  const float fill = bar->fillAmount();
  if (fill < LevelManager::kLowDamage && !level->onetimeDamageAnimPlay) {
    level->onetimeDamageAnimPlay = true;
    if (level->lowDamageAnim) level->lowDamageAnim->setEnabled(true);
  }
  if (level->drivenDummyCar) level->drivenDummyCar->DamageAmount = fill;
  if (fill > 0) return;

  // Wrecked: the damage panel, in slow motion.
  level->StopEngine();
  // Slows the grace period too: its 2 game seconds take 40 real seconds while this scale holds.
  Time::setTimeScale(kWreckTimeScale);
  level->PopupOn = true;
  level->rewardBool = false;  // a rewarded refill from this panel repairs
  setActive(level->AdPannel, true);
  setActive(level->AdPopupDamage, true);
  if (level->DamageFillPng) level->DamageFillPng->setFillAmount(0);
}

void PlayerCar::update() {
  if (!allowdamage) return;
  cooldown += Time::deltaTime();
  if (cooldown >= kGracePeriod) {
    cooldown = 0;
    allowdamage = false;
  }
}

void PlayerCar::LightOn() {
  SetLights(true);
}

void PlayerCar::LightOff() {
  SetLights(false);
}

// Car 2 keeps its brake light in a third material; a renderer with fewer
// falls through to the other two ways.
void PlayerCar::SetLights(bool on) {
  if (!Carlights) return;
  if (auto* renderer = Carlights->getComponent<Renderer>()) {
    LevelManager* level = LevelManager::instance.get();
    const bool thirdMaterialCar =
        level && level->drivenDummyCar && level->drivenDummyCar->id == kThirdMaterialCar;
    if (renderer->materials.size() > kBrakeMaterial && thirdMaterialCar) {
      renderer->materials[kBrakeMaterial].emission = on;
      return;
    }
    // Only materials whose shader name contains "Standard" are lit by their emission here; for
    // others the whole light object is switched below.
    if (!renderer->materials.empty() &&
        renderer->materials.front().shader.find("Standard") != std::string::npos) {
      renderer->materials.front().emission = on;
      return;
    }
  }
  Carlights->setActive(on);
}

}  // namespace Zorvat::RudezaGame
