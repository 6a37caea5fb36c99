/*
 * Adds up frame time and hides its object once the sum passes the limit.
 */
#include "shell/auto_off.h"

#include "platform/app.h"

using namespace platform;

namespace {
constexpr float kShownFor = 3;
}

void AutoOff::update() {
  time += Time::deltaTime();
  if (time > kShownFor) {
    // Cleared before hiding, so the next showing gets its full time.
    time = 0;
    object().setActive(false);
  }
}
