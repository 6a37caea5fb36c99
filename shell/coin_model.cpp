#include "shell/coin_model.h"

#include "platform/physics.h"
#include "shell/economy.h"
#include "shell/world.h"

using namespace platform;

namespace Zorvat::RudezaGame {

void CoinModel::update() {
  // A fixed step per frame, not scaled by the frame time.
  transform().rotate({xAngle, yAngle, zAngle});
}

void CoinModel::onTriggerEnter(Collider& other) {
  if (paid_) return;
  if (!world::isPlayerCarLayer(other.object().layer())) return;
  paid_ = true;
  if (Economy::instance) Economy::instance->AddCoins(coinAmount);
  destroy(object());
}

}  // namespace Zorvat::RudezaGame
