#include "scenes/speed_cameras.h"

#include "gameplay/level_manager.h"
#include "gameplay/mode_handler.h"
#include "gameplay/speed_camera.h"
#include "missions/count_up_number.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/ui.h"
#include "scenes/kit.h"
#include "scenes/reward_panel.h"
#include "shell/auto_off.h"

using namespace platform;
using Zorvat::RudezaGame::EffectFadout;
using Zorvat::RudezaGame::LevelManager;
using Zorvat::RudezaGame::ModeHandler;
using Zorvat::RudezaGame::SpeedCamera;

namespace scenes {

namespace {

// Both gates span a two-lane road and stand taller than any car.
constexpr Vec3 kGate{14, 4, 2};
// The display-only camera stands on the north road.
constexpr Vec3 kDetectorAt{-80, 0, 120};
constexpr float kDetectorHeading = 90;
constexpr int kDetectorLimit = 60;
const Color kTooLow{1, 0.3f, 0.3f, 1};
const Color kCaptured{0.3f, 1, 0.3f, 1};
constexpr float kCountDuration = 1;  // seconds of game time

}  // namespace

void addSpeedCameras(LevelManager& lm, ModeHandler& mode, Object& canvas) {
  Object& cameras = Object::create("SpeedCameras");
  Object& camera = place("SpeedCamera", kSpeedCameraAt, &cameras);
  triggerBox(camera, kGate);
  camera.addComponent<SpeedCamera>().speed = kSpeedCameraLimit;

  Object& detectorObject = placeFacing("cameraDetector", kDetectorAt, kDetectorHeading, &cameras);
  triggerBox(detectorObject, kGate);
  Object& effect = child(detectorObject, "captureEffect", false);
  effect.addComponent<AutoOff>();
  auto& detector = detectorObject.addComponent<cameraDetector>();
  detector.speed = kDetectorLimit;
  detector.colors = {kTooLow, kCaptured};
  detector.captureEffect = effect;

  // The capture display: showing it starts its flash, which hides it again.
  Object& display = child(canvas, "speedCheckObject", false);
  Image& flash = image(display, "Flash", "Flash");
  flash.color.a = 0;
  display.addComponent<EffectFadout>().objectTMP = flash;
  lm.speedCheckObject = display;
  lm.speedCheckText = text(display, "speedCheckText");

  Ref<ModeHandler> handler(&mode);
  Object& panel = child(canvas, "SpeedPanel", false);
  cover(panel);
  lm.SpeedPanel = panel;
  lm.CurrentSpeed = text(panel, "CurrentSpeed");
  RewardPanel reward = rewardPanel(panel, "Speed", bindRef(handler, &ModeHandler::SpeedTwoXButton),
                                   bindRef(handler, &ModeHandler::SpeedNothanksPress),
                                   bindRef(handler, &ModeHandler::SpeedCameraUIOFF));
  lm.SpeedRewardText = reward.figure;
  lm.SpeedRewardTwoXTimerFill = reward.ring;
  lm.SpeedTwoXButton = reward.twoX;
  lm.SpeedNothanksButton = reward.noThanks;
  lm.SpeedContinueButton = reward.carryOn;
  lm.SpeedRewardTakenText = reward.taken;
  // On a standing object, so that its slot is filled before the panel first shows.
  cameras.addComponent<CountUpNumber>().countDuration = kCountDuration;
}

}  // namespace scenes
