/*
 * Keeps the balance in the preferences store alone: each call reads it afresh, and a change writes
 * it back clamped by SaturatedCoins.
 */
#include "shell/economy.h"

#include <algorithm>
#include <climits>

#include "platform/prefs.h"
#include "shell/game_manager.h"
#include "shell/persistent_service.h"

using namespace platform;

namespace Zorvat::RudezaGame {

void Economy::awake() {
  ClaimPersistentSlot(instance, *this);
}

int SaturatedCoins(int balance, long long change) {
  // The sum is made in long long, so INT_MAX plus 150 clamps to INT_MAX instead of overflowing.
  return static_cast<int>(std::clamp<long long>(balance + change, INT_MIN, INT_MAX));
}

int Economy::AddCoins(int amount) {
  const int balance = SaturatedCoins(Prefs::getInt(GameManager::economy), amount);
  Prefs::setInt(GameManager::economy, balance);
  return balance;
}

int Economy::SubCoins(int amount) {
  const int held = Prefs::getInt(GameManager::economy);
  // With 100 held, a charge of 150 returns 100 and stores nothing.
  if (amount > held) return held;
  // Widened before the minus, since negating INT_MIN does not fit an int.
  const int balance = SaturatedCoins(held, -static_cast<long long>(amount));
  Prefs::setInt(GameManager::economy, balance);
  return balance;
}

int Economy::GetCoins() const {
  return Prefs::getInt(GameManager::economy);
}

}  // namespace Zorvat::RudezaGame
