#include "shell/loading_percent.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/app.h"
#include "platform/ui.h"

using namespace platform;

void LoadingPercent::start() {
  startRoutine(ShowPercentage());
}

Routine LoadingPercent::ShowPercentage() {
  while (currentTime < duration) {
    currentTime += Time::deltaTime();
    const float percent = std::clamp(currentTime / duration, 0.0f, 1.0f) * 100;
    char digits[16];
    std::snprintf(digits, sizeof digits, "%.0f", percent);
    if (percentageText) percentageText->setText(std::string(digits) + "%");
    if (progressBarImage) progressBarImage->setFillAmount(percent / 100);
    co_await nextFrame();
  }
  if (percentageText) percentageText->setText("100%");
  if (progressBarImage) progressBarImage->setFillAmount(1);
}
