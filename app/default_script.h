#pragma once

namespace runner {

// The default run: it shows what the game can do so far, and grows with it.
inline constexpr const char* kDefaultScript =
    R"(# As a new player: the keys the menu steps below go by are forgotten, so
# that a second run on the store this one leaves goes the same way.
forget CurrentActive Car1 OneTimeCustscene
forget Car7 Car8 Car9 Car10 Car11 Car12 Car13 RewardScene0 RewardScene1 RewardScene2 RewardScene3 RewardScene4 RewardScene5 RewardScene6
forget LastReward LastRewardTime DebugTime CurrentActiveMask Mask1 ShowRateUs

# First launch: the splash, the start-up timer, the launch loading screen, the main menu.
# Online, but with no remote file both remote fetches fail: the holder's
# fall-back values are in force (ad switches, mission-accept and car-entry ads
# on, the timed interstitial off) and the update check waits, so the start-up
# timer leaves the splash at 10 s.
# The ad SDK stand-ins answer each load 1 s after it is asked for and close a
# shown ad 2 s later, a rewarded one with its reward.
expect-scene Splash
wait 10.5
expect-scene LaunchLoading
wait 14
expect-scene MainMenu
wait 1

# The run's first visit opens the daily reward: day 1 is claimed and paid,
# and paid again after its rewarded ad; the doubled message and the panel are
# closed; 0.2 s later the all-cars offer opens, and its cross shows after a
# second and grows for one more.
tap buttonClaim
tap TwoXbtn
wait 2.5
tap DoubleRewardClose
tap buttonClose
wait 2.5
tap CrossButtons1

# The menu: steer by the touch screen, enter a name on the profile. The
# profile opens and closes with an interstitial, which takes every touch
# until it closes 2 s later.
tap SettingOpen
tap onControlPress2
tap SettingClose
tap ProfilePannelOpen
wait 2.5
type inputField "Kim"
tap ProfilePannelClose
wait 2.5

# The mask stand, past the garage: the camera flies there, mask 1 is bought
# with the first coins and the day's reward and worn into mode selection,
# which goes back to the menu: its main panel at once, this time.
tap GarageButton
tap CameraFocus
wait 1.2
tap MaskRightBtn
tap MaskbuyWithCoinBtn
tap MaskdriveBtn
wait 5
expect-scene ModeSelection
tap BackBtn
wait 5
expect-scene MainMenu
expect-active MainMenuPannel

# The garage: 1000 free coins, the next car bought with them and driven.
tap GarageButton
tap CoinWithAd
tap RightBtn
tap buyWithCoinBtn
tap driveBtn
wait 0.5
expect-scene ModeSelection

# The open world: while ads are not removed the remove-ads offer comes first,
# and its Continue goes on through the loading screen; the car bought stands
# at the first parking marker. The game-objective panel that opens the visit
# is closed by its button as soon as it shows, which takes the medium
# rectangle away for the top banners.
tap ModeSelectionBtn0
tap ContinueBtn
wait 4.06
expect-scene GamePlay
tap onGameObjectiveClose
wait 0.94
where ParkedCar1
# The intro cutscene plays first and keeps the walking controls off until
# it ends.
wait 6

# The dog: the ball is thrown ahead, the dog fetches it and comes back to
# walk beside the character. The map line leads over the ground to that car,
# and the arrows near the start point the way. The other pets stand idle: at
# one the swap is offered for a rewarded ad, which pays 2 s later; that pet
# then walks beside the character in place of the dog.
tap ThrowBtn
wait 2
where Dog
line MapLine
arrows ArrowTrailStart
walk-to IdleAnimal1
tap AnimalShiftBtn
wait 2.5
expect-active Pet1
expect-hidden Dog

# Walk to that car (the map line hides there), get in, drive into the barrier
# south of the start (the car stops at it and the hit costs damage), reset the
# car to a free side, back away from the barrier it still faces, drive across
# the east road through the traffic to the car parked there, show the fuel
# left, get out: the switch to that car goes with the car.
walk-to ParkedCar1
line MapLine
tap GetinBtn
wait 1
drive-to Barrier
fill DamageBar
where PlayerCar1
tap CarResetBtn
wait 1
where PlayerCar1
press Brake
wait 1.5
release Brake
drive-to ParkedCar5
expect-active SwitchCarBtn
fill FuelBar
tap GetOutBtn
expect-hidden SwitchCarBtn
wait 1

# A timed car offer, on foot: after a minute of play without popups or
# missions "Showing Offer in 5" counts down to 0, the game slows to 0.02 and
# an offer's page opens; seed 5 makes the draw offer 3, car 10. The walk
# stops short of the car parked ahead, so that the offer's own car is placed
# where the character stands. Drive once asks for a rewarded ad; its reward
# closes the page, puts the game back to full speed and the player in that car.
walk-toward ParkedCar9 10
seed 5
wait 16.4
expect-text OfferLoadingText "Showing Offer in 0"
wait 1.5
expect-timescale 0.02
expect-active inapps3
expect-hidden UnlockWithRewardButton3
tap showAd3
wait 2.5
expect-timescale 1
where PlayerCar10

# Out again, to the locked car parked ahead: getting in opens its offer's
# page, here with the unlock button. Each tap shows a rewarded ad and sets
# the page's figure from the ads counted so far; the first two ads each add
# one to that count ("RewardScene2"), the third unlocks car 9 for good
# ("Car9") and puts the player in it.
tap GetOutBtn
walk-to ParkedCar9
tap GetinBtn
expect-active inapps2
tap UnlockWithRewardButton2
wait 3.5
tap UnlockWithRewardButton2
wait 3.5
tap UnlockWithRewardButton2
wait 3
where PlayerCar9

# A mission: the phone rings once the driving time reaches the call
# interval. Seed 15 makes that call offer the first checkpoint set.
seed 15
wait 8
tap acceptButton
# Behind the black screen the car is put at the set's start; the arrow trail
# runs through the set's checkpoints, the route markers stand past each one,
# and the last gate is straight ahead.
wait 2.5
arrows ArrowTrail0
drive-to CheckpointRoute0_0
drive-to CheckpointRoute0_1
drive-to CheckpointRoute0_2
drive-to CheckpointRoute0_3
press Throttle
wait 5
release Throttle
# Won: the result shows 2.2 s later and the reward counts up for 20 s of real
# time under the slow motion. 2x asks for a rewarded ad: its reward, as the ad
# closes 2 s later, doubles the reward, which counts up again; the continue
# button pays the doubled reward into the wallet.
wait 23
tap MissionTwoXButton
wait 24
tap okButton
# After the payout the rating prompt stops the game: five stars ask the
# store for its review (answered a second later, the review a second after
# that), and play goes on 0.5 s after the tap.
expect-timescale 0
tap Star5
wait 0.6
expect-timescale 1
wait 1

# The radio has played since the car entry; its dial moves on to the next
# station.
tap NextSong

# A hard hit wrecks a traffic car: the drive toward one rams it (the wreck is
# thrown up, gone 7 s later); the car brakes, drives on, declines the call.
# The drive waits a second for the traffic to come round.
wait 1
drive-toward TrafficCar0 20
press Brake
wait 1
release Brake
press Throttle
wait 2
release Throttle
wait 2
tap rejectButton

# Round to the east road's south end and line up on it, then north at full
# throttle through the speed camera, well above its 50 km/h. The capture
# flashes, slows the game down and opens the speed panel; the car brakes
# from the capture on until the panel lets go of the pedals (it takes every
# touch while it is up) and stands short of the money pickup. The panel's figure
# counts up for 20 s of real time, 2x asks for a rewarded ad and counts the
# doubled figure up again, and Continue pays it; the capture's money
# animation pays 50 more.
drive-to CheckpointRoute2_3
drive-toward ParkedCar10 4
press Throttle
wait 3.45
release Throttle
press Brake
wait 22
tap SpeedTwoXButton
wait 23
tap SpeedContinueButton
# The car rolled on under the panel: it brakes to a stand. The next call
# comes while the car stands: declined. Then on through the money pickup (its
# animation pays 50 a second later); at speed a ramp put down ahead throws the
# coasting car up (one of its two uses), and the jump lifts it off the ground
# again.
press Brake
wait 2
release Brake
wait 3.5
tap rejectButton
press Throttle
wait 4
tap RampButton
release Throttle
wait 0.6
where PlayerCar9
press Brake
wait 1.5
release Brake
tap JumpButton
wait 0.4
where PlayerCar9
wait 1.5
press Brake
wait 2
release Brake
# The timed car offer opens a page (offer 3): its cross closes it, and an
# interstitial follows.
wait 6.3
tap CrossButtons3
wait 2

# To a parking spot, once the next call, which comes while the car stands,
# is declined (its panel takes every touch while it rings). Five seconds
# standing in the spot pay a drawn amount: the popup counts it up in slow
# motion, No thanks (an interstitial) shows Continue, which pays it; the
# money animation adds 50.
wait 9
tap rejectButton
drive-to ParkingSpot0
wait 25
tap ParkingNothanksButton
wait 2.5
tap ParkingContinueButton
wait 0.5

# Pause stops the game; Resume goes on, after an interstitial.
tap PauseButton
expect-timescale 0
wait 1
tap Resume
wait 2.5
# On foot, a few steps off the car and out of the spot so that the phone
# finds room ahead: it delivers car 3 for a rewarded ad, across the way;
# getting in shows no ad.
tap GetOutBtn
wait 1
walk-toward Barrier 2
tap MobileButton
tap CarsMobile
tap CarSelect3
wait 3
where ParkedCar3
walk-to ParkedCar3
tap GetinBtn
wait 1

# The next call: seed 1 makes it offer a car collection, accepted. Its route
# line leads over the navigation mesh from the car to the car to fetch.
seed 1
wait 12.5
tap acceptButton
wait 2.5
line Path

# NOS: standing still nothing burns, so two taps spend the two charges; the
# third asks for a rewarded ad, and the charges come back only with its
# reward. The mediation SDK fills no interstitial from here: the reload after
# the accept's interstitial fails and backs off, so the interstitial that
# follows the reward comes from the network SDK.
ads mediation interstitial nofill
tap NosButton
tap NosButton
tap NosButton
wait 4.5

# Home from the pause menu leaves the mission and the open world for the main
# menu, through the loading screen.
tap PauseButton
tap HomeButton
wait 5
expect-scene MainMenu

# App-open ads on the way back, at the main menu.
# The first return shows the network SDK's app-open ad (the mediation SDK has
# none ready: one loads for the next return); each close and each network
# load keep app-open ads away for 5 s, so the next return waits for those. It
# brings the mediation SDK's ad. Closing the settings asks for an
# interstitial: a return within 5 s of it brings no app-open ad.
network on
ads all app-open fill
ads all interstitial fill
wait 6
background
foreground
wait 8.5
background
foreground
wait 7.5
tap SettingOpen
tap SettingClose
wait 1
background
foreground
wait 3

# The ad loading panel, from a button of the ad canvas that rides into every
# scene: the game stops, the panel reads "Loading AD" over the medium
# rectangle, the interstitial shows 2.5 s later, the panel reads "Back To
# Game", and 3 s after that the game goes on under the top banners.
ads mediation interstitial fill
network on
tap ShowInterstitialWithLoading
expect-timescale 0
expect-text AdStatusText "Loading AD"
wait 2.6
expect-text AdStatusText "Back To Game"
expect-timescale 0
wait 3
expect-hidden LoadingAdPanel
expect-timescale 1
# Offline, a rewarded request opens the no-internet panel instead, and the
# game stays stopped until its close button.
network off
tap ShowNetworkRewardedWithLoadingExample
expect-active NoInternetPanel
wait 1
expect-timescale 0
tap HideNoInternetPanel
expect-hidden NoInternetPanel
expect-timescale 1
network on
wait 1
)";

}  // namespace runner
