/*
 * Sells all cars for rewarded ads. Each reward is counted through InAppManager, and the one for
 * which CountAllCarsAd answers true unlocks the cars and redraws the panel.
 */
#include "services/store.h"

#include <string>

#include "frontend/car_selection.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "services/in_app_manager.h"
#include "shell/ad_requests.h"
#include "shell/game_manager.h"
#include "shell/world.h"

using namespace platform;

void Store::start() {
  ShowUnlocked();
  UnlockCarsCounter = Prefs::getInt(world::kBuyCarsCounterKey);
  if (Text* t = UnlockCarsCounterText.get()) t->setText(std::to_string(UnlockCarsCounter));
}

void Store::ShowUnlocked() {
  const bool unlocked = InAppManager::AllCarsUnlocked();
  setActive(PurchasedBtn, unlocked);
  setActive(BuyWithReward, !unlocked);
}

// Unowned: the count is stored, so an ad that pays after the garage has gone
// still counts.
void Store::purchaseCars() {
  if (AdRequests* ads = GameManager::AdsOrNull())
    ads->ShowRewardedWithMediation({}, [self = Ref<Store>(this)] {
      // With the panel alive the buttons are refreshed too; without it only the count and the
      // unlock are left to do.
      if (Store* store = self.get())
        store->purchaseCarSuccess();
      else if (InAppManager::CountAllCarsAd())
        InAppManager::UnlockAllCars();
    });
}

void Store::purchaseCarSuccess() {
  // False means that this ad did not complete the count, so nothing on the panel changes.
  if (!InAppManager::CountAllCarsAd()) return;
  InAppManager::UnlockAllCars();
  ShowUnlocked();
  if (auto* garage = _CarSelection.get()) garage->SetupButtons();
}
