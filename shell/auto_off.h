#pragma once

#include "platform/object.h"

// Hides its object after 3 s of being shown; the count carries over a hiding.
class AutoOff : public platform::Component {
 public:
  float time = 0;

  void update() override;
};
