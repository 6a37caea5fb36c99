#pragma once

#include "platform/object.h"
#include "platform/ref.h"
#include "platform/run_state.h"

// The rating prompt; its popup is not built yet.
class RateUsManager : public platform::Component {
 public:
  static inline platform::Slot<RateUsManager> instance;

  void ShowRateUs() {}
};
