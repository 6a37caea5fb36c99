#pragma once

#include "platform/fwd.h"
#include "platform/math.h"

namespace Zorvat::RudezaGame {
class LevelManager;
class ModeHandler;
}  // namespace Zorvat::RudezaGame

namespace scenes {

// The rewarding camera across a straight of the east road, where the runner
// drives south through it.
inline constexpr platform::Vec3 kSpeedCameraAt{40, 0, -10};
inline constexpr int kSpeedCameraLimit = 50;  // km/h: the town's limit

// The open world's speed cameras, their capture display and the reward panel.
void addSpeedCameras(Zorvat::RudezaGame::LevelManager& lm, Zorvat::RudezaGame::ModeHandler& mode,
                     platform::Object& canvas);

}  // namespace scenes
