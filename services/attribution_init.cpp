/*
 * Builds a configuration with two logging callbacks, then runs the SDK's pre-initialisation and
 * initialisation in that order with the same key.
 */
#include "services/attribution_init.h"

#include "platform/attribution.h"
#include "platform/log.h"

using namespace platform;

void AttributionInit::start() {
  Attribution::Config config;
  config.logging = true;
  config.onInitCompleted = [](const std::string& code) {
    Log::info("initialization Success: " + code);
  };
  config.onAttribution = [](int errorCode, const std::string& data) {
    if (errorCode != 0)
      Log::info("errorCode = " + std::to_string(errorCode));
    else
      Log::info("attSuccessCallback =" + data);
  };
  Attribution::preInit(AppKey);
  // The configuration is moved away here, so its fields must be set before this call.
  Attribution::init(AppKey, std::move(config), {.enabled = true});
}
