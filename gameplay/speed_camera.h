#pragma once

#include <vector>

#include "platform/fwd.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/routine.h"
#include "platform/ui.h"

namespace Zorvat::RudezaGame {

// A rewarding speed camera: a capture at or above `speed` waits for the
// reward panel that the capture display's flash opens.
class SpeedCamera : public platform::Component {
 public:
  int speed = 0;  // km/h; equal counts as captured

  void onTriggerEnter(platform::Collider& other) override;
};

// The capture display's flash; it runs each time the display is shown and
// ends by hiding it.
class EffectFadout : public platform::Component {
 public:
  platform::Ref<platform::Image> objectTMP;  // the overlay

  void onEnable() override;
  platform::Routine enumerator();
};

}  // namespace Zorvat::RudezaGame

// A display-only camera: colours the capture line and lights its own effect.
class cameraDetector : public platform::Component {
 public:
  int speed = 0;
  std::vector<platform::Color> colors;  // 0: too low, 1: captured
  platform::Ref<platform::Object> captureEffect;

  void start() override;  // checks the colours
  void onTriggerEnter(platform::Collider& other) override;

 private:
  bool misconfigured_ = false;
};
