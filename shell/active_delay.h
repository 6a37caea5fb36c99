#pragma once

#include "platform/object.h"

// Leaves its object at scale 0 with its image off whenever it is hidden, so
// the next showing starts from nothing.
class ActiveDelay : public platform::Component {
 public:
  void onDisable() override;
};
