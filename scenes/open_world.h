#pragma once

namespace scenes {

// The open world that "GamePlay" and "CareerMode" share; the game code tells
// the two apart by the scene's name.
void buildOpenWorld();

// Values of the world that tests and the runner look up.
inline constexpr int kCarIds = 10;
// Cars from this id on are sold by offers, never for coins; each has its offer.
inline constexpr int kFirstLockedCar = 7;
constexpr bool offerCar(int id) {
  return id >= kFirstLockedCar;
}
constexpr int offerIdOf(int id) {
  return offerCar(id) ? id - kFirstLockedCar : 0;
}
inline constexpr int kPlayerCarLayer = 13;
inline constexpr int kWalkerLayer = 8;
inline constexpr int kTrafficLayer = 27;

}  // namespace scenes
