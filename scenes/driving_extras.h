#pragma once

#include "platform/fwd.h"
#include "platform/math.h"

namespace Zorvat::RudezaGame {
class LevelManager;
class ModeHandler;
}  // namespace Zorvat::RudezaGame

namespace scenes {

// The money pickup on the east road's straight, north of the speed camera.
inline constexpr platform::Vec3 kMoneyPickupAt{40, 0, 15};
// The cars the phone delivers: those sold for coins.
inline constexpr int kPhoneCars = 7;

// Money pickups with their animation and 2x button, the phone on the walking
// HUD with its screens, the ramp with its counters; the jump and ramp buttons
// themselves are on the driving HUD.
void addDrivingExtras(Zorvat::RudezaGame::LevelManager& lm, Zorvat::RudezaGame::ModeHandler& mode,
                      platform::Object& canvas, platform::Object& walker);

}  // namespace scenes
