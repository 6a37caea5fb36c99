#pragma once

#include <memory>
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

class DeviceBackend;

enum class HttpResult { Success, ConnectionError, ProtocolError, DataProcessingError };
const char* httpResultName(HttpResult result);

// Device and app facts and requests, per run of the app. Defaults: 4096 MB,
// version "1.0", package "com.zorvat.rudezagame", frame rate -1 (platform
// default), sleep timeout 0 (the system setting), reachable via local area
// network, HEAD requests answered with success.
class Device {
 public:
  static constexpr int kNeverSleep = -1;

  static int systemMemorySize();  // MB
  static const std::string& appVersion();
  static const std::string& packageId();

  static int targetFrameRate();
  static void setTargetFrameRate(int fps);
  static int sleepTimeout();
  static void setSleepTimeout(int timeout);

  static NetworkReachability internetReachability();
  // One HEAD request, with no time-out of its own: answered in the frame
  // after it was sent, or never while the device has no answer for it.
  static Async<HttpResult> sendHeadRequest(const std::string& url);

  static void openURL(const std::string& url);
  static void quit();
  // Throws DeviceError when the system turns the request down.
  static void openWifiSettings();

  // The back key: true during the one frame after it was pressed (from that
  // frame's start to the next frame's start).
  static bool backKeyDown();

  // The primary pointer (first finger or left mouse button), read like the
  // back key: a press, a release or a move shows during the one frame after
  // it happened. The axis is the horizontal movement in that frame.
  static bool pointerWentDown();
  static bool pointerWentUp();
  static float pointerAxisX();

  // The device behind the calls, for the whole process; null (the default)
  // is the headless one.
  static void setBackend(std::shared_ptr<DeviceBackend> backend);
};

// What a binding implements to put the engine's device behind Device; each
// call is Device's of the same name.
class DeviceBackend {
 public:
  virtual ~DeviceBackend() = default;
  virtual int systemMemorySize() = 0;
  virtual const std::string& appVersion() = 0;
  virtual const std::string& packageId() = 0;
  virtual int targetFrameRate() = 0;
  virtual void setTargetFrameRate(int fps) = 0;
  virtual int sleepTimeout() = 0;
  virtual void setSleepTimeout(int timeout) = 0;
  virtual NetworkReachability internetReachability() = 0;
  virtual Async<HttpResult> sendHeadRequest(const std::string& url) = 0;
  virtual void openURL(const std::string& url) = 0;
  virtual void quit() = 0;
  virtual void openWifiSettings() = 0;
  virtual bool backKeyDown() = 0;
  virtual bool pointerWentDown() = 0;
  virtual bool pointerWentUp() = 0;
  virtual float pointerAxisX() = 0;
};

}  // namespace platform
