/*
 * Answers device queries and requests from the installed backend, or from per-run state that the
 * headless controls set and read. The controls write that state even while a backend is installed,
 * but Device does not read it then. Pointer and back-key input takes two stages: a control sets a
 * pending value, and beforeFrame moves it into the field that Device reads for one frame. HEAD
 * requests wait in a list until beforeFrame resolves them in a later frame.
 */
#include "platform/device.h"

#include <utility>

#include "platform/app.h"
#include "platform/headless/device.h"

namespace platform {

namespace {

struct DeviceState : AppService {
  int systemMemorySize = 4096;
  std::string appVersion = "1.0";
  std::string packageId = "com.zorvat.rudezagame";
  int targetFrameRate = -1;
  int sleepTimeout = 0;
  NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
  std::vector<std::string> openedUrls;
  bool quitRequested = false;
  int wifiSettingsOpened = 0;
  std::optional<std::string> wifiSettingsFailure;
  bool backPressed = false;  // waits for the next frame
  bool backDown = false;
  bool pointerPressed = false, pointerDown = false;
  bool pointerReleased = false, pointerUp = false;
  float pointerMoved = 0, pointerAxis = 0;
  std::vector<std::string> headRequests;
  struct SentHead {
    Async<HttpResult> answer;
    // The frame count at sending, which keeps a request from being answered in that same frame.
    std::uint64_t frame;
  };
  std::vector<SentHead> headsInFlight;
  // While empty, requests stay in flight; a value set later answers the waiting ones too.
  std::optional<HttpResult> headAnswer = HttpResult::Success;

  // A press lasts exactly one frame, like a key read from the input system.
  void beforeFrame() override {
    // Taking the pending value also clears it, so the press is gone at the next frame. Several
    // presses before one frame show as a single one.
    backDown = std::exchange(backPressed, false);
    pointerDown = std::exchange(pointerPressed, false);
    pointerUp = std::exchange(pointerReleased, false);
    pointerAxis = std::exchange(pointerMoved, 0.0f);
    answerHeads();
  }

  void answerHeads() {
    if (!headAnswer || headsInFlight.empty()) return;
    const std::uint64_t now = App::current().time.frameCount;
    std::vector<SentHead> due;
    std::erase_if(headsInFlight, [&](SentHead& h) {
      // A request sent at frame count 10 waits until the count reads 11 or more.
      if (h.frame >= now) return false;
      due.push_back(std::move(h));
      return true;
    });
    // Resolved only after the list is settled, so a request sent in response to an answer can join
    // headsInFlight without disturbing the walk over it.
    for (auto& h : due) h.answer.resolve(*headAnswer);
  }
};

DeviceState& state() {
  return App::current().service<DeviceState>();
}

// Calling backend() gives the slot itself: setBackend assigns to it, and the other methods test it
// on each call, so a change takes effect at once.
constexpr auto backend = installedBackend<DeviceBackend>;

}  // namespace

void Device::setBackend(std::shared_ptr<DeviceBackend> b) {
  backend() = std::move(b);
}

int Device::systemMemorySize() {
  if (const auto& b = backend()) return b->systemMemorySize();
  return state().systemMemorySize;
}
void headless::DeviceControl::setSystemMemorySize(int mb) {
  state().systemMemorySize = mb;
}
// The reference points at the stored string, so a later setAppVersion changes what a holder sees;
// copy it to keep the old text.
const std::string& Device::appVersion() {
  if (const auto& b = backend()) return b->appVersion();
  return state().appVersion;
}
void headless::DeviceControl::setAppVersion(std::string v) {
  state().appVersion = std::move(v);
}
const std::string& Device::packageId() {
  if (const auto& b = backend()) return b->packageId();
  return state().packageId;
}
void headless::DeviceControl::setPackageId(std::string id) {
  state().packageId = std::move(id);
}

int Device::targetFrameRate() {
  if (const auto& b = backend()) return b->targetFrameRate();
  return state().targetFrameRate;
}
void Device::setTargetFrameRate(int fps) {
  if (const auto& b = backend()) return b->setTargetFrameRate(fps);
  state().targetFrameRate = fps;
}
int Device::sleepTimeout() {
  if (const auto& b = backend()) return b->sleepTimeout();
  return state().sleepTimeout;
}
void Device::setSleepTimeout(int timeout) {
  if (const auto& b = backend()) return b->setSleepTimeout(timeout);
  state().sleepTimeout = timeout;
}

NetworkReachability Device::internetReachability() {
  if (const auto& b = backend()) return b->internetReachability();
  return state().reachability;
}
void headless::DeviceControl::setInternetReachability(NetworkReachability r) {
  state().reachability = r;
}

const char* httpResultName(HttpResult result) {
  switch (result) {
    case HttpResult::Success: return "Success";
    case HttpResult::ConnectionError: return "ConnectionError";
    case HttpResult::ProtocolError: return "ProtocolError";
    case HttpResult::DataProcessingError: return "DataProcessingError";
  }
  // Reached only by a value outside the enumerators, such as a cast integer.
  return "ConnectionError";
}

Async<HttpResult> Device::sendHeadRequest(const std::string& url) {
  if (const auto& b = backend()) return b->sendHeadRequest(url);
  DeviceState& s = state();
  s.headRequests.push_back(url);
  Async<HttpResult> answer;
  // The queued answer and the returned one must share one pending result, since answerHeads
  // resolves only the queued one.
  s.headsInFlight.push_back({answer, App::current().time.frameCount});
  return answer;
}
const std::vector<std::string>& headless::DeviceControl::headRequests() {
  return state().headRequests;
}
void headless::DeviceControl::setHeadAnswer(std::optional<HttpResult> answer) {
  state().headAnswer = answer;
}

void Device::openURL(const std::string& url) {
  if (const auto& b = backend()) return b->openURL(url);
  state().openedUrls.push_back(url);
}
const std::vector<std::string>& headless::DeviceControl::openedUrls() {
  return state().openedUrls;
}
void Device::quit() {
  if (const auto& b = backend()) return b->quit();
  // Only notes the request; nothing here ends the run.
  state().quitRequested = true;
}
bool headless::DeviceControl::quitRequested() {
  return state().quitRequested;
}
void Device::openWifiSettings() {
  if (const auto& b = backend()) return b->openWifiSettings();
  DeviceState& s = state();
  // Throws before the count goes up, so wifiSettingsOpened counts only the requests that
  // succeeded.
  if (s.wifiSettingsFailure) throw DeviceError(*s.wifiSettingsFailure);
  ++s.wifiSettingsOpened;
}
void headless::DeviceControl::setWifiSettingsFailure(std::optional<std::string> message) {
  state().wifiSettingsFailure = std::move(message);
}
int headless::DeviceControl::wifiSettingsOpened() {
  return state().wifiSettingsOpened;
}

bool Device::backKeyDown() {
  if (const auto& b = backend()) return b->backKeyDown();
  return state().backDown;
}
// Not visible to backKeyDown until the next beforeFrame.
void headless::DeviceControl::pressBackKey() {
  state().backPressed = true;
}

bool Device::pointerWentDown() {
  if (const auto& b = backend()) return b->pointerWentDown();
  return state().pointerDown;
}
// Independent of pointerWentDown: a press and a release made before the same frame both read true
// in it.
bool Device::pointerWentUp() {
  if (const auto& b = backend()) return b->pointerWentUp();
  return state().pointerUp;
}
float Device::pointerAxisX() {
  if (const auto& b = backend()) return b->pointerAxisX();
  return state().pointerAxis;
}
void headless::DeviceControl::pressPointer() {
  state().pointerPressed = true;
}
void headless::DeviceControl::releasePointer() {
  state().pointerReleased = true;
}
void headless::DeviceControl::movePointer(float dx) {
  // Moves add up until the next frame: 3 and then -1 read as 2.
  state().pointerMoved += dx;
}

}  // namespace platform
