/*
 * Advances tweens and delayed calls once a frame. The functions in `tweens` fill a TweenRecord and
 * pass it to add(), which queues it in the TweenService and returns a Tween handle sharing the
 * same record, so the handle's setters act on the queued tween in place. Ending is a flag:
 * completion, a kill or a lost target sets `ended`, and the service drops flagged records after
 * its pass over the list.
 */
#include "platform/tween.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/ui.h"

namespace platform {

// One record serves every kind: the V pair is for moves and scale, the Q pair for rotation, the F
// pair for fill and value tweens, and `action` for delayed calls.
struct TweenRecord {
  enum class Kind { Move, LocalMove, Rotate, Scale, Fill, Value, Call };
  Kind kind = Kind::Value;
  // Tells a tween made without a target from one whose target is gone; `object` reads empty in
  // both cases.
  bool hasTarget = false;
  Ref<Object> object;
  Ref<Image> image;
  double duration = 0;
  double delay = 0;
  double elapsed = 0;
  Ease ease = Ease::OutQuad;
  bool unscaled = false;
  bool running = false;  // past its delay, start value captured
  bool ended = false;
  Vec3 fromV, toV;
  Quat fromQ, toQ;
  float fromF = 0, toF = 0;
  std::function<void(float)> onUpdate;
  std::function<void()> action;  // a delayed call's
  std::function<void()> onComplete;

  // A fill also ends when its image component goes while the object lives on.
  bool targetGone() const {
    if (!hasTarget) return false;
    Object* o = object.get();
    if (!o || o->destroying()) return true;
    return kind == Kind::Fill && !image;
  }

  // Uses the target unchecked: advance() has tested targetGone() earlier in the same step.
  void captureStart() {
    switch (kind) {
      case Kind::Move: fromV = object->transform().position(); break;
      case Kind::LocalMove: fromV = object->transform().localPosition(); break;
      case Kind::Rotate: fromQ = object->transform().rotation(); break;
      case Kind::Scale: fromV = object->transform().localScale(); break;
      case Kind::Fill: fromF = image->fillAmount(); break;
      case Kind::Value:
      case Kind::Call: break;  // a value tween's start is given
    }
  }

  // `k` is the eased fraction and passes 1 under OutBack. A value tween from 0 to 10 then hands
  // out about 11 at its peak, while a fill is clamped by setFillAmount.
  void apply(float k) {
    Transform* t = object ? &object->transform() : nullptr;
    switch (kind) {
      case Kind::Move: t->setPosition(lerp(fromV, toV, k)); break;
      case Kind::LocalMove: t->setLocalPosition(lerp(fromV, toV, k)); break;
      case Kind::Rotate: t->setRotation(slerp(fromQ, toQ, k)); break;
      case Kind::Scale: t->setLocalScale(lerp(fromV, toV, k)); break;
      case Kind::Fill: image->setFillAmount(fromF + (toF - fromF) * k); break;
      case Kind::Value:
        if (onUpdate) onUpdate(fromF + (toF - fromF) * k);
        break;
      case Kind::Call: break;
    }
  }

  // Exact end values: lerp at 1 may miss them by a rounding step.
  void applyEnd() {
    Transform* t = object ? &object->transform() : nullptr;
    switch (kind) {
      case Kind::Move: t->setPosition(toV); break;
      case Kind::LocalMove: t->setLocalPosition(toV); break;
      case Kind::Rotate: t->setRotation(toQ); break;
      case Kind::Scale: t->setLocalScale(toV); break;
      case Kind::Fill: image->setFillAmount(toF); break;
      case Kind::Value:
        if (onUpdate) onUpdate(toF);
        break;
      case Kind::Call: break;
    }
  }
};

namespace {

// Slack in seconds: summed frame steps can fall a rounding error short of the delay or duration,
// which would cost one more frame.
constexpr double kEpsilon = 1e-6;

class TweenService : public AppService {
 public:
  std::vector<std::shared_ptr<TweenRecord>> records;

  void afterRoutines(float dt, float unscaledDt) override {
    // Completion actions may start tweens: those wait for the next step.
    const size_t n = records.size();
    // Records are only dropped below, so each stays alive while it runs.
    for (size_t i = 0; i < n; ++i) {
      // Refers to the record, not to its slot in the vector: a callback that adds a tween may move
      // the slots.
      TweenRecord& r = *records[i];
      // `ended` is tested at each record's turn, so a tween killed by an earlier callback of this
      // pass no longer runs.
      if (!r.ended) advance(r, r.unscaled ? unscaledDt : dt);
    }
    std::erase_if(records, [](const std::shared_ptr<TweenRecord>& r) { return r->ended; });
  }

 private:
  static void advance(TweenRecord& r, double step) {
    if (r.targetGone()) {
      r.ended = true;
      return;
    }
    if (r.delay > 0) {
      if (step + kEpsilon < r.delay) {
        r.delay -= step;
        return;
      }
      // What is left of the step after the delay counts towards the run: a delay of 0.05 and a
      // step of 0.08 leave 0.03. The max covers a step that passed only through the epsilon.
      step = std::max(0.0, step - r.delay);
      r.delay = 0;
    }
    if (!r.running) {
      r.running = true;
      r.captureStart();
    }
    r.elapsed += step;
    if (r.duration > 0 && r.elapsed + kEpsilon < r.duration) {
      r.apply(evaluate(r.ease, static_cast<float>(r.elapsed / r.duration)));
      return;
    }
    // Zero duration applied its end value when it was created.
    if (r.duration > 0) r.applyEnd();
    // Marked ended and emptied before the actions run, so they see a finished tween, and what the
    // closures hold is let go even if a handle keeps the record.
    r.ended = true;
    auto action = std::move(r.action);
    auto done = std::move(r.onComplete);
    if (action) action();
    if (done) done();
  }
};

TweenService& service() {
  return App::current().service<TweenService>();
}

// A zero-duration tween is still queued, since its completion action waits for the next step. Its
// end value is applied here, before the caller can set a delay, so a delay then holds back only
// the completion.
Tween add(std::shared_ptr<TweenRecord> r, float duration) {
  r->duration = std::max(0.0f, duration);
  if (r->duration <= 0 && !r->targetGone()) r->applyEnd();
  service().records.push_back(r);
  return Tween(std::move(r));
}

std::shared_ptr<TweenRecord> onObject(TweenRecord::Kind kind, Object& target) {
  auto r = std::make_shared<TweenRecord>();
  r->kind = kind;
  r->hasTarget = true;
  r->object = Ref<Object>(target);
  return r;
}

}  // namespace

// The two halves of InOutQuad mirror each other: 0.25 gives 0.125 and 0.75 gives 0.875. OutBack
// peaks at about 1.1 near t = 0.58 and comes back to 1.
float evaluate(Ease ease, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return t * (2 - t);
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case Ease::OutCubic: {
      float u = 1 - t;
      return 1 - u * u * u;
    }
    case Ease::OutBack: {
      constexpr float c1 = 1.70158f, c3 = c1 + 1;
      float u = t - 1;
      return 1 + c3 * u * u * u + c1 * u * u;
    }
    case Ease::OutFlash: return std::sin(t * kPi / 2);
  }
  return t;
}

// Only elapsed time is kept, so a new ease in mid-run makes the value jump to the new curve.
Tween& Tween::setEase(Ease ease) {
  if (r_) r_->ease = ease;
  return *this;
}

Tween& Tween::setDelay(float seconds) {
  // Ignored once running, because the start value has been captured by then.
  if (r_ && !r_->running) r_->delay = std::max(0.0f, seconds);
  return *this;
}

Tween& Tween::setUnscaled(bool unscaled) {
  if (r_) r_->unscaled = unscaled;
  return *this;
}

Tween& Tween::onComplete(std::function<void()> action) {
  if (r_ && !r_->ended) r_->onComplete = std::move(action);
  return *this;
}

void Tween::kill() {
  if (r_) r_->ended = true;
}

bool Tween::active() const {
  return r_ && !r_->ended && !r_->targetGone();
}

namespace tweens {

Tween move(Object& target, Vec3 worldEnd, float duration) {
  auto r = onObject(TweenRecord::Kind::Move, target);
  r->toV = worldEnd;
  return add(std::move(r), duration);
}

Tween localMove(Object& target, Vec3 localEnd, float duration) {
  auto r = onObject(TweenRecord::Kind::LocalMove, target);
  r->toV = localEnd;
  return add(std::move(r), duration);
}

Tween rotate(Object& target, Quat worldEnd, float duration) {
  auto r = onObject(TweenRecord::Kind::Rotate, target);
  // Normalised so that both slerp and the exact end value work with a unit quaternion.
  r->toQ = worldEnd.normalized();
  return add(std::move(r), duration);
}

Tween scale(Object& target, Vec3 end, float duration) {
  auto r = onObject(TweenRecord::Kind::Scale, target);
  r->toV = end;
  return add(std::move(r), duration);
}

Tween fill(Image& target, float end, float duration) {
  auto r = onObject(TweenRecord::Kind::Fill, target.object());
  r->image = Ref<Image>(target);
  r->toF = end;
  return add(std::move(r), duration);
}

Tween value(float from, float to, float duration, std::function<void(float)> onUpdate,
            Object* target) {
  auto r = target ? onObject(TweenRecord::Kind::Value, *target) : std::make_shared<TweenRecord>();
  r->kind = TweenRecord::Kind::Value;
  r->fromF = from;
  r->toF = to;
  r->onUpdate = std::move(onUpdate);
  return add(std::move(r), duration);
}

// The wait is the record's duration, not its delay, so a setDelay on the handle adds to it.
// `action` runs when the duration ends, just before any onComplete.
Tween delayedCall(float delaySeconds, std::function<void()> action, Object* target) {
  auto r = target ? onObject(TweenRecord::Kind::Call, *target) : std::make_shared<TweenRecord>();
  r->kind = TweenRecord::Kind::Call;
  r->unscaled = true;
  r->action = std::move(action);
  return add(std::move(r), delaySeconds);
}

void kill(Object& target) {
  for (auto& r : service().records)
    if (r->hasTarget && r->object == &target) r->ended = true;
}

// Filters as Tween::active() does, because ended records stay in the list until the next pass.
int activeCount() {
  const auto& records = service().records;
  return static_cast<int>(std::count_if(
      records.begin(), records.end(), [](const auto& r) { return !r->ended && !r->targetGone(); }));
}

}  // namespace tweens

}  // namespace platform
