#pragma once

#include "platform/object.h"
#include "platform/ref.h"

namespace Zorvat::RudezaGame {

// On every drivable car template. So far only what getting in and out and the
// brake buttons use: the exit points, the door-side flags and the lights.
class PlayerCar : public platform::Component {
 public:
  // The exit point used; the template's own value is the fall-back.
  platform::Ref<platform::Object> corvinPos;
  platform::Ref<platform::Object> corvinPosLeft;
  platform::Ref<platform::Object> corvinPosRight;
  bool leftRaycastchecker = false;  // set: the left door side is blocked
  bool rightRaycastchecker = false;

  // Brake lights; their renderer rules come with the car body.
  void LightOn() {}
  void LightOff() {}
};

}  // namespace Zorvat::RudezaGame
