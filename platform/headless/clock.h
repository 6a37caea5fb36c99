#pragma once

#include "platform/clock.h"

namespace platform::headless {

// The test controls of the headless clock (and the runner's --clock).
class ClockControl {
 public:
  // The clock reads `t` now, and moves on from there.
  static void set(DateTime t);
  // The clock jumps by `span` (back, for a negative one).
  static void advance(TimeSpan span);
};

}  // namespace platform::headless
