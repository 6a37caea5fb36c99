#pragma once

#include "platform/object.h"

// A home slot: a fetched car driven into it stays there for good, under
// "Slot" + id and "CarForSlot" + id.
class CarSlot : public platform::Component {
 public:
  int id = 0;
  int CarID = 0;  // index into LevelManager::dummyCars

  void onTriggerEnter(platform::Collider& other) override;
};
