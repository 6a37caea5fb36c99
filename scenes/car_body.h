#pragma once

#include "platform/fwd.h"

namespace Zorvat::RudezaGame {
class PlayerCar;
}

namespace scenes {

// Door-side checkers, brake lights, ramp point, reset points, the reset
// probe chain and the direction reset of drivable car `id`.
void addCarBody(platform::Object& car, Zorvat::RudezaGame::PlayerCar& body, int id);

// What the reset probes see as blocking: the world, its barriers and traffic.
int resetProbeLayers();

}  // namespace scenes
