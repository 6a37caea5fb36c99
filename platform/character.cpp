/*
 * Turns walk orders into velocity on the object's rigid body. moveTo, setStick and stop only
 * choose the mode, the latest call winning, and fixedUpdate acts on it at each physics step.
 */
#include "platform/character.h"

#include <algorithm>
#include <cmath>

#include "platform/physics.h"

namespace platform {

void WalkingCharacter::moveTo(Vec3 target) {
  mode_ = Mode::Target;
  target_ = target;
  arrived_ = false;
}

void WalkingCharacter::setStick(float x, float y) {
  stickX_ = std::clamp(x, -1.0f, 1.0f);
  stickY_ = std::clamp(y, -1.0f, 1.0f);
  mode_ = (stickX_ != 0 || stickY_ != 0) ? Mode::Stick : Mode::Idle;
  arrived_ = false;
}

void WalkingCharacter::stop() {
  mode_ = Mode::Idle;
  stickX_ = stickY_ = 0;
  arrived_ = false;
}

Rigidbody* WalkingCharacter::rigidbody() const {
  return getComponent<Rigidbody>();
}

void WalkingCharacter::fixedUpdate() {
  Rigidbody* rb = rigidbody();
  // The mode is kept, so an unfinished walk goes on once the body is no longer kinematic.
  if (!rb || rb->isKinematic) return;
  const float dt = Time::fixedDeltaTime();
  Vec3 step{};  // horizontal velocity
  if (mode_ == Mode::Target) {
    Vec3 to = target_ - transform().position();
    to.y = 0;
    const float dist = to.magnitude();
    // Arrival leaves step at zero, which halts the body below.
    if (dist <= arriveDistance) {
      mode_ = Mode::Idle;
      arrived_ = true;
    } else {
      // Lands on the target rather than stepping past it.
      step = to / dist * std::min(walkSpeed, dist / dt);
    }
  } else if (mode_ == Mode::Stick) {
    Vec3 dir{stickX_, 0, stickY_};
    // A full diagonal (1, 1) has length 1.41 and is cut to 1; (0.5, 0) stays and walks at half
    // speed.
    if (dir.magnitude() > 1) dir = dir.normalized();
    step = dir * walkSpeed;
  }
  // A near-zero step has no direction, so the last facing is kept.
  if (step.sqrMagnitude() > 1e-8f) transform().setRotation(Quat::lookRotation(step.normalized()));
  // Keeps the vertical velocity, so gravity still works.
  rb->velocity = {step.x, rb->velocity.y, step.z};
}

Object& buildWalkingCharacter(const std::string& name) {
  Object& o = Object::create(name);
  o.setTag("Player");
  o.addComponent<Rigidbody>();
  auto& box = o.addComponent<BoxCollider>();
  box.size = {0.6f, 1.8f, 0.6f};
  box.center = {0, 0.9f, 0};
  o.addComponent<WalkingCharacter>();
  return o;
}

}  // namespace platform
