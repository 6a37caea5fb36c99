#pragma once

#include "platform/object.h"

namespace Zorvat::RudezaGame {

// A spinning coin that pays once when the player's vehicle drives through it.
class CoinModel : public platform::Component {
 public:
  float yAngle = 1;
  float xAngle = 0;
  float zAngle = 0;
  int coinAmount = 0;

  void update() override;
  void onTriggerEnter(platform::Collider& other) override;

 private:
  // The object goes only at the end of the frame, and a car brings several
  // colliders into the trigger in one step.
  bool paid_ = false;
};

}  // namespace Zorvat::RudezaGame
