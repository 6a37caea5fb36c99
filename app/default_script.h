#pragma once

namespace runner {

// The default run: it shows what the game can do so far, and grows with it.
inline constexpr const char* kDefaultScript =
    R"(# First launch: the splash, the start-up timer, the launch loading screen, the main menu.
expect-scene Splash
wait 10.5
expect-scene LaunchLoading
wait 14
expect-scene MainMenu
wait 1

# Into the open world (straight to the scene until the menu has its buttons):
# walk to the car chosen in the garage, get in, drive across the east road
# through the traffic to the car parked there, show the fuel left, get out.
load-scene GamePlay
wait 1
walk-to ParkedCar0
tap GetinBtn
wait 1
drive-to ParkedCar5
fill FuelBar
tap GetOutBtn
wait 1
)";

}  // namespace runner
