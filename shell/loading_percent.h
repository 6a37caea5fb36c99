#pragma once

#include "platform/object.h"
#include "platform/ref.h"
#include "platform/routine.h"

namespace platform {
class Text;
class Image;
}  // namespace platform

// A timed progress display that loads nothing.
class LoadingPercent : public platform::Component {
 public:
  platform::Ref<platform::Text> percentageText;
  platform::Ref<platform::Image> progressBarImage;
  float duration = 5;
  float currentTime = 0;

  void start() override;

 private:
  platform::Routine ShowPercentage();
};
