/*
 * Runs the dog through following, waiting for a throw, fetching and returning, next to a character
 * fixed at the origin. A call to ballThrowing() starts the cycle; the flags isFollowingPlayer,
 * isFetchingBall and nextBall show how far it is, and the analytics event marks its end. The tests
 * mostly wait for those signs with a time limit instead of counting frames, then check positions,
 * ad requests and what happens when the cycle is disturbed.
 */
#include <gtest/gtest.h>

#include "gameplay/dog_controller.h"
#include "platform/analytics.h"
#include "platform/audio.h"
#include "platform/headless/analytics.h"
#include "platform/headless/log.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "tests/support/game_services.h"
#include "tests/support/harness.h"

using namespace platform;
using testing_support::RecordingAds;

namespace {

// The drag of 2 slows the rolling ball, which the dog has to catch up with.
Template ballTemplate() {
  return Template{[]() -> Object& {
    Object& ball = Object::create("Ball");
    auto& body = ball.addComponent<Rigidbody>();
    body.drag = 2;
    ball.addComponent<SphereCollider>().radius = 0.15f;
    return ball;
  }};
}

// A walking character held in place (its speed is set by hand) and its dog,
// with a game manager and a recording ad manager.
class DogTest : public ::testing::Test {
 protected:
  // Members are initialised in the order they are declared, so the harness has to stand before the
  // services and the objects created below.
  testing_support::Harness h;
  Ref<RecordingAds> ads = testing_support::addGameServices(true).ads;
  Object& walker = Object::create("Walker");
  Rigidbody& walkerBody = walker.addComponent<Rigidbody>();
  Animator& walkerAnim = walker.addComponent<Animator>();
  Object& dogObject = Object::create("Dog");
  dogController& dog = dogObject.addComponent<dogController>();
  Animator& dogAnim = dogObject.addComponent<Animator>();
  AudioSource& bark = dogObject.addComponent<AudioSource>();

  DogTest() {
    // Being kinematic, the body keeps the velocity a test gives it without being driven by forces,
    // so the gait can be chosen by hand.
    walkerBody.isKinematic = true;
    dog.player = walker;
    dog.playerAnim = walkerAnim;
    dog.dogAnimator = dogAnim;
    dog.dogSound = bark;
    dog.ballTemplate = ballTemplate();
  }
  // The event comes when the dog is back, not at the press, so this means a whole cycle is done.
  // It stays true afterwards.
  bool fetched() {
    return platform::headless::AnalyticsControl::count("Kelvor_Dog_Throw_Ball") > 0;
  }
  void throwAndWaitForTheReturn() {
    // Compares with the count before the throw, because fetched() would already be true from the
    // second throw on.
    const int before = platform::headless::AnalyticsControl::count("Kelvor_Dog_Throw_Ball");
    dog.ballThrowing();
    ASSERT_TRUE(h.runUntil(
        [&] {
          return platform::headless::AnalyticsControl::count("Kelvor_Dog_Throw_Ball") > before;
        },
        10));
  }
};

struct GaitCase {
  const char* name;
  float speed;
  bool walking, running;
};

class DogGait : public DogTest, public ::testing::WithParamInterface<GaitCase> {};

// The character stays at the origin whatever its speed, so the dog settles at (2, 1, 2) in each
// case and only the gait flags differ.
TEST_P(DogGait, FollowsToTheSideAheadAndAboveWithTheGaitOfTheCharacter) {
  const GaitCase& c = GetParam();
  walkerBody.velocity = {0, 0, c.speed};
  h.runFor(3);
  const Vec3 p = dogObject.transform().position();
  EXPECT_NEAR(p.x, 2, 1e-3f);
  EXPECT_NEAR(p.y, 1, 1e-3f);
  EXPECT_NEAR(p.z, 2, 1e-3f);
  EXPECT_EQ(dogAnim.getBool("IsWalking"), c.walking);
  EXPECT_EQ(dogAnim.getBool("IsRunning"), c.running);
}

// Walking covers 0.1 up to but not including 1, and running starts above 1. At exactly 1 neither
// flag is set.
INSTANTIATE_TEST_SUITE_P(Dog, DogGait,
                         ::testing::Values(GaitCase{"Standing", 0, false, false},
                                           GaitCase{"Creeping", 0.09f, false, false},
                                           GaitCase{"WalkFrom", 0.1f, true, false},
                                           GaitCase{"Walking", 0.5f, true, false},
                                           GaitCase{"AtTheThreshold", 1, false, false},
                                           GaitCase{"Running", 3, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DogTest, TheBallComesAheadOfTheCharacterSixtyFiveHundredthsAfterThePress) {
  h.runFrames(2);
  const double pressed = Time::time();
  dog.ballThrowing();
  EXPECT_TRUE(walkerAnim.consumeTrigger("BallThrow"));
  EXPECT_TRUE(dog.nextBall);
  ASSERT_TRUE(h.runUntil([&] { return bark.isPlaying(); }, 2));
  // The bark comes half a second after the press and the ball 0.15 s later, so the ball must not
  // exist yet at this point.
  EXPECT_NEAR(Time::time() - pressed, 0.5, 0.02);
  EXPECT_FALSE(dog.ball);
  ASSERT_TRUE(h.runUntil([&] { return static_cast<bool>(dog.ball); }, 2));
  EXPECT_NEAR(Time::time() - pressed, 0.65, 0.02);
  EXPECT_EQ(dog.ball->transform().position(), (Vec3{0, 1, 2}));
  EXPECT_TRUE(dog.isFetchingBall);
  EXPECT_FALSE(dog.isFollowingPlayer);
}

TEST_F(DogTest, FetchesTheRolledBallAndComesBackToFollow) {
  dog.ballThrowing();
  ASSERT_TRUE(h.runUntil([&] { return static_cast<bool>(dog.ball); }, 2));
  // A reference of the test's own, so the ball can still be checked after the dog has finished
  // with it.
  Ref<Object> ball = dog.ball;
  ASSERT_TRUE(h.runUntil([&] { return !dog.isFetchingBall; }, 5));
  EXPECT_TRUE(dogAnim.getBool("IsRunning"));
  h.runFrames(1);
  EXPECT_FALSE(ball);
  // Neither fetching nor following: this is the way back, which ends with the event.
  EXPECT_FALSE(dog.isFollowingPlayer);  // returning
  ASSERT_TRUE(h.runUntil([&] { return fetched(); }, 5));
  EXPECT_TRUE(dog.isFollowingPlayer);
  EXPECT_FALSE(dog.nextBall);
  EXPECT_NEAR(dogObject.transform().position().z, 2, 0.11f);
}

// The return point lies straight ahead of the character, where the follow
// point lies off to its right.
TEST_F(DogTest, ItComesBackStraightAheadOfTheCharacterThenFollowsToItsSide) {
  dog.ballThrowing();
  ASSERT_TRUE(h.runUntil([&] { return fetched(); }, 10));
  const Vec3 back = dogObject.transform().position();
  // The return point (0, 1, 2) and the follow point (2, 1, 2) differ only in x, so x tells which
  // of them the dog went to.
  EXPECT_NEAR(back.x, 0, 0.11f);
  EXPECT_NEAR(back.y, 1, 0.11f);
  EXPECT_NEAR(back.z, 2, 0.11f);
  h.runFor(2);
  EXPECT_NEAR(dogObject.transform().position().x, 2, 1e-3f);
}

TEST_F(DogTest, EverySecondThrowAsksForAnInterstitial) {
  int asked[4];
  for (int& n : asked) {
    throwAndWaitForTheReturn();
    n = ads->count("interstitial");
  }
  // The running totals are 0, 1, 1, 2: the second and fourth throws ask for an ad.
  EXPECT_EQ(asked[0], 0);
  EXPECT_EQ(asked[1], 1);
  EXPECT_EQ(asked[2], 1);
  EXPECT_EQ(asked[3], 2);
}

// Presses during the wind-up, the flight and the way back must leave the counter at 1. Had one of
// them counted, it would have been the second throw and asked for an ad.
TEST_F(DogTest, ThrowsWhileOneRunsAreIgnored) {
  dog.ballThrowing();
  h.runFor(0.2);
  dog.ballThrowing();  // winding up
  ASSERT_TRUE(h.runUntil([&] { return static_cast<bool>(dog.ball); }, 2));
  dog.ballThrowing();  // in the air
  ASSERT_TRUE(h.runUntil([&] { return !dog.isFetchingBall; }, 5));
  h.runFrames(1);
  dog.ballThrowing();  // on its way back
  EXPECT_EQ(dog.ADCounter, 1);
  ASSERT_TRUE(h.runUntil([&] { return fetched(); }, 5));
  h.runFor(1);
  EXPECT_EQ(platform::headless::AnalyticsControl::count("Kelvor_Dog_Throw_Ball"), 1);
  EXPECT_EQ(ads->count("interstitial"), 0);
}

TEST_F(DogTest, SwitchedOffMidFetchItStartsOverWithoutTheEvent) {
  dog.ballThrowing();
  ASSERT_TRUE(h.runUntil([&] { return static_cast<bool>(dog.ball); }, 2));
  Ref<Object> ball = dog.ball;
  dogObject.setActive(false);  // the player got into a car
  h.runFor(1);
  dogObject.setActive(true);
  h.runFrames(1);
  EXPECT_FALSE(ball);
  EXPECT_TRUE(dog.isFollowingPlayer);
  EXPECT_FALSE(dog.nextBall);
  // Leaves time for a leftover fetch to finish, which would show up as an event.
  h.runFor(5);
  EXPECT_FALSE(fetched());
}

TEST_F(DogTest, ASwitchedOffCompanionTakesNoThrow) {
  dogObject.setActive(false);
  dog.ballThrowing();
  // Two presses, because the second counted throw is the one that would ask for an ad.
  dog.ballThrowing();
  dogObject.setActive(true);
  h.runFor(2);
  EXPECT_EQ(dog.ADCounter, 0);
  EXPECT_FALSE(dog.nextBall);
  EXPECT_EQ(ads->count("interstitial"), 0);
  EXPECT_FALSE(platform::headless::LogControl::contains(Log::Level::Error, ""));
}

// Losing the ball does not end the fetch: the dog stands still with isFetchingBall set, so a
// further throw is refused and the counter stays at 1.
TEST_F(DogTest, AFetchWhoseBallIsGoneWaitsInPlace) {
  dog.ballThrowing();
  ASSERT_TRUE(h.runUntil([&] { return static_cast<bool>(dog.ball); }, 2));
  destroy(*dog.ball);
  h.runFrames(1);
  const Vec3 at = dogObject.transform().position();
  h.runFor(2);
  EXPECT_EQ(dogObject.transform().position(), at);
  EXPECT_TRUE(dog.isFetchingBall);
  dog.ballThrowing();
  EXPECT_EQ(dog.ADCounter, 1);
}

TEST_F(DogTest, WithoutAGameManagerNoEventNorAd) {
  destroy(GameManager::Instance->object());
  h.runFrames(1);
  dog.ballThrowing();
  h.runFor(4);
  // With a manager this second throw would ask for an ad; without one the counter does not even
  // leave 0.
  dog.ballThrowing();
  h.runFor(4);
  EXPECT_EQ(dog.ADCounter, 0);
  EXPECT_EQ(platform::headless::AnalyticsControl::count("Kelvor_Dog_Throw_Ball"), 0);
}

}  // namespace
