#pragma once

#include <string>
#include <vector>

#include "platform/analytics.h"
#include "platform/signal.h"

namespace platform::headless {

// The headless analytics SDK records every event, in order, for the current
// run of the app (collection on or off).
class AnalyticsControl {
 public:
  static const std::vector<Analytics::Event>& events();
  static int count(const std::string& name);
  // Told of each event after it is recorded; for the current run.
  static Signal<const Analytics::Event&>& onEvent();
};

}  // namespace platform::headless
