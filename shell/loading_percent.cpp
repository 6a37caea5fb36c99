/*
 * Advances a timer once a frame and shows it as a percentage through ShowPercent, which the
 * loading screen calls too.
 */
#include "shell/loading_percent.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/app.h"
#include "platform/ui.h"

using namespace platform;

void ShowPercent(const Ref<Text>& text, const Ref<Image>& fill, float percent) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%.0f", percent);
  if (text) text->setText(std::string(digits) + "%");
  if (fill) fill->setFillAmount(percent / 100);
}

void LoadingPercent::start() {
  startRoutine(ShowPercentage());
}

Routine LoadingPercent::ShowPercentage() {
  while (currentTime < duration) {
    currentTime += Time::deltaTime();
    ShowPercent(percentageText, progressBarImage,
                std::clamp(currentTime / duration, 0.0f, 1.0f) * 100);
    co_await nextFrame();
  }
  // A duration of zero or less skips the loop, and with it the division, and goes straight to 100.
  ShowPercent(percentageText, progressBarImage, 100);
}
