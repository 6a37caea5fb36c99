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
// The id under which the garage and the offers count a car's watched ads
// ("RewardScene" + id): an offer car's is its offer's, so both count together;
// every other car's is its own, past any offer's.
inline constexpr int kOwnAdsCountBase = 100;
constexpr int offerIdOf(int id) {
  return offerCar(id) ? id - kFirstLockedCar : kOwnAdsCountBase + id;
}
// Parked cars are drawn from ids 0 to 9 whatever the table's size.
inline constexpr int kParkedCarDraw = 10;

// Store keys that more than one place reads or writes, each spelled here only:
// a key mistyped elsewhere would compile and silently lose a purchase.
inline constexpr const char* kWalletKey = "Bucks";
inline constexpr const char* kSoundKey = "Sound";          // the volume, 0 to 1
inline constexpr const char* kRemoveAdsKey = "RemoveAds";  // 1 once ads are removed
inline constexpr const char* kBuyCarsCounterKey =
    "BuyCarsCounter";  // rewarded ads towards all cars
inline constexpr const char* kControlSettingKey = "ControlSetting";
inline constexpr const char* kGraphicSettingKey = "GraphicSetting";
inline constexpr const char* kIntroCutsceneKey = "OneTimeCustscene";  // non-zero once it played
// 1 once the car of that id is the player's for good.
inline std::string carOwnedKey(int id) {
  return "Car" + std::to_string(id);
}
// The rewarded ads watched towards the car whose count has that id (offerIdOf).
inline std::string carAdsWatchedKey(int offerId) {
  return "RewardScene" + std::to_string(offerId);
}
// 1 once a car was delivered to the home slot of that id.
inline std::string homeSlotKey(int id) {
  return "Slot" + std::to_string(id);
}
// The id of the car delivered to the home slot of that id.
inline std::string homeSlotCarKey(int id) {
  return "CarForSlot" + std::to_string(id);
}

}  // namespace world
