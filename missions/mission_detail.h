#pragma once

#include <string_view>

#include "platform/fwd.h"

namespace Zorvat::RudezaGame {
class LevelManager;
}

// What the call and the running mission share, in mission_system.cpp and
// mission_run.cpp.
namespace mission_detail {

inline constexpr float kHeldDrag = 200;
inline constexpr float kDrivingDrag = 0.01f;

void setText(const platform::Ref<platform::Text>& t, std::string_view s);
Zorvat::RudezaGame::LevelManager* level();
platform::VehicleController* drivenCar();
// Holds or releases the driven car: its drag and its engine.
void setCarHeld(float drag, bool engineRunning);

}  // namespace mission_detail
