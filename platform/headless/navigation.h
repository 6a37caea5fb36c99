#pragma once

#include "platform/navigation.h"

namespace platform::headless {

class NavMeshControl {
 public:
  // Every path that is found comes back without corners.
  static void setFoundPathsEmpty(bool empty);
};

}  // namespace platform::headless
