#pragma once

#include "platform/fwd.h"
#include "platform/object.h"

// On the walking character: water ends the run.
class PlayerTriggers : public platform::Component {
 public:
  bool onetime = false;  // the water has been reported

  void onTriggerEnter(platform::Collider& other) override;
};
