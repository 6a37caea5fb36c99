#pragma once

#include "platform/fwd.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/routine.h"

// Writes `percent` with no decimals followed by "%" and fills to percent / 100;
// either widget may be missing.
void ShowPercent(const platform::Ref<platform::Text>& text,
                 const platform::Ref<platform::Image>& fill, float percent);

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
