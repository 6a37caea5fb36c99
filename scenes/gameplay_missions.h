#pragma once

#include "platform/fwd.h"

namespace Zorvat::RudezaGame {
class LevelManager;
}
class MissionSystem;
class PathDrawer;

namespace scenes {

// The mission director and its world: call, running and result panels on
// `canvas`, three checkpoint sets, five home slots with their car
// destinations, the stunt-jump start and ramp, and the ground they need.
// The director's route line is `route`, the one the mode handler moves.
MissionSystem& addMissions(Zorvat::RudezaGame::LevelManager& level, platform::Object& canvas,
                           PathDrawer& route);

// Values of the mission world that tests and the runner look up.
inline constexpr float kMissionCallInterval = 25;  // seconds of game time
inline constexpr int kHomeSlots = 5;

}  // namespace scenes
