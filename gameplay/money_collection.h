#pragma once

#include "platform/fwd.h"
#include "platform/object.h"
#include "platform/ref.h"

namespace Zorvat::RudezaGame {

// A money pickup on the road: the player's car drives through it, the money
// animation plays and the 2x button shows.
class MoneyCollection : public platform::Component {
 public:
  void onTriggerEnter(platform::Collider& other) override;

 private:
  bool taken_ = false;  // a car brings several colliders in one step
};

// On the money animation: its end pops the coin image and pays 50 coins.
class MoneyAnimOff : public platform::Component {
 public:
  platform::Ref<platform::Object> MoneyPng;

  void AnimOff();  // bound to the animation's end
};

}  // namespace Zorvat::RudezaGame
