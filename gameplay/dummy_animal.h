#pragma once

#include "platform/fwd.h"
#include "platform/object.h"

// An idle animal in the world: the walking character standing at it is
// offered the swap to that pet.
class DummyAnimal : public platform::Component {
 public:
  int AnimalId = 0;  // the pet it stands for

  void onTriggerEnter(platform::Collider& other) override;
  void onTriggerExit(platform::Collider& other) override;
};
