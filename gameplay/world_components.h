#pragma once

#include "platform/object.h"
#include "platform/ref.h"

// Turns about the vertical to face the player's car while it is farther than
// `stoppingDistance`; takes the driven car when it has no target.
class playerLook : public platform::Component {
 public:
  platform::Ref<platform::Object> playerObject;
  float stoppingDistance = 20;

  void update() override;
};

// Gives the camera on its object the per-layer draw distances when it starts.
class CullDistance : public platform::Component {
 public:
  void start() override;
};

// Spins its object about its own vertical axis.
class moveObstacle : public platform::Component {
 public:
  float speed = 5;  // degrees per second of game time

  void update() override;
};
