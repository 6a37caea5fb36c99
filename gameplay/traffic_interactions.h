#pragma once

#include "platform/fwd.h"
#include "platform/object.h"
#include "platform/ref.h"

// At a traffic car's front: holds the car still while something on
// `CollisionLayers` stands within 5 m ahead. It writes the body's kinematic
// flag every frame (set: held still), over any other writer.
class AiCollisionCheck : public platform::Component {
 public:
  platform::Ref<platform::TrafficCar> car;
  int CollisionLayers = 0;  // the layers that block

  void update() override;
};

// On the traffic car's body, with a trigger: a hard hit by the player's car
// wrecks it, counts for a running wrecking mission and is logged.
class Collisions : public platform::Component {
 public:
  int CarId = 0;  // its wreck in ModeHandler::DestroyedVehilces

  void onEnable() override;  // a reused car can be wrecked again
  void onTriggerStay(platform::Collider& other) override;

 private:
  bool Wreck();
  bool hit_ = false;  // once per appearance, however many colliders hit it
};

// On a wreck: thrown up as it appears, gone 7 s later.
class DestroyedVehicle : public platform::Component {
 public:
  float Force = 5000;  // upward impulse

  void start() override;
  void CarDestroy();
};
