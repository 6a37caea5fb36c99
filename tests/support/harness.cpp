/*
 * Steps an app by hand and measures waits on its unscaled clock, so they end even at time scale
 * zero.
 */
#include "tests/support/harness.h"

#include "platform/headless/log.h"

namespace testing_support {

Harness::Harness(const platform::SceneRegistry* scenes, std::uint64_t seed,
                 std::shared_ptr<platform::PrefsStore> prefs) {
  platform::headless::LogControl::clear();
  app_ = std::make_unique<platform::App>(platform::App::Config{scenes, std::move(prefs), seed});
}

Harness::~Harness() = default;

void Harness::runFrames(int n, float dt) {
  for (int i = 0; i < n; ++i) app_->step(dt);
}

void Harness::runFor(double seconds, float dt) {
  // The small slack stops rounding in the summed frame times from adding an extra frame.
  double end = app_->time.unscaledTime + seconds - 1e-9;
  while (app_->time.unscaledTime < end) app_->step(dt);
}

bool Harness::runUntil(const std::function<bool()>& done, double limitSeconds, float dt) {
  double end = app_->time.unscaledTime + limitSeconds;
  // Tested before the limit, so a condition met in the last allowed frame still counts, and one
  // already true runs no frame.
  while (!done()) {
    if (app_->time.unscaledTime >= end) return false;
    app_->step(dt);
  }
  return true;
}

}  // namespace testing_support
