#pragma once

#include <optional>

#include "platform/vehicle.h"

// The control and graphics choices of the settings panels: the main menu's
// and the twin on the gameplay pause panel.
namespace settings {

inline constexpr int kChoices = 3;        // ids 0 to 2 of each
inline constexpr int kMissingChoice = 2;  // touch screen; graphics entry 2

// Control id to the vehicle package's scheme; none for any other id.
constexpr std::optional<platform::MobileController> schemeFor(int controlId) {
  switch (controlId) {
    case 0: return platform::MobileController::SteeringWheel;
    case 1: return platform::MobileController::Gyro;
    case 2: return platform::MobileController::TouchScreen;
    default: return std::nullopt;
  }
}

}  // namespace settings
