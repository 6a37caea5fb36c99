#include "gameplay/dog_controller.h"

#include <algorithm>

#include "gameplay/mode_handler.h"
#include "platform/audio.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "shell/game_manager.h"

using namespace platform;
using Zorvat::RudezaGame::ModeHandler;

namespace {

constexpr float kIdleBelow = 0.1f;    // m/s of the character
constexpr float kBallReached = 0.5f;  // m from the fetch point
constexpr float kBackReached = 0.1f;  // m from the return point
constexpr double kThrowWindUp = 0.5;  // s of game time, then the bark
constexpr double kBarkToBall = 0.15;
constexpr float kBallAhead = 2;
constexpr float kBallUp = 1;
constexpr float kThrowImpulse = 10;
constexpr int kThrowsPerAd = 2;

Vec3 moveTowards(Vec3 from, Vec3 to, float maxStep) {
  const Vec3 d = to - from;
  const float m = d.magnitude();
  return m <= maxStep || m == 0 ? to : from + d / m * maxStep;
}

}  // namespace

void dogController::onEnable() {
  isFollowingPlayer = true;
  isFetchingBall = false;
  nextBall = false;
  if (ball) destroy(*ball);
  ball.reset();
}

void dogController::start() {
  if (ModeHandler* mode = ModeHandler::Instance.get()) mode->Animal = this;
}

void dogController::fixedUpdate() {
  Object* walker = player.get();
  if (!walker) return;
  const float dt = Time::fixedDeltaTime();
  if (isFollowingPlayer)
    Follow(walker->transform(), dt);
  else if (isFetchingBall)
    Fetch(dt);
  else
    Return(walker->transform(), dt);
}

void dogController::Gait(bool running, bool walking) {
  if (Animator* anim = dogAnimator.get()) {
    anim->setBool("IsRunning", running);
    anim->setBool("IsWalking", walking);
  }
}

void dogController::Follow(const Transform& walker, float dt) {
  const Vec3 target = walker.position() + walker.forward() * forwardDistance +
                      walker.right() * distanceFromPlayer + walker.up() * upwardDistance;
  const float t = std::clamp(followSpeed * dt, 0.0f, 1.0f);
  transform().setPosition(lerp(transform().position(), target, t));
  transform().setRotation(walker.rotation());
  const Rigidbody* body = walker.object().getComponent<Rigidbody>();
  const float s = body ? body->velocity.magnitude() : 0;
  if (s >= kIdleBelow && s < walkSpeedThreshold)
    Gait(false, true);
  else
    Gait(s > walkSpeedThreshold, false);
}

void dogController::Fetch(float dt) {
  Object* thrown = ball.get();
  if (!thrown) return;  // waits until switched off and on again
  const Vec3 target = thrown->transform().position() + Vec3::up() * upwardDistance;
  transform().setPosition(moveTowards(transform().position(), target, fetchSpeed * dt));
  Gait(true, false);
  if (distance(transform().position(), target) < kBallReached) {
    isFetchingBall = false;
    destroy(*thrown);
    ball.reset();
    isFollowingPlayer = false;
  }
}

void dogController::Return(const Transform& walker, float dt) {
  const Vec3 target =
      walker.position() + walker.forward() * forwardDistance + Vec3::up() * upwardDistance;
  transform().setPosition(moveTowards(transform().position(), target, returnSpeed * dt));
  transform().lookAt(walker.position());
  Gait(true, false);
  if (distance(transform().position(), target) <= kBackReached) {
    nextBall = false;
    isFollowingPlayer = true;
    isFetchingBall = false;
    GameManager::LogWhenRunning("Kelvor_Dog_Throw_Ball");
  }
}

void dogController::ballThrowing() {
  // A companion switched off (the player is driving) could not run the throw.
  if (!isActiveAndEnabled() || nextBall || ball) return;
  if (++ADCounter == kThrowsPerAd) {
    ADCounter = 0;
    if (GameManager* gm = GameManager::Instance.get()) gm->ShowInterstetial();
  }
  startRoutine(ThrowBall());
}

Routine dogController::ThrowBall() {
  if (Animator* anim = playerAnim.get()) anim->setTrigger("BallThrow");
  nextBall = true;
  co_await waitSeconds(kThrowWindUp);
  if (AudioSource* bark = dogSound.get()) bark->play();
  co_await waitSeconds(kBarkToBall);
  Object* walker = player.get();
  if (!walker || !ballTemplate) co_return;
  const Transform& w = walker->transform();
  Object& thrown =
      instantiate(ballTemplate, w.position() + w.forward() * kBallAhead + Vec3::up() * kBallUp,
                  Quat::identity());
  ball = thrown;
  if (auto* body = thrown.getComponent<Rigidbody>())
    body->addForce(w.forward() * kThrowImpulse, ForceMode::Impulse);
  isFollowingPlayer = false;
  isFetchingBall = true;
}
