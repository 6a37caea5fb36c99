#pragma once

#include <string>

#include "platform/app.h"
#include "platform/math.h"

namespace platform {

class Rigidbody;

// The walking character: walks on the ground plane toward a point or by its
// on-screen stick, through its object's rigid body. Still while kinematic.
class WalkingCharacter : public Component {
 public:
  float walkSpeed = 4;          // m/s
  float arriveDistance = 0.3f;  // m

  void moveTo(Vec3 target);
  // World x and z, each -1 to 1; (0, 0) stands still.
  void setStick(float x, float y);
  void stop();
  // Reached the target of the last moveTo.
  bool arrived() const { return arrived_; }

  Rigidbody* rigidbody() const;
  void fixedUpdate() override;

 private:
  enum class Mode { Idle, Target, Stick };
  Mode mode_ = Mode::Idle;
  Vec3 target_;
  float stickX_ = 0, stickY_ = 0;
  bool arrived_ = false;
};

// Tagged "Player", with a rigid body (gravity on) and a box collider.
Object& buildWalkingCharacter(const std::string& name);

}  // namespace platform
