#pragma once

#include <vector>

#include "platform/object.h"
#include "platform/ref.h"
#include "platform/run_state.h"

// The in-game car offers, as far as parked cars and getting in use them.
class IngameInapps : public platform::Component {
 public:
  static inline platform::Slot<IngameInapps> Instance;

  std::vector<int> inAppInts;   // offer ids still on offer
  bool OfferCarEnter = false;   // a car granted on foot may be entered
  bool OfferSwitchCar = false;  // a car granted while driving stands in the old one's place

  // Opens the page of offer `id`; the offer panel is not built yet.
  void showInapps(int /*id*/) {}
  // Pushes the next offer back after an ad; the offer timer is not built yet.
  void ResetInappTimer() {}
};
