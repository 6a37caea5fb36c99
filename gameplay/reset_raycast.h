#pragma once

#include "platform/math.h"
#include "platform/object.h"
#include "platform/ref.h"

namespace Zorvat::RudezaGame {
class PlayerCar;
}

// One probe of a car's reset chain. It looks once, in the first frame it is
// on, and switches itself off: a clear ray picks its reset point and moves the
// driven car there, a blocked one hands over to the next probe.
class LeftRaycast : public platform::Component {
 public:
  float distance = 0;
  platform::Ref<platform::Object> Next;  // may be empty
  int layers = 0;
  int ResetNumber = 0;  // into Player's ResetPositions
  platform::Ref<Zorvat::RudezaGame::PlayerCar> Player;

  void update() override;
};

// The same probe for any object: moves Player to ResetPos.
class ResetRaycastCheck : public platform::Component {
 public:
  float distance = 0;
  platform::Ref<platform::Object> Next;
  int layers = 0;
  platform::Ref<platform::Object> Player;
  platform::Ref<platform::Object> ResetPos;

  void update() override;
};

// Moves the driven car resetDistance along the first free world axis.
class RaycastChecking : public platform::Component {
 public:
  float resetDistance = 5;
  int obstacleLayer = 0;

  void ResetCarPosition();
};
