#include "shell/coin_model.h"

#include "platform/physics.h"
#include "shell/economy.h"

using namespace platform;

namespace Zorvat::RudezaGame {

namespace {
constexpr int kPlayerCarLayer = 13;
constexpr int kPlayerCarLayerAlt = 29;
}  // namespace

void CoinModel::update() {
  // A fixed step per frame, not scaled by the frame time.
  transform().rotate({xAngle, yAngle, zAngle});
}

void CoinModel::onTriggerEnter(Collider& other) {
  if (paid_) return;
  const int layer = other.object().layer();
  if (layer != kPlayerCarLayer && layer != kPlayerCarLayerAlt) return;
  paid_ = true;
  if (Economy::instance) Economy::instance->AddCoins(coinAmount);
  destroy(object());
}

}  // namespace Zorvat::RudezaGame
