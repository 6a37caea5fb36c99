#pragma once

#include <functional>
#include <memory>

#include "platform/app.h"

namespace platform {

class Image;

// Default easing of every tween is Ease::OutQuad.
enum class Ease { Linear, InQuad, OutQuad, InOutQuad, OutCubic, OutBack };
float evaluate(Ease ease, float t);

struct TweenRecord;

// Handle to a running tween. A tween captures its end value when created;
// zero duration applies at once (also on an inactive object). A tween whose
// target is gone ends quietly, without its completion action.
class Tween {
 public:
  Tween() = default;
  explicit Tween(std::shared_ptr<TweenRecord> r) : r_(std::move(r)) {}
  Tween& setEase(Ease ease);
  Tween& setDelay(float seconds);
  Tween& setUnscaled(bool unscaled = true);  // real time instead of game time
  Tween& onComplete(std::function<void()> action);
  void kill();
  bool active() const;

 private:
  std::shared_ptr<TweenRecord> r_;
};

namespace tweens {
Tween move(Object& target, Vec3 worldEnd, float duration);
Tween localMove(Object& target, Vec3 localEnd, float duration);
Tween rotate(Object& target, Quat worldEnd, float duration);  // shortest way
Tween scale(Object& target, Vec3 end, float duration);
Tween fill(Image& target, float end, float duration);
// Calls onUpdate with values from `from` to `to`; ends with `target` if given.
Tween value(float from, float to, float duration, std::function<void(float)> onUpdate,
            Object* target = nullptr);
// Runs after `delaySeconds` of real time.
Tween delayedCall(float delaySeconds, std::function<void()> action, Object* target = nullptr);
// Kills every tween on the target (without completion actions).
void kill(Object& target);
int activeCount();
}  // namespace tweens

}  // namespace platform
