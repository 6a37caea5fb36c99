#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/app.h"
#include "platform/log.h"
#include "platform/prefs.h"

namespace testing_support {

// An app on the memory store (unless given one) with a fixed seed. Builds a
// small fixture through `scenes`, or runs the game's scenes.
class Harness {
 public:
  explicit Harness(const platform::SceneRegistry* scenes = nullptr, std::uint64_t seed = 1,
                   std::shared_ptr<platform::PrefsStore> prefs = nullptr);
  ~Harness();

  platform::App& app() { return *app_; }
  platform::PrefsStore& prefs() { return app_->prefs(); }

  void runFrames(int n, float dt = 1.0f / 60.0f);
  // Runs frames of `dt` until `seconds` of real time have passed.
  void runFor(double seconds, float dt = 1.0f / 60.0f);
  // Runs until the predicate holds; false if `limitSeconds` of real time pass first.
  bool runUntil(const std::function<bool()>& done, double limitSeconds, float dt = 1.0f / 60.0f);

 private:
  std::unique_ptr<platform::App> app_;
};

}  // namespace testing_support
