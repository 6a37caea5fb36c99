#pragma once

#include "platform/object.h"
#include "platform/ref.h"

namespace Zorvat::RudezaGame {

// The coin wallet: one integer in the store, no bounds. Callers test the
// balance before they charge.
class Economy : public platform::Component {
 public:
  static platform::Ref<Economy> instance;

  void awake() override;

  int AddCoins(int amount);
  int SubCoins(int amount);
  int GetCoins() const;
};

}  // namespace Zorvat::RudezaGame
