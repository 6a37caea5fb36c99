/*
 * Re-aims the object at its target on each update; without a target its rotation is left alone.
 */
#include "shell/look_at.h"

using namespace platform;

void LookAt::update() {
  if (Target) transform().lookAt(Target->transform().position(), Vec3::up());
}
