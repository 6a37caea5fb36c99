/*
 * Runs the offer panels, from opening one to handing out its grant. Opening a panel shows the
 * banner and starts a routine that reveals the close cross later; Hidebanner undoes both. A watch
 * button requests a rewarded ad with a success method as callback, and that method counts the ad
 * and calls the grant once the count reaches the panel's limit. Grants are written to the stored
 * preferences, and menu, garage and store are then refreshed if they exist.
 */
#include "services/in_app_manager.h"

#include <string>

#include "frontend/car_selection.h"
#include "frontend/main_menu.h"
#include "platform/app.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "services/store.h"
#include "shell/ad_requests.h"
#include "shell/game_manager.h"
#include "shell/persistent_service.h"
#include "shell/world.h"

using namespace platform;
using Zorvat::RudezaGame::CarSelection;
using Zorvat::RudezaGame::MainMenu;

namespace {

constexpr int kRemoveAdsAt = 5;
constexpr int kAllCarsAt = 6;
constexpr int kEverythingAt = 7;
constexpr double kCrossDelay = 1;  // game time: a panel cannot be closed in its first second
constexpr float kCrossGrow = 1;
constexpr double kRandomDelay = 0.2;

void show(const Ref<Text>& text, int count) {
  if (Text* t = text.get()) t->setText(std::to_string(count));
}

// The garage's store, also while its panel is hidden.
Store* garageStore() {
  for (const auto& o : App::current().objects())
    if (!o->destroying())
      if (Store* store = o->getComponent<Store>()) return store;
  return nullptr;
}

}  // namespace

void InAppManager::awake() {
  ClaimPersistentSlot(instance, *this);
}

void InAppManager::start() {
  setActive(ContinueBtn, false);
}

void InAppManager::OpenPanel(const Ref<Object>& panel, int cross) {
  if (GameManager* gm = GameManager::Instance.get()) gm->ShowMediumBanner();
  setActive(inAppCanvas, true);
  setActive(panel, true);
  // Set before the routine starts, which reads it only after its wait. The number is an index into
  // CrossButtons: 0 remove ads, 1 all cars, 2 both.
  CrossCounter = cross;
  startRoutine(_CrossActiveDelay());
}

void InAppManager::showRemoveAds() {
  if (!AdsRemoved()) OpenPanel(removeAds, 0);
}

void InAppManager::ShowCarsPanel() {
  if (!AllCarsUnlocked()) OpenPanel(unlockAllCars, 1);
}

void InAppManager::showEverythingPanel() {
  OpenPanel(unlockEverything, 2);
}

void InAppManager::CrossActive(int i) {
  // A bad index is refused before CrossCounter changes, so the current panel keeps its cross.
  if (i < 0 || i >= static_cast<int>(CrossButtons.size())) {
    Log::error("InAppManager: cross " + std::to_string(i) + " is not one of the " +
               std::to_string(CrossButtons.size()) + " panels' crosses");
    return;
  }
  CrossCounter = i;
  startRoutine(_CrossActiveDelay());
}

Routine InAppManager::_CrossActiveDelay() {
  co_await waitSeconds(kCrossDelay);
  // Read after the wait, so the cross revealed is that of the panel opened last. The range is
  // checked here because OpenPanel stores the index without looking at the size of CrossButtons.
  if (CrossCounter < 0 || CrossCounter >= static_cast<int>(CrossButtons.size())) {
    Log::warning("InAppManager: no cross " + std::to_string(CrossCounter) + " to reveal");
    co_return;
  }
  Object* cross = CrossButtons[CrossCounter].get();
  if (!cross) co_return;
  if (Image* picture = cross->getComponent<Image>()) picture->setEnabled(true);
  // Grows from scale 0 over one second, so the cross reaches full size about two seconds after the
  // panel opens.
  tweens::scale(*cross, Vec3::one(), kCrossGrow);
}

void InAppManager::Hidebanner() {
  if (GameManager* gm = GameManager::Instance.get()) gm->HideMediumBanner();
  if (CrossCounter < 0 || CrossCounter >= static_cast<int>(CrossButtons.size())) return;
  Object* cross = CrossButtons[CrossCounter].get();
  if (!cross) return;
  // The tween is stopped first; one still running would go on growing the cross after the scale is
  // set to 0.
  tweens::kill(*cross);
  if (Image* picture = cross->getComponent<Image>()) picture->setEnabled(false);
  cross->transform().setLocalScale(Vec3{});
}

void InAppManager::ShowRandomly() {
  startRoutine(_InAppDelay());
}

Routine InAppManager::_InAppDelay() {
  co_await waitSeconds(kRandomDelay);
  ShowCarsPanel();
}

void InAppManager::purchaseAds() {
  if (AdRequests* ads = Ads.get())
    ads->ShowRewardedWithMediation(this, bindRef(this, &InAppManager::PurchaseAdsSuccess));
}

void InAppManager::purchaseCars() {
  if (AdRequests* ads = Ads.get())
    ads->ShowRewardedWithMediation(this, bindRef(this, &InAppManager::purchaseCarSuccess));
}

void InAppManager::purchaseEverything() {
  if (AdRequests* ads = Ads.get())
    ads->ShowRewardedWithMediation(this, bindRef(this, &InAppManager::purchaseEverythingSuccess));
}

void InAppManager::PurchaseAdsSuccess() {
  show(RemoveAdsCounterText, ++RemoveAdsCounter);
  // The counter is already raised: the fourth ad gives 4 < 5 and stops here, the fifth gives 5 and
  // is granted.
  if (RemoveAdsCounter < kRemoveAdsAt) return;
  GrantRemoveAds();
}

void InAppManager::GrantRemoveAds() {
  Prefs::setInt(world::kRemoveAdsKey, 1);
  setActive(SuccessremoveAds, true);
  if (AdRequests* ads = Ads.get()) ads->HideAllBanners();
  if (MainMenu* menu = MainMenu::Instance.get()) setActive(menu->RemoveAdBtn, false);
}

// Static, so the garage can count an ad without an offer manager. The stored value is the source,
// and the two counters on screen are copies set from it: a stored 5 becomes 6, both texts show 6,
// and the result is true.
bool InAppManager::CountAllCarsAd() {
  const int count = Prefs::getInt(world::kBuyCarsCounterKey) + 1;
  Prefs::setInt(world::kBuyCarsCounterKey, count);
  if (InAppManager* offers = instance.get()) {
    offers->UnlockCarsCounter = count;
    show(offers->UnlockCarsCounterText, count);
  }
  if (Store* store = garageStore()) {
    store->UnlockCarsCounter = count;
    show(store->UnlockCarsCounterText, count);
  }
  return count >= kAllCarsAt;
}

bool InAppManager::AllCarsUnlocked() {
  return Prefs::getInt("PurchaseCars") == 2;
}

void InAppManager::UnlockAllCars() {
  // Lives to the end of the function, so it spans the flag and every car's key.
  Prefs::Batch together;
  Prefs::setInt("PurchaseCars", 2);
  for (int id = 0; id < world::kCarCount; ++id) Prefs::setInt(world::carOwnedKey(id), 1);
}

void InAppManager::purchaseCarSuccess() {
  if (CountAllCarsAd()) GrantAllCars();
}

void InAppManager::GrantAllCars() {
  setActive(SuccesunlockAllCars, true);
  if (GameManager* gm = GameManager::Instance.get()) gm->HideMediumBanner();
  // Ownership is stored before the garage and the store are refreshed, so a refresh that reads it
  // finds the cars owned.
  UnlockAllCars();
  if (CarSelection* garage = CarSelection::Instance.get()) garage->SetupButtons();
  if (Store* store = garageStore()) store->ShowUnlocked();
}

// Reuses both single grants, so their own messages are switched on too, before the message for
// everything.
void InAppManager::purchaseEverythingSuccess() {
  show(EverthinhCounterText, ++EverythingCounter);
  if (EverythingCounter < kEverythingAt) return;
  GrantRemoveAds();
  GrantAllCars();
  setActive(SuccesunlockEverything, true);
}
