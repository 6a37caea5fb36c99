#pragma once

#include "platform/object.h"
#include "platform/ref.h"
#include "platform/run_state.h"

namespace Zorvat::RudezaGame {

// The coin wallet: one integer in the store. It saturates at the largest int
// and a charge never takes it below 0: a charge larger than the balance is
// refused (callers still test the balance first, to show their message).
class Economy : public platform::Component {
 public:
  static inline platform::Slot<Economy> instance;

  void awake() override;

  int AddCoins(int amount);
  int SubCoins(int amount);
  int GetCoins() const;
};

// `balance` + `change`, held to the range of an int.
int SaturatedCoins(int balance, long long change);

}  // namespace Zorvat::RudezaGame
