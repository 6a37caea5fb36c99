#include "shell/economy.h"

#include "platform/prefs.h"
#include "platform/run_state.h"
#include "shell/game_manager.h"
#include "shell/persistent_service.h"

using namespace platform;

namespace Zorvat::RudezaGame {

Ref<Economy> Economy::instance;

namespace {
const OnNewRun kRun{[] { Economy::instance.reset(); }};
}

void Economy::awake() {
  ClaimPersistentSlot(instance, *this);
}

int Economy::AddCoins(int amount) {
  const int balance = Prefs::getInt(GameManager::economy) + amount;
  Prefs::setInt(GameManager::economy, balance);
  return balance;
}

int Economy::SubCoins(int amount) {
  const int balance = Prefs::getInt(GameManager::economy) - amount;
  Prefs::setInt(GameManager::economy, balance);
  return balance;
}

int Economy::GetCoins() const {
  return Prefs::getInt(GameManager::economy);
}

}  // namespace Zorvat::RudezaGame
