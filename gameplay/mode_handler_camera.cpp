// The camera button: toggles the car camera between its near and far setting.
#include <string>

#include "gameplay/mode_handler.h"
#include "platform/log.h"
#include "platform/tween.h"
#include "platform/vehicle.h"

using namespace platform;

namespace Zorvat::RudezaGame {

namespace {
constexpr float kCameraChange = 2;  // game time
}

void ModeHandler::CameraChange() {
  // One move at a time: a second press would start tweens that compete for the same two values.
  if (allowCameraChange) return;
  VehicleCamera* rig = vehicleCam.get();
  if (!rig) return;
  if (CarID < 0 || CarID >= static_cast<int>(CarCams.size())) {
    Log::error("no camera record for car " + std::to_string(CarID));
    return;
  }
  // Set only after the checks above, so a missing rig or record does not leave the button locked.
  allowCameraChange = true;
  const bool toNew = !changecam;
  changecam = !changecam;
  const CamData& record = CarCams[static_cast<size_t>(CarID)];
  const float height = toNew ? record.NewCamHeight : record.DefaultCamHeight;
  const float distance = toNew ? record.NewCamDistance : record.DefaultCamDistance;

  Ref<VehicleCamera> cam = rig;
  tweens::value(
      rig->TPSHeight, height, kCameraChange,
      [cam](float v) {
        if (cam) cam->TPSHeight = v;
      },
      &rig->object());
  // Height and distance run for the same time, so the end of this one tween stands for both and
  // unlocks the button. The callbacks hold references and test them, since the rig or this handler
  // may go during the move.
  tweens::value(
      rig->TPSDistance, distance, kCameraChange,
      [cam](float v) {
        if (cam) cam->TPSDistance = v;
      },
      &rig->object())
      .onComplete([self = Ref<ModeHandler>(this)] {
        if (self) self->allowCameraChange = false;
      });
}

}  // namespace Zorvat::RudezaGame
