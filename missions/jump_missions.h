#pragma once

#include <vector>

#include "platform/fwd.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/routine.h"
#include "platform/run_state.h"

// Watches the driven car for airborne phases, shows their air time and
// distance, and reports each landing as a stunt while a mission runs.
class JumpMissions : public platform::Component {
 public:
  static inline platform::Slot<JumpMissions> Instance;

  platform::Ref<platform::Rigidbody> carRigidbody;
  platform::Vec3 startPosition{};
  bool isJumping = false;
  float jumpDistance = 0;
  bool CanJump = false;  // set: tracking paused
  std::vector<platform::Ref<platform::Object>> Stunts;
  bool onetimeStuntOn = false;
  platform::Ref<platform::Text> TextJumpHeight;
  platform::Ref<platform::Text> TextJumpDistance;
  float AirTime = 0;

  void awake() override;
  void start() override;
  void update() override;

  void StuntsOff();
  void StuntsOn();
  bool IsCarInAir() const;
  void StartJump();
  void UpdateJump();
  void EndJump();
  platform::Routine _TextOff();
};
