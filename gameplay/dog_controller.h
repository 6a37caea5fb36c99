#pragma once

#include "platform/fwd.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/routine.h"

// The companion: follows the walking character, fetches a thrown ball and
// brings it back. Sits on the dog and on every pet that can take its place.
class dogController : public platform::Component {
 public:
  platform::Ref<platform::Object> player;        // its rigid body's speed sets the gait
  platform::Ref<platform::Animator> playerAnim;  // trigger "BallThrow"
  float distanceFromPlayer = 2;                  // along the character's right
  float forwardDistance = 2;
  float upwardDistance = 1;
  float walkSpeedThreshold = 1;                   // m/s from which the dog runs
  float followSpeed = 5;                          // smoothing rate per second
  float fetchSpeed = 10;                          // m/s
  float returnSpeed = 5;                          // m/s
  platform::Ref<platform::Animator> dogAnimator;  // "IsRunning", "IsWalking"
  platform::Ref<platform::Object> ball;           // the thrown ball while it exists
  platform::Template ballTemplate;                // with a rigid body
  bool isFollowingPlayer = true;
  bool isFetchingBall = false;
  bool nextBall = false;  // a throw runs, from the throw until the dog is back
  platform::Ref<platform::AudioSource> dogSound;  // may be empty
  int Id = 0;                                     // pet index in the mode handler's arrays
  int ADCounter = 0;                              // accepted throws since the last interstitial

  void onEnable() override;  // starts over from following
  void start() override;     // becomes the mode handler's companion
  void fixedUpdate() override;

  // The throw button; ignored while a throw runs, a ball exists or the
  // companion is switched off.
  void ballThrowing();
  platform::Routine ThrowBall();

 private:
  void Follow(const platform::Transform& walker, float dt);
  void Fetch(float dt);
  void Return(const platform::Transform& walker, float dt);
  void Gait(bool running, bool walking);
};
