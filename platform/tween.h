#pragma once

#include <functional>
#include <memory>

#include "platform/app.h"

namespace platform {

class Image;

// Default easing of every tween is Ease::OutQuad. OutFlash is a quick
// sine-shaped ease-out. evaluate clamps t to 0..1; OutBack overshoots.
enum class Ease { Linear, InQuad, OutQuad, InOutQuad, OutCubic, OutBack, OutFlash };
float evaluate(Ease ease, float t);

struct TweenRecord;

// Handle to a running tween. Tweens advance after routines, before late
// update, also on inactive objects; one created during a frame advances in
// that frame's step (one created by a completion action, in the next). A tween
// captures its end value when created and its start value when it starts to
// run (its first step after the delay).
// Zero duration applies the end value in the creating call (also on an
// inactive object); its completion action, attached before or after, runs at
// the next tween step. A tween whose target is gone (or being destroyed) ends
// quietly, without its completion action; so does a killed one.
class Tween {
 public:
  Tween() = default;
  explicit Tween(std::shared_ptr<TweenRecord> r) : r_(std::move(r)) {}
  Tween& setEase(Ease ease);
  Tween& setDelay(float seconds);
  Tween& setUnscaled(bool unscaled = true);  // real time instead of game time
  Tween& onComplete(std::function<void()> action);
  void kill();
  bool active() const;  // until it completes, is killed or loses its target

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
// Runs after `delaySeconds` of real time (ignores the time scale); with
// `target`, only while the target lives.
Tween delayedCall(float delaySeconds, std::function<void()> action, Object* target = nullptr);
// Kills every tween on the target (without completion actions).
void kill(Object& target);
int activeCount();  // tweens and delayed calls that have not ended
}  // namespace tweens

}  // namespace platform
