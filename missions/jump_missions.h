#pragma once

#include "platform/object.h"
#include "platform/ref.h"
#include "platform/run_state.h"

namespace platform {
class Rigidbody;
}

// The stunt-jump tracker; the open world only hands it the driven car's body.
class JumpMissions : public platform::Component {
 public:
  static inline platform::Ref<JumpMissions> Instance;

  platform::Ref<platform::Rigidbody> carRigidbody;
  bool CanJump = false;  // set: tracking paused
  bool onetimeStuntOn = false;
};

inline const platform::OnNewRun kJumpMissionsRun{[] { JumpMissions::Instance.reset(); }};
