#pragma once

#include <string>
#include <vector>

#include "platform/attribution.h"

namespace platform::headless {

// The headless attribution SDK records the start-up calls and impressions of
// the current run of the app; these raise its two callbacks.
class AttributionControl {
 public:
  static const std::vector<Attribution::Call>& calls();
  static const std::vector<Attribution::AdImpression>& adImpressions();
  // The SDK answers through the callbacks of the last init; nothing happens
  // before an init.
  static void completeInit(const std::string& code);
  static void reportAttribution(int errorCode, const std::string& data);
};

}  // namespace platform::headless
