/*
 * Sends a car through trigger gates at set speeds and checks two kinds of camera: SpeedCamera,
 * whose captures can pay, and cameraDetector, which only displays the pass in a colour. A capture
 * flashes for a second of game time, slows the game to 0.05 and, half a real second later, opens a
 * panel whose reward can be doubled before Continue pays it. CorrectSpeed holds a capture that has
 * not reached its panel. If a mission, popup or phone call stands in the way, the flag stays set
 * and the next pass of either camera carries on with it.
 */
#include "gameplay/speed_camera.h"

#include <gtest/gtest.h>

#include <string>

#include "missions/count_up_number.h"
#include "platform/analytics.h"
#include "platform/audio.h"
#include "platform/headless/analytics.h"
#include "platform/headless/log.h"
#include "platform/prefs.h"
#include "shell/game_play_sound_manager.h"
#include "tests/gameplay/car_body_fixture.h"

namespace gameplay_tests {
namespace {

using Zorvat::RudezaGame::GamePlaySoundManager;
using Zorvat::RudezaGame::SpeedCamera;

// The gates are 2 deep and 40 apart along z, covering 199 to 201 and 239 to 241, so their triggers
// never overlap. The origin, where pass() parks the car, lies outside both.
constexpr Vec3 kGateAt{200, 0, 200};
constexpr Vec3 kGateAt2{200, 0, 240};
const Color kLow{1, 0, 0, 1};
const Color kHigh{0, 1, 0, 1};

class SpeedCameras : public CarBody {
 protected:
  void drive(Boot boot = {}) {
    boot.sounds = true;
    // The boot has to come first, since the counter's singleton is dereferenced right after it.
    CarBody::drive(boot);
    // A short count, so that a panel's figure is up in a few frames of slow motion.
    CountUpNumber::Instance->countDuration = 0.01f;
  }

  static Object& gate(Vec3 at) {
    Object& o = Object::create("Gate");
    o.transform().setPosition(at);
    auto& box = o.addComponent<BoxCollider>();
    // A trigger reports the car without blocking it.
    box.isTrigger = true;
    box.size = {10, 4, 2};
    return o;
  }
  static SpeedCamera& camera(int limit, Vec3 at = kGateAt) {
    auto& c = gate(at).addComponent<SpeedCamera>();
    c.speed = limit;
    return c;
  }
  static cameraDetector& detector(int limit, Vec3 at = kGateAt2) {
    Object& o = gate(at);
    auto& d = o.addComponent<cameraDetector>();
    d.speed = limit;
    // The order matters: the first colour is for a pass below the limit, the second for a capture.
    d.colors = {kLow, kHigh};
    d.captureEffect = &Object::create("captureEffect", &o);
    // Starts hidden, so that finding it active later proves the pass switched it on.
    d.captureEffect->setActive(false);
    return d;
  }

  // The car enters the gate at `kmh` and leaves it again.
  void pass(Vec3 at, float kmh) {
    // The car is moved by setting its position, so its speed has to be given as a value. One
    // physics step inside the gate makes it enter and one at the origin makes it leave, which lets
    // the same gate fire again.
    car().speed = kmh;
    car().transform().setPosition(at);
    physicsStep();
    car().transform().setPosition({0, 0, 0});
    physicsStep();
  }
  std::string line() { return lm().speedCheckText->text(); }
  int bucks() { return Prefs::getInt("Bucks"); }
  bool successPlayed() { return GamePlaySoundManager::instance->MissionSuccess->started(); }

  // A capture at 100 km/h, then its flash and slow motion: the panel is up
  // with its figure counted and the 2x offer shown.
  void openPanel() {
    pass(kGateAt, 100);
    // Waits for the 2x button and not just the panel, because the button marks the end of the
    // count.
    ASSERT_TRUE(h().runUntil([&] { return shown(lm().SpeedTwoXButton); }, 10));
  }
  void reward() {
    ASSERT_FALSE(ads()->rewards.empty());
    // Runs the newest reward and leaves it in the list, so a test can deliver the same one twice.
    ads()->rewards.back()();
  }
};

TEST_F(SpeedCameras, TheCaptureLineAndPanelSpeedFollowTheCameraKind) {
  struct Case {
    bool rewarding;
    float kmh;
    const char* line;
    bool captured;
  };
  // The limit of 80 is inclusive and compared with the exact speed, while the line drops the
  // fraction: 79.9 is too low and reads 79. At -90 the rewarding camera takes the size, 90, and
  // captures; the other keeps the sign, and -90 is below 80.
  const Case cases[] = {
      {true, 79.9f, "Too Low Speed Captured 79km/h", false},
      {true, 80.0f, "Speed Captured 80km/h", true},
      {true, 130, "Speed Captured 130km/h", true},
      {true, -90, "Speed Captured 90km/h", true},  // reversing counts by its size
      {false, -90, "Too Low Speed Captured -90km/h", false},
      {false, 79.9f, "Too Low Speed Captured 79km/h", false},
      {false, 130, "Speed Captured 130km/h", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.rewarding ? "SpeedCamera " : "cameraDetector ") +
                 std::to_string(c.kmh));
    drive();
    Object* effect = nullptr;
    if (c.rewarding) {
      camera(80);
    } else {
      effect = detector(80, kGateAt).captureEffect.get();
    }
    physicsStep();
    // The event is compared as a difference, so earlier rounds of the loop do not matter.
    const int checked = platform::headless::AnalyticsControl::count("Kelvor_SpeedCamera_Checked");
    pass(kGateAt, c.kmh);
    EXPECT_TRUE(shown(lm().speedCheckObject));
    EXPECT_EQ(line(), c.line);
    if (c.rewarding) {
      EXPECT_EQ(lm().CorrectSpeed, c.captured);
      EXPECT_EQ(lm().CurrentSpeed->text(), c.captured ? "80 KM/H" : "");
      EXPECT_EQ(platform::headless::AnalyticsControl::count("Kelvor_SpeedCamera_Checked"),
                checked + 1);
    } else {
      EXPECT_FALSE(lm().CorrectSpeed) << "the display-only camera never rewards";
      EXPECT_EQ(lm().speedCheckText->color, c.captured ? kHigh : kLow);
      EXPECT_TRUE(effect->activeSelf());
      EXPECT_EQ(platform::headless::AnalyticsControl::count("Kelvor_SpeedCamera_Checked"), checked);
    }
  }
}

TEST_F(SpeedCameras,
       ACaptureFlashesForASecondOfGameTimeThenSlowsTheGameAndOpensThePanelHalfARealSecondLater) {
  drive();
  camera(80);
  Image& overlay =
      *lm().speedCheckObject->getComponent<Zorvat::RudezaGame::EffectFadout>()->objectTMP;
  pass(kGateAt, 100);
  EXPECT_GT(overlay.color.a, 0.9f) << "flashed in at once, fading out";
  // 0.95 and then 0.1 more bracket the one-second flash.
  h().runFor(0.95);
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_FALSE(successPlayed());
  h().runFor(0.1);
  EXPECT_FLOAT_EQ(overlay.color.a, 0);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.05f);
  EXPECT_TRUE(successPlayed());
  EXPECT_TRUE(shown(lm().MoneyAnim));
  EXPECT_FALSE(shown(lm().SpeedPanel));
  // The slow motion began at about one second, so this looks some 0.45 seconds into it and the
  // next check at about 0.6. Counted in game time at 0.05, half a second would last ten real ones.
  h().runFor(0.4);
  EXPECT_FALSE(shown(lm().SpeedPanel)) << "the wait is in real time";
  h().runFor(0.15);
  EXPECT_TRUE(shown(lm().SpeedPanel));
  EXPECT_EQ(line(), "");
  EXPECT_FALSE(shown(lm().speedCheckObject));
  EXPECT_FALSE(lm().CorrectSpeed);
  EXPECT_TRUE(lm().PopupOn);
  // The panel silences the listener, while the music is exempt and plays on.
  EXPECT_TRUE(AudioListener::pause());
  EXPECT_TRUE(GamePlaySoundManager::instance->backgroundMusic->ignoreListenerPause);
}

TEST_F(SpeedCameras, ATooLowPassPlaysTheSoundAndClearsItsLineWithoutSlowMotionOrPanel) {
  drive();
  camera(80);
  pass(kGateAt, 40);
  h().runFor(1.1);
  // The sound marks the end of the flash for a low pass too, so it is no sign of a capture.
  EXPECT_TRUE(successPlayed());
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_FALSE(shown(lm().MoneyAnim));
  h().runFor(0.5);
  EXPECT_EQ(line(), "");
  EXPECT_FALSE(shown(lm().speedCheckObject));
  EXPECT_FALSE(shown(lm().SpeedPanel));
  EXPECT_FALSE(lm().PopupOn);
}

TEST_F(SpeedCameras, ACaptureDuringAMissionWaitsForTheNextPassOfEitherCameraAfterIt) {
  drive();
  camera(80);
  detector(80);
  offerMission(MissionSystem::MissionType::SpeedCheck, true);
  pass(kGateAt, 100);
  h().runFor(1.1);
  EXPECT_TRUE(shown(lm().MoneyAnim)) << "the money animation plays in a mission too";
  h().runFor(1);
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_FALSE(shown(lm().SpeedPanel));
  // The capture is kept, not dropped: this flag is what the next pass picks up.
  EXPECT_TRUE(lm().CorrectSpeed);

  missions().isMissionActive = false;
  setActive(lm().MoneyAnim, false);
  // At 30 the detector captures nothing itself, so the slow motion that follows can only come from
  // the kept capture.
  pass(kGateAt2, 30);  // too low, through the display-only camera
  h().runFor(1.1);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.05f);
  h().runFor(0.6);
  EXPECT_TRUE(shown(lm().SpeedPanel));
}

// A timed offer's page opening during the flash: the capture neither slows the
// game under the page nor opens its panel over it; the next pass pays.
TEST_F(SpeedCameras, ACaptureUnderAnotherPopupWaitsForTheNextPassAfterIt) {
  drive();
  camera(80);
  detector(80);
  pass(kGateAt, 100);
  h().runFor(0.3);
  // Stands in for another page that opened in mid-flash. Its 0.02 differs from both 1 and the
  // camera's 0.05, so a change of the time scale by the capture would show.
  lm().PopupOn = true;
  Time::setTimeScale(0.02f);
  // About 0.7 seconds of flash remain, which at 0.02 take some 35 real seconds; hence the wide
  // limit.
  ASSERT_TRUE(h().runUntil([&] { return line().empty(); }, 200));
  h().runFrames(2);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.02f);
  EXPECT_FALSE(shown(lm().SpeedPanel));
  EXPECT_TRUE(lm().CorrectSpeed);

  lm().PopupOn = false;
  Time::setTimeScale(1);
  setActive(lm().MoneyAnim, false);
  pass(kGateAt2, 30);
  h().runFor(1.1);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.05f);
  h().runFor(0.6);
  EXPECT_TRUE(shown(lm().SpeedPanel));
}

// The phone may ring in the half second the capture line stays: the panel
// then keeps shut and the capture waits for the next pass.
TEST_F(SpeedCameras, ACallRingingWhileTheCaptureLineStaysKeepsThePanelShut) {
  drive();
  camera(80);
  pass(kGateAt, 100);
  // The first frame below full speed marks the start of the half second in which the call has to
  // arrive.
  ASSERT_TRUE(h().runUntil([] { return Time::timeScale() < 1; }, 3)) << "no slow motion";
  missions().MissionPopup = true;
  h().runFor(0.6);
  EXPECT_FALSE(shown(lm().SpeedPanel));
  EXPECT_TRUE(lm().CorrectSpeed);
  EXPECT_EQ(line(), "");
}

TEST_F(SpeedCameras, DoublingWaitsForTheRewardAndContinuePaysTheDoubledAmountAFrameAfterTheTap) {
  drive();
  camera(80);
  openPanel();
  const int drawn = lm().SpeedRewardAmount;
  EXPECT_GE(drawn, 700);
  EXPECT_LE(drawn, 1000);
  EXPECT_TRUE(shown(lm().SpeedNothanksButton));
  ASSERT_TRUE(tap("SpeedTwoXButton"));
  EXPECT_EQ(adCount("rewarded"), 1);
  // The tap only requests the ad; the amount must not move until the reward arrives.
  EXPECT_EQ(lm().SpeedRewardAmount, drawn) << "nothing before the reward";
  reward();
  EXPECT_FALSE(shown(lm().SpeedTwoXButton));
  EXPECT_EQ(lm().SpeedRewardAmount, 2 * drawn);
  ASSERT_TRUE(h().runUntil([&] { return shown(lm().SpeedContinueButton); }, 10));
  EXPECT_TRUE(shown(lm().SpeedRewardTakenText));
  EXPECT_EQ(lm().SpeedRewardText->text(), std::to_string(2 * drawn));

  // The payment comes one frame after Continue. Until then the coins are unchanged and PopupOn
  // stays set, although the panel has gone and time runs again.
  const int before = bucks();
  ASSERT_TRUE(tap("SpeedContinueButton"));
  EXPECT_FALSE(shown(lm().SpeedPanel));
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_EQ(bucks(), before);
  EXPECT_TRUE(lm().PopupOn);
  h().runFrames(1);
  EXPECT_EQ(bucks(), before + 2 * drawn);
  EXPECT_FALSE(lm().PopupOn);
  EXPECT_FALSE(AudioListener::pause());
  EXPECT_FALSE(shown(lm().SpeedContinueButton));
  EXPECT_FALSE(CountUpNumber::Instance->TwoXPressed);
}

TEST_F(SpeedCameras, ALateRewardDoublesNeitherThePaidPanelNorTheNextOne) {
  drive();
  camera(80);
  openPanel();
  ASSERT_TRUE(tap("SpeedTwoXButton"));
  // Declines while the ad is still open, so the plain amount is paid and the reward is left to
  // arrive late.
  ASSERT_TRUE(tap("SpeedNothanksButton"));
  const int drawn = lm().SpeedRewardAmount;
  const int before = bucks();
  ASSERT_TRUE(tap("SpeedContinueButton"));
  h().runFrames(2);
  EXPECT_EQ(bucks(), before + drawn);

  reward();  // after the close
  EXPECT_EQ(lm().SpeedRewardAmount, drawn);
  openPanel();
  const int next = lm().SpeedRewardAmount;
  // The second panel has requested nothing, so this is the first panel's reward again, now landing
  // on an open panel with its offer still standing.
  reward();  // while the next panel is up
  EXPECT_EQ(lm().SpeedRewardAmount, next);
  EXPECT_TRUE(shown(lm().SpeedTwoXButton));
  EXPECT_FALSE(CountUpNumber::Instance->TwoXPressed);
}

TEST_F(SpeedCameras, WithoutAnAdManagerTwoXDoublesAtOnceAndOnlyOnce) {
  drive({.ads = false});
  camera(80);
  openPanel();
  const int drawn = lm().SpeedRewardAmount;
  ASSERT_TRUE(tap("SpeedTwoXButton"));
  EXPECT_EQ(lm().SpeedRewardAmount, 2 * drawn);
  // A second success on the same panel must be ignored: the amount stays at twice the draw and
  // does not become four times.
  mode().RewardTwoXSuccess();
  EXPECT_EQ(lm().SpeedRewardAmount, 2 * drawn);
  ASSERT_TRUE(h().runUntil([&] { return shown(lm().SpeedContinueButton); }, 10));
  const int before = bucks();
  ASSERT_TRUE(tap("SpeedContinueButton"));
  h().runFrames(1);
  EXPECT_EQ(bucks(), before + 2 * drawn);
}

TEST_F(SpeedCameras, APassWithNoPlayerVehicleDoesNothingAndADetectorWithOneColourWarns) {
  // Opens the scene without getting into a car, so there is no player vehicle behind the trigger.
  open("GamePlay", {.sounds = true});
  camera(80);
  Object& walker = Object::create("Walker");
  // On the player car's layer, the walker passes for a car by layer alone. Being kinematic, it
  // stays where it is put.
  walker.setLayer(world::kPlayerCarLayer);
  walker.addComponent<Rigidbody>().isKinematic = true;
  walker.addComponent<BoxCollider>().size = {1, 1, 1};
  walker.transform().setPosition(kGateAt);
  h().runFor(0.1);
  EXPECT_FALSE(shown(lm().speedCheckObject));

  platform::headless::LogControl::clear();
  Object& o = gate(kGateAt2);
  // One colour is too few for a low and a high pass. The detector must warn and then ignore the
  // walker rather than read past the list.
  o.addComponent<cameraDetector>().colors = {kLow};
  h().runFrames(1);
  EXPECT_TRUE(platform::headless::LogControl::contains(Log::Level::Warning, "cameraDetector"));
  walker.transform().setPosition(kGateAt2);
  h().runFor(0.1);
  EXPECT_FALSE(shown(lm().speedCheckObject));
}

}  // namespace
}  // namespace gameplay_tests
