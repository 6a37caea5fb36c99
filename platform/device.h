#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/async.h"

namespace platform {

enum class NetworkReachability {
  NotReachable,
  ReachableViaCarrierDataNetwork,
  ReachableViaLocalAreaNetwork
};

// A device request the system turned down; what() holds its message.
class DeviceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class HttpResult { Success, ConnectionError, ProtocolError, DataProcessingError };
const char* httpResultName(HttpResult result);

// Device and app facts and requests, per run of the app. Each setter is the
// test control. Defaults: 4096 MB, version "1.0", package
// "com.zorvat.rudezagame", frame rate -1 (platform default), sleep timeout 0
// (the system setting), reachable via local area network, HEAD requests
// answered with success.
class Device {
 public:
  static constexpr int kNeverSleep = -1;

  static int systemMemorySize();  // MB
  static void setSystemMemorySize(int mb);
  static const std::string& appVersion();
  static void setAppVersion(std::string v);
  static const std::string& packageId();
  static void setPackageId(std::string id);

  static int targetFrameRate();
  static void setTargetFrameRate(int fps);
  static int sleepTimeout();
  static void setSleepTimeout(int timeout);

  static NetworkReachability internetReachability();
  static void setInternetReachability(NetworkReachability r);
  // One HEAD request, with no time-out of its own: answered in the frame
  // after it was sent with the answer set then, or never while there is none.
  static Async<HttpResult> sendHeadRequest(const std::string& url);
  static const std::vector<std::string>& headRequests();
  static void setHeadAnswer(std::optional<HttpResult> answer);

  static void openURL(const std::string& url);
  static const std::vector<std::string>& openedUrls();
  static void quit();
  static bool quitRequested();
  // Throws DeviceError while a failure is set.
  static void openWifiSettings();
  static int wifiSettingsOpened();
  // From now on, every Wi-Fi settings request fails with `message` (none: succeeds).
  static void setWifiSettingsFailure(std::optional<std::string> message);

  // The back key: true during the one frame after pressBackKey (from that
  // frame's start to the next frame's start).
  static bool backKeyDown();
  static void pressBackKey();

  // The primary pointer (first finger or left mouse button), read like the
  // back key: a press, a release or a move shows during the one frame after
  // its test control. The axis is the horizontal movement in that frame.
  static bool pointerWentDown();
  static bool pointerWentUp();
  static float pointerAxisX();
  static void pressPointer();
  static void releasePointer();
  static void movePointer(float dx);
};

}  // namespace platform
