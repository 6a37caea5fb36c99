#include "scenes/parking_spots.h"

#include <string>

#include "missions/count_up_number.h"
#include "missions/mission_system.h"
#include "missions/parking_spot.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "scenes/kit.h"
#include "scenes/reward_panel.h"

using namespace platform;

namespace scenes {

namespace {

// Off every road the default run drives, deep enough that a car that stops
// on touching a box's edge stands inside it.
const Vec3 kSpots[] = {{-35, 0, -20}, {-55, 0, -20}};
constexpr Vec3 kSpotBox{6, 3, 10};
constexpr float kCountDuration = 1;  // seconds of game time

}  // namespace

void addParkingSpots(MissionSystem& missions, Object& canvas) {
  Object& popup = child(canvas, "ParkingMissionResultPopup", false);
  cover(popup);
  missions.ParkingMissionResultPopup = popup;
  text(popup, "ParkingTitle", "Vehicle Parked!");
  // Each spot wires the 2x, No thanks and continue buttons to itself.
  RewardPanel reward = rewardPanel(popup, "Parking", {}, {}, {});
  missions.ParkingRewardText = reward.figure;
  missions.ParkingRewardTwoXTimerFill = reward.ring;
  missions.ParkingTwoXButton = reward.twoX;
  missions.ParkingNothanksButton = reward.noThanks;
  missions.ParkingContinueButton = reward.carryOn;
  missions.ParkingokButton = reward.carryOn->getComponent<Button>();
  missions.ParkingRewardTakenText = reward.taken;
  missions.object().addComponent<CountUpNumberParking>().countDuration = kCountDuration;

  Object& root = Object::create("ParkingSpots");
  int n = 0;
  for (const Vec3& at : kSpots) {
    Object& spotObject = place("ParkingSpot" + std::to_string(n++), at, &root);
    triggerBox(spotObject, kSpotBox);
    spotObject.addComponent<Renderer>();
    auto& spot = spotObject.addComponent<ParkingSpot>();
    spot.ParkUi = child(spotObject, "ParkUi");
    Object& gauge = child(spotObject, "ParkCanvas");
    gauge.addComponent<Canvas>();
    spot.Fill = image(gauge, "Fill", "ParkFill");
  }
}

}  // namespace scenes
