#pragma once

#include <string>

// The world's fixed vocabulary: layers, tags, scene names, the car table and
// store keys that more than one place reads.
namespace world {

// Layers.
inline constexpr int kDefaultLayer = 0;
inline constexpr int kWalkerLayer = 8;         // the walking character
inline constexpr int kGroundLayer = 9;         // the ground, which route lines follow
inline constexpr int kPlayerCarLayer = 13;     // the car the player drives
inline constexpr int kBarrierLayer = 23;       // barriers that cost the car damage
inline constexpr int kTrafficLayer = 27;       // traffic, which damages the car too
inline constexpr int kPlayerCarLayerAlt = 29;  // the player's car on its second layer

// Either layer of the player's car.
constexpr bool isPlayerCarLayer(int layer) {
  return layer == kPlayerCarLayer || layer == kPlayerCarLayerAlt;
}
// A layer whose contact costs the car damage.
constexpr bool isDamagingLayer(int layer) {
  return layer == kBarrierLayer || layer == kTrafficLayer;
}

// Tags.
inline constexpr const char* kUntaggedTag = "Untagged";
inline constexpr const char* kPlayerTag = "Player";
inline constexpr const char* kWaterTag = "Water";
inline constexpr const char* kJumpTag = "Jump";
inline constexpr const char* kMainCameraTag = "MainCamera";

// Scenes.
inline constexpr const char* kEntryScene = "Splash";
inline constexpr const char* kLaunchLoadingScene = "LaunchLoading";
inline constexpr const char* kLoadingScene = "Loading";
inline constexpr const char* kMainMenuScene = "MainMenu";
inline constexpr const char* kModeSelectionScene = "ModeSelection";
inline constexpr const char* kGamePlayScene = "GamePlay";
inline constexpr const char* kCareerModeScene = "CareerMode";
inline constexpr const char* kDailySpinScene = "DailySpin";

// One of the two open-world scenes.
bool isGameplayScene(const std::string& name);
// The active scene is the career one.
bool inCareer();
// The active scene is the free-roam one.
bool inFreeRoam();

// The car table: every drivable car has an id below this.
inline constexpr int kCarCount = 14;
// Cars from this id on are sold by offers, never for coins; each has its offer.
inline constexpr int kFirstLockedCar = 7;
inline constexpr int kOfferCount = kCarCount - kFirstLockedCar;  // offer ids 0..6
constexpr bool offerCar(int id) {
  return id >= kFirstLockedCar;
}
constexpr int offerIdOf(int id) {
  return offerCar(id) ? id - kFirstLockedCar : 0;
}
// Parked cars are drawn from ids 0 to 9 whatever the table's size.
inline constexpr int kParkedCarDraw = 10;

// Store keys.
inline constexpr const char* kWalletKey = "Bucks";

}  // namespace world
