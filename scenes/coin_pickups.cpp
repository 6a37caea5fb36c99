#include "scenes/coin_pickups.h"

#include <string>

#include "platform/physics.h"
#include "scenes/kit.h"
#include "shell/coin_model.h"

using namespace platform;
using Zorvat::RudezaGame::CoinModel;

namespace scenes {

namespace {

// On the way from the start to the barrier south of it, on the way north-east
// across the east road, and on the first checkpoint run; at the height of a
// car's body.
const Vec3 kCoins[] = {{7.2f, 0.7f, -6.2f}, {28.8f, 0.7f, 7.5f}, {37.8f, 0.7f, 44}, {70, 0.7f, 10}};
constexpr float kCoinReach = 1.5f;  // m

}  // namespace

void addCoinPickups() {
  Object& root = Object::create("CoinPickups");
  int n = 0;
  for (const Vec3& at : kCoins) {
    Object& coin = place("CoinPickup" + std::to_string(n++), at, &root);
    auto& reach = coin.addComponent<SphereCollider>();
    reach.isTrigger = true;
    reach.radius = kCoinReach;
    coin.addComponent<CoinModel>().coinAmount = kCoinPickupAmount;
  }
}

}  // namespace scenes
