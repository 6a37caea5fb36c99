#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/device.h"

namespace platform::headless {

// The test controls of the headless device: set each fact, read what the
// game asked of the system, press the back key and the pointer.
class DeviceControl {
 public:
  static void setSystemMemorySize(int mb);
  static void setAppVersion(std::string v);
  static void setPackageId(std::string id);
  static void setInternetReachability(NetworkReachability r);

  static const std::vector<std::string>& headRequests();
  // The answer HEAD requests get from now on; none leaves them pending.
  static void setHeadAnswer(std::optional<HttpResult> answer);

  static const std::vector<std::string>& openedUrls();
  static bool quitRequested();
  static int wifiSettingsOpened();
  // From now on, every Wi-Fi settings request fails with `message` (none: succeeds).
  static void setWifiSettingsFailure(std::optional<std::string> message);

  // Each shows during the one frame after it (see Device).
  static void pressBackKey();
  static void pressPointer();
  static void releasePointer();
  static void movePointer(float dx);
};

}  // namespace platform::headless
