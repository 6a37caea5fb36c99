#pragma once

#include "platform/object.h"

namespace platform {
class Collider;
}

// On the walking character: water ends the run.
class PlayerTriggers : public platform::Component {
 public:
  bool onetime = false;  // the water has been reported

  void onTriggerEnter(platform::Collider& other) override;
};
