#pragma once

#include <vector>

#include "platform/fwd.h"
#include "platform/object.h"
#include "platform/ref.h"

namespace Zorvat::RudezaGame {
class PlayerCar;
}

// A trigger beside one door. The side stays blocked while anything at all is
// inside: one collider leaving must not free a door another still blocks, or
// getting out could put the character into a wall.
class DoorSideChecker : public platform::Component {
 public:
  platform::Ref<Zorvat::RudezaGame::PlayerCar> car;

  void onTriggerEnter(platform::Collider& other) override;
  void onTriggerExit(platform::Collider& other) override;
  // What leaves by being switched off or destroyed sends no exit.
  void fixedUpdate() override;
  void onDisable() override;

 protected:
  virtual void mark(Zorvat::RudezaGame::PlayerCar& target, bool blocked) = 0;

 private:
  void refresh();
  std::vector<platform::Ref<platform::Collider>> inside_;
};

class LeftChecker : public DoorSideChecker {
 protected:
  void mark(Zorvat::RudezaGame::PlayerCar& target, bool blocked) override;
};

class RightChecker : public DoorSideChecker {
 protected:
  void mark(Zorvat::RudezaGame::PlayerCar& target, bool blocked) override;
};
