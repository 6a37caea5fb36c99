#pragma once

#include <vector>

#include "platform/fwd.h"
#include "platform/object.h"
#include "platform/ref.h"

namespace Zorvat::RudezaGame {

// On every drivable car template: the exit points and door sides used when
// getting out, the brake lights, the reset points, water and stunt-jump
// triggers, and the damage taken in collisions.
class PlayerCar : public platform::Component {
 public:
  // The exit point used; the template's own value is the fall-back.
  platform::Ref<platform::Object> corvinPos;
  platform::Ref<platform::Object> corvinPosLeft;
  platform::Ref<platform::Object> corvinPosRight;
  bool leftRaycastchecker = false;  // set: the left door side is blocked
  bool rightRaycastchecker = false;
  platform::Ref<platform::Object> Carlights;
  float cooldown = 0;        // game time into the damage grace period
  bool allowdamage = false;  // set: a grace period runs, no damage
  platform::Ref<platform::Object> RampSpawnPos;

 private:
  bool onetime = false;  // water reported

 public:
  std::vector<platform::Ref<platform::Object>> ResetPositions;
  platform::Ref<platform::Object> ResetPos;          // chosen last
  platform::Ref<platform::Object> LeftResetChecker;  // first probe of the reset chain

  void update() override;
  void onTriggerEnter(platform::Collider& other) override;
  void onCollisionEnter(const platform::Collision& collision) override;

  void LightOn();
  void LightOff();

 private:
  void SetLights(bool on);
};

}  // namespace Zorvat::RudezaGame
