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
# walk to the car chosen in the garage, get in, drive into the barrier south
# of the start (the car stops at it and the hit costs damage), reset the car
# to a free side, back away from the barrier it still faces, drive across the
# east road through the traffic to the car parked there, show the fuel left,
# get out.
load-scene GamePlay
wait 1
walk-to ParkedCar0
tap GetinBtn
wait 1
drive-to Barrier
fill DamageBar
where PlayerCar0
tap CarResetBtn
wait 1
where PlayerCar0
press Brake
wait 1.5
release Brake
drive-to ParkedCar5
fill FuelBar
tap GetOutBtn
wait 1

# A mission: back in the car, the phone rings once the driving time reaches
# the call interval. Seed 15 makes that call offer the first checkpoint set.
walk-to ParkedCar0
tap GetinBtn
seed 15
wait 25
tap acceptButton
# Behind the black screen the car is put at the set's start; the route markers
# stand past each checkpoint, and the last gate is straight ahead.
wait 2.5
drive-to CheckpointRoute0_0
drive-to CheckpointRoute0_1
drive-to CheckpointRoute0_2
drive-to CheckpointRoute0_3
press Throttle
wait 5
release Throttle
# Won: the result shows 2.2 s later and the reward counts up for 20 s of real
# time under the slow motion. With no ad manager 2x doubles at once and counts
# again; the continue button pays the doubled reward into the wallet.
wait 23
tap MissionTwoXButton
wait 21
tap okButton
wait 1
)";

}  // namespace runner
