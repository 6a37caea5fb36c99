#pragma once

#include "platform/fwd.h"

class MissionSystem;

namespace scenes {

// Two parking spots on open ground west of the start, and the mission
// system's parking popup that pays them.
void addParkingSpots(MissionSystem& missions, platform::Object& canvas);

}  // namespace scenes
