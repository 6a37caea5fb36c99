#pragma once

namespace scenes {

// Spinning coins along the roads the player drives first.
void addCoinPickups();

inline constexpr int kCoinPickupAmount = 25;

}  // namespace scenes
