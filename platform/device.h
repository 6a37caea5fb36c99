#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/async.h"

namespace platform {

enum class NetworkReachability {
  NotReachable,
  ReachableViaCarrierDataNetwork,
  ReachableViaLocalAreaNetwork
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
  static void openWifiSettings();
  static int wifiSettingsOpened();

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
