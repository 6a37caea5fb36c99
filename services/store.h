#pragma once

#include "platform/fwd.h"
#include "platform/object.h"
#include "platform/ref.h"

namespace Zorvat::RudezaGame {
class CarSelection;
}

// The garage's all-cars panel: six rewarded ads unlock every car, counted on
// the stored "BuyCarsCounter" that the offer manager's panel shares.
class Store : public platform::Component {
 public:
  platform::Ref<platform::Object> PurchasedBtn;   // shown once all cars are unlocked
  platform::Ref<platform::Object> BuyWithReward;  // the watch-ad button
  int UnlockCarsCounter = 0;
  platform::Ref<platform::Text> UnlockCarsCounterText;
  platform::Ref<Zorvat::RudezaGame::CarSelection> _CarSelection;

  void start() override;

  void purchaseCars();
  void purchaseCarSuccess();
  // The buttons for all cars unlocked, or not.
  void ShowUnlocked();
};
